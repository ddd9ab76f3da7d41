#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/SceneSingleton.h"
#include "online/BannerInfo.h"
#include "platform/core/Routine.h"

namespace gemfall {

class BannerCache;
class HttpRequest;

// The start-up's cross-promotion banners: the list is downloaded at most
// once a refresh period, kept on the device with the files it names, and
// read from there otherwise. Whatever happens the ready callback is called
// exactly once, within the settings' total time.
class BannerManager final : public SceneSingleton<BannerManager> {
public:
    using ReadyCallback = std::function<void(bool canShow)>;
    // The list's copy in the documents folder, and the settings store's keys.
    static constexpr std::string_view kListFile = "bannerinfo3.txt";
    static constexpr std::string_view kPeriodKey = "BannerInfo3";
    static constexpr std::string_view kAgreementKey = "AgreementCheck";

    std::vector<BannerInfo> bannerList;
    std::vector<BannerInfo> bannerListCustom;
    bool ready = false;
    // Hours between downloads of the list; the build settings' when made.
    int bannerRefreshTime = 24;
    bool videoFailed = false;

    BannerManager();
    ~BannerManager() override;
    std::unique_ptr<Component> Clone() const override;

    // Loads the list: `callback(true)` once a banner can be shown, else
    // `callback(false)`; called exactly once, on a later frame.
    void LoadBanner(ReadyCallback callback);
    // The refresh period the engine's wall clock is in (whole periods since
    // 2019-01-01 00:00, local time).
    std::int64_t CurrentPeriod() const;

private:
    Routine GetBannerInfo(std::uint32_t generation);
    void GetBannerInfoLocal();
    Routine Deadline(std::uint32_t generation, double seconds);
    // Lists the banner if its file is cached.
    void Add(BannerInfo banner, const BannerCache& cache);
    void WriteListCopy(std::string_view text) const;
    void SaveBannerTime() const;
    void Answer(bool canShow);

    ReadyCallback readyCB_;
    bool answered_ = true;
    // A new load, or the deadline, stops what an older one still runs.
    std::uint32_t generation_ = 0;
    std::vector<std::unique_ptr<HttpRequest>> downloads_;
};

}  // namespace gemfall
