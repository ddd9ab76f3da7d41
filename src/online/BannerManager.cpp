/*
 * Loads the promotion banners and reports once per load, through the callback, whether a
 * full-screen one can show. LoadBanner resets the state, starts a Deadline and then either reads
 * the kept list (GetBannerInfoLocal) or downloads list and files (GetBannerInfo); both fill the
 * two banner lists through Add. These routines overlap, so each holds the generation it was
 * started with and gives up after a wait if generation_ has moved on. Whichever finishes first
 * calls Answer, and answered_ silences the rest.
 */
#include "online/BannerManager.h"

#include <set>
#include <utility>

#include "online/BannerCache.h"
#include "online/BannerList.h"
#include "online/BannerSettings.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/TextFile.h"
#include "platform/core/WallClock.h"
#include "platform/media/PictureFile.h"
#include "platform/media/VideoPlayer.h"
#include "platform/net/HttpRequest.h"
#include "platform/render/Texture.h"
#include "platform/store/Prefs.h"

namespace gemfall {
namespace {

// The condition keeps a reference, so the request has to outlive the wait; GetBannerInfo owns it
// in a local of its routine.
RoutineWaitAwaiter TransferEnded(const HttpRequest& request) {
    return WaitUntil([&request] { return request.isDone(); });
}

// Any 2xx status counts: 204 passes, 304 does not.
bool Answered(const HttpRequest& request) {
    return !request.networkError() && request.responseCode() >= 200 && request.responseCode() < 300;
}

// Meant for a request that Answered has refused; a network error takes precedence over the status.
std::string Failure(const HttpRequest& request) {
    return request.networkError() ? request.error()
                                  : "HTTP status " + std::to_string(request.responseCode());
}

// Whether the cached file shows: a picture that decodes, a video with a
// frame that does.
bool Decodes(const std::filesystem::path& file, std::string_view name) {
    std::string why;
    // The decoded picture or opened video is dropped at once; just the success counts.
    const bool shows = BannerCache::IsPicture(name) ? PictureFile::Load(file, why) != nullptr
                                                    : VideoPlayer::Open(file, why) != nullptr;
    if (!shows) {
        Log::Warning("Banner file ", name, " does not show: ", why);
    }
    return shows;
}

BannerCache Cache() {
    return BannerCache(BannerSettings::Current().documents / "banners");
}

}  // namespace

BannerManager::BannerManager() : bannerRefreshTime(BannerSettings::Current().refreshHours) {}

// downloads_ owns its requests through unique_ptr, which needs HttpRequest complete where they are
// destroyed, as it is here.
BannerManager::~BannerManager() = default;

// Built anew because the owned requests cannot be copied. The copy takes over the refresh time but
// no banners, callback or running load.
std::unique_ptr<Component> BannerManager::Clone() const {
    auto copy = std::make_unique<BannerManager>();
    copy->bannerRefreshTime = bannerRefreshTime;
    return copy;
}

std::int64_t BannerManager::CurrentPeriod() const {
    return PeriodAt(Engine::Current().wallClock().NowLocal(), bannerRefreshTime);
}

// Numbers the refresh periods from the start of 2019 in local time. With 24 hours, noon on 2
// January 2019 is 129600 seconds in, and 129600 / 86400 gives period 1.
std::int64_t BannerManager::PeriodAt(const CivilTime& local, int hours) {
    const std::int64_t since =
        WallClock::CivilSeconds(local) - WallClock::CivilSeconds(CivilTime{2019, 1, 1, 0, 0, 0, 2});
    // At least one hour, which rules out a division by zero; widened before the multiplication so
    // that it cannot overflow.
    const std::int64_t period = static_cast<std::int64_t>(std::max(hours, 1)) * 3600;
    return since / period;
}

void BannerManager::LoadBanner(ReadyCallback callback) {
    ready = false;
    bannerList.clear();
    bannerListCustom.clear();
    downloads_.clear();
    readyCB_ = std::move(callback);
    answered_ = false;
    // Routines of an earlier load now hold an old number and stop at their next check.
    const std::uint32_t generation = ++generation_;
    const BannerSettings& settings = BannerSettings::Current();
    StartRoutine(Deadline(generation, settings.totalSeconds));
    if (settings.listUrl.empty() || settings.documents.empty()) {
        Log::Info("No banner list is set: no banners");
        // A Deadline of zero seconds answers false on the next frame. It also raises generation_,
        // which ends the longer one started above.
        StartRoutine(Deadline(generation, 0.0));
        return;
    }
    const bool copied = std::filesystem::is_regular_file(settings.documents / kListFile);
    // Both are needed: the saved period says the list is current, the copy is what gets read. The
    // default -1 matches no period from 2019 on.
    if (Prefs::GetInt(kPeriodKey, -1) == CurrentPeriod() && copied) {
        GetBannerInfoLocal();
        return;
    }
    StartRoutine(GetBannerInfo(generation));
}

Routine BannerManager::Deadline(std::uint32_t generation, double seconds) {
    // Answers come on a later frame, never inside LoadBanner.
    co_await NextFrame();
    if (seconds > 0.0) {
        co_await WaitRealtime(static_cast<float>(seconds));
    }
    if (generation != generation_ || answered_) {
        co_return;
    }
    if (seconds > 0.0) {
        Log::Warning("The banners took longer than ", seconds, " s: the start-up goes on without");
    }
    // Raised before the downloads go, so that GetBannerInfo ends at its next check instead of
    // working with the emptied list.
    ++generation_;
    downloads_.clear();
    Answer(false);
}

Routine BannerManager::GetBannerInfo(std::uint32_t generation) {
    const BannerSettings& settings = BannerSettings::Current();
    const HttpOptions listLimits{settings.connectTimeoutMs, settings.requestTimeoutMs,
                                 settings.maxListBytes};
    const std::unique_ptr<HttpRequest> list = HttpRequest::Get(settings.listUrl, listLimits);
    co_await TransferEnded(*list);
    if (generation != generation_) {
        co_return;
    }
    if (!Answered(*list)) {
        Log::Warning("Banner list not loaded: ", Failure(*list));
        // The period is not saved on this path, so the next LoadBanner may ask for the list again.
        Answer(false);
        co_return;
    }
    if (!BannerList::IsEnabled(list->text())) {
        // Switched off: not asked again before the next period.
        WriteListCopy("1\n");
        SaveBannerTime();
        Answer(false);
        co_return;
    }
    std::optional<std::vector<BannerInfo>> banners = BannerList::Parse(list->text());
    if (!banners) {
        Log::Warning("Banner list unreadable: a type line is not a number");
        Answer(false);
        co_return;
    }
    // Kept only after it has parsed, since GetBannerInfoLocal parses this copy again later in the
    // period.
    WriteListCopy(list->text());
    const HttpOptions fileLimits{settings.connectTimeoutMs, settings.requestTimeoutMs,
                                 settings.maxFileBytes};
    downloads_.clear();
    for (const BannerInfo& banner : *banners) {
        if (BannerCache::FileNameFor(banner.url).empty()) {
            Log::Warning("Banner ", banner.productID, " passed over: not a picture or a video");
            // An empty place keeps downloads_ in step with banners, as both are read with the same
            // index below.
            downloads_.push_back(nullptr);
            continue;
        }
        downloads_.push_back(HttpRequest::Get(banner.url, fileLimits));
    }
    // The requests run side by side, and this waits for the slowest. If Deadline empties
    // downloads_ meanwhile, the condition turns true and the generation check ends the routine.
    co_await WaitUntil([this] {
        for (const std::unique_ptr<HttpRequest>& download : downloads_) {
            if (download != nullptr && !download->isDone()) {
                return false;
            }
        }
        return true;
    });
    if (generation != generation_) {
        co_return;
    }
    const BannerCache cache = Cache();
    std::set<std::string> kept;
    for (std::size_t i = 0; i < banners->size(); ++i) {
        BannerInfo& banner = (*banners)[i];
        const std::unique_ptr<HttpRequest>& download = downloads_[i];
        if (download == nullptr) {
            continue;
        }
        const std::string name = BannerCache::FileNameFor(banner.url);
        if (!Answered(*download)) {
            Log::Warning("Banner ", banner.productID, " not downloaded: ", Failure(*download));
            // A failed banner is left out without failing the others.
            continue;
        }
        std::string why;
        if (!cache.Save(name, download->text(), &why)) {
            Log::Warning("Banner ", banner.productID, " not kept: ", why);
            continue;
        }
        // One a frame: a decode never holds a frame up for long.
        co_await NextFrame();
        // Checked again after each wait: a new load may have cleared the lists, and an old banner
        // must not get into them.
        if (generation != generation_) {
            co_return;
        }
        if (Decodes(cache.PathOf(name), name)) {
            kept.insert(name);
            Add(std::move(banner), cache);
        }
    }
    downloads_.clear();
    // Removes files of earlier lists and also those of banners that failed this time, as kept
    // names just the files that decoded.
    cache.Prune(kept);
    // Saved even if some banners failed; they are not tried again before the next period.
    SaveBannerTime();
    ready = true;
    // Only full-screen banners decide the answer. With small video banners alone, ready is true
    // and the answer is false.
    Answer(!bannerList.empty());
}

void BannerManager::GetBannerInfoLocal() {
    const BannerSettings& settings = BannerSettings::Current();
    std::string why;
    const std::optional<std::string> copy =
        TextFile::Read(settings.documents / kListFile, &why, settings.maxListBytes);
    if (!copy) {
        Log::Warning("The banner list's copy cannot be read: ", why);
    }
    // A copy that cannot be read or parsed leaves the lists empty and ready false, so the answer
    // below is false.
    std::optional<std::vector<BannerInfo>> banners = copy ? BannerList::Parse(*copy) : std::nullopt;
    if (banners) {
        const BannerCache cache = Cache();
        for (BannerInfo& banner : *banners) {
            Add(std::move(banner), cache);
        }
        ready = true;
    }
    // Manager and generation go in as parameters, which the routine's frame keeps; captures would
    // die with the temporary lambda at the first wait.
    const std::uint32_t generation = generation_;
    // Answered on the next frame, as a download would be.
    StartRoutine([](BannerManager& self, std::uint32_t current) -> Routine {
        co_await NextFrame();
        if (current == self.generation_) {
            self.Answer(!self.bannerList.empty());
        }
    }(*this, generation));
}

void BannerManager::Add(BannerInfo banner, const BannerCache& cache) {
    banner.fileName = BannerCache::FileNameFor(banner.url);
    // A kept list can name banners whose files failed to download or were pruned; those are passed
    // over here.
    if (!cache.Has(banner.fileName)) {
        return;
    }
    (banner.bannerType == 1 ? bannerList : bannerListCustom).push_back(std::move(banner));
}

void BannerManager::WriteListCopy(std::string_view text) const {
    const std::filesystem::path folder = BannerSettings::Current().documents;
    std::error_code error;
    // The error is not looked at: without the folder the write below fails and is logged.
    std::filesystem::create_directories(folder, error);
    std::string why;
    if (!AtomicFile::Write(folder / kListFile, text, 0644, &why)) {
        Log::Warning("The banner list's copy is not kept: ", why);
    }
}

void BannerManager::SaveBannerTime() const {
    // The number is small enough for an int: even one-hour periods add just 8760 a year.
    Prefs::SetInt(kPeriodKey, static_cast<int>(CurrentPeriod()));
    Prefs::Save();
}

void BannerManager::Answer(bool canShow) {
    if (answered_) {
        return;
    }
    answered_ = true;
    // The member is emptied before the call, so a callback that starts another LoadBanner can
    // store its own without losing it.
    if (ReadyCallback callback = std::exchange(readyCB_, nullptr)) {
        callback(canShow);
    }
}

}  // namespace gemfall
