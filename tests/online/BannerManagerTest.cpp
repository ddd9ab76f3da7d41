/*
 * Runs the banner manager through whole loads: the list is fetched from a local web server, its
 * files are downloaded into the documents folder, and one callback says whether there is a banner
 * to show. The fixture sets the clock, the settings store and the banner settings before it
 * creates the manager. Each test then puts its own list on the server and calls Load, which steps
 * frames until the callback comes. What was fetched is judged by the server's request counts, and
 * what was kept by the files on disk.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "EngineFixture.h"
#include "LoopbackServer.h"
#include "TempDir.h"
#include "online/BannerCache.h"
#include "online/BannerManager.h"
#include "online/BannerSettings.h"
#include "online/StaticWebServer.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/WallClock.h"
#include "platform/store/Prefs.h"

namespace gemfall::test {
namespace {

// A file that can't be opened reads as an empty string, so a comparison with expected text fails
// instead of throwing.
std::string FileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A 4x4 PNG, as a banner picture.
std::string SmallPng(const std::filesystem::path& folder) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 20, 200, 90, 255));
    // The picture goes through a file because IMG_SavePNG takes a path. The file lies beside the
    // documents folder, not in it, so Documents doesn't list it.
    const std::filesystem::path file = folder / "picture.png";
    IMG_SavePNG(surface, file.c_str());
    SDL_FreeSurface(surface);
    return FileBytes(file);
}

// The banner service on the real engine, headless, against nginx on
// loopback serving the list and its files, with the documents folder and
// the settings store in a folder of the test's.
class BannerManagerTest : public EngineTest {
protected:
    // The members are built before this body runs, so the temporary folder and the web server can
    // already be used here. The manager comes last, when the clock, store and settings are in
    // place.
    BannerManagerTest() {
        auto clock = std::make_unique<ManualWallClock>(0, 9 * 3600);
        clock->SetLocal(CivilTime{2026, 12, 26, 9, 0, 0});
        // The plain pointer has to be taken before the move, which leaves the unique_ptr empty.
        // The engine owns the clock from then on, and the tests only move its time.
        clock_ = clock.get();
        engine().SetWallClock(std::move(clock));
        EXPECT_TRUE(Prefs::Open(store_.path()));
        settings_.listUrl = web_.url("list.txt");
        settings_.documents = store_.path() / "documents";
        settings_.connectTimeoutMs = 500;
        settings_.requestTimeoutMs = 1000;
        settings_.totalSeconds = 3.0;
        BannerSettings::Use(settings_);
        web_.Put("banner.png", SmallPng(store_.path()));
        web_.Put("clip.mp4",
                 FileBytes(std::filesystem::path(GEMFALL_TEST_MEDIA) / "red-then-blue.mp4"));
        manager_ = &GameObject::Create("BannerManager").AddComponent<BannerManager>();
    }
    // The store and the settings are reached through static calls and would outlast the fixture,
    // so both are reset for the next test. This body runs before the members are destroyed, so the
    // store is closed while store_ still exists.
    ~BannerManagerTest() override {
        Prefs::Close();
        BannerSettings::Use({});
    }

    // GTEST_SKIP returns from the function it stands in; placed in SetUp, it keeps the test body
    // from running.
    void SetUp() override {
        if (!web_.available()) {
            GTEST_SKIP() << "nginx is not installed (scripts/setup installs it)";
        }
    }

    // Loads the banners; the answers the callback got, frames stepped until
    // the first and a few more after it.
    std::vector<bool> Load() {
        std::vector<bool> answers;
        // The callback holds a reference to a local vector, so it must not be called after Load
        // has returned.
        manager_->LoadBanner([&answers](bool canShow) { answers.push_back(canShow); });
        // Eight seconds is longer than the three the settings allow a whole load, so the manager's
        // own limit should end a stuck load first. If no answer comes, the vector stays empty and
        // matches neither {true} nor {false}.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(8);
        while (answers.empty() && std::chrono::steady_clock::now() < giveUp) {
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // The extra frames give a second answer the chance to show: two answers make a vector of
        // two, which fails the comparison with one.
        Step(5);
        return answers;
    }
    std::vector<std::string> Documents() const {
        std::vector<std::string> names;
        // The iterator also yields folders, so "banners" counts as an entry of its own. It throws
        // when the documents folder doesn't exist, so call this after a load that wrote something.
        for (const auto& entry :
             std::filesystem::recursive_directory_iterator(settings_.documents)) {
            names.push_back(std::filesystem::relative(entry.path(), settings_.documents).string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    TempDir store_;
    StaticWebServer web_;
    BannerSettings settings_;
    ManualWallClock* clock_ = nullptr;
    BannerManager* manager_ = nullptr;
};

TEST_F(BannerManagerTest, TheListIsDownloadedOncePerPeriodAndReadFromTheCacheOtherwise) {
    web_.Put("list.txt", "1\n1\n" + web_.url("banner.png") + "\nshop.one\n2\n" +
                             web_.url("clip.mp4") + "\nshop.two\n");
    EXPECT_EQ(Load(), std::vector<bool>{true});
    // The picture (type 1) goes to bannerList and the video (type 2) to bannerListCustom.
    ASSERT_EQ(manager_->bannerList.size(), 1u);
    ASSERT_EQ(manager_->bannerListCustom.size(), 1u);
    EXPECT_EQ(manager_->bannerList[0].productID, "shop.one");
    EXPECT_EQ(manager_->bannerList[0].fileName, BannerCache::FileNameFor(web_.url("banner.png")));
    // The names are digests of addresses whose port changes: sorted like
    // the folder's.
    std::vector<std::string> expected = {
        "bannerinfo3.txt", "banners", "banners/" + BannerCache::FileNameFor(web_.url("banner.png")),
        "banners/" + BannerCache::FileNameFor(web_.url("clip.mp4"))};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Documents(), expected);

    EXPECT_EQ(Load(), std::vector<bool>{true}) << "the same period: from the cache";
    EXPECT_EQ(web_.Served("list.txt"), 1);
    EXPECT_EQ(web_.Served("banner.png"), 1);
    // Still one: a load replaces the entries of the load before it and doesn't add to them.
    EXPECT_EQ(manager_->bannerListCustom.size(), 1u);

    // A full day carries the clock out of the period the first load fell in.
    clock_->Advance(24 * 3600);
    web_.Put("list.txt", "1\n2\n" + web_.url("clip.mp4") + "\nshop.two\n");
    // The video is still listed, yet the answer is false: it depends on the pictures.
    EXPECT_EQ(Load(), std::vector<bool>{false}) << "the next period: the new list, no picture";
    EXPECT_EQ(web_.Served("list.txt"), 2);
    EXPECT_TRUE(manager_->bannerList.empty());
    // The three are the list, the "banners" folder and the clip.
    EXPECT_EQ(Documents().size(), 3u) << "the picture no longer listed is pruned";
}

TEST_F(BannerManagerTest, AListSwitchedOffIsNotAskedForAgainThisPeriod) {
    web_.Put("list.txt", "0\n1\n" + web_.url("banner.png") + "\nshop.one\n");
    EXPECT_EQ(Load(), std::vector<bool>{false});
    // The cache doesn't get the text that was served but "1\n", which parses as an enabled list
    // without entries. The second load reads that, finds no banner and has no reason to ask the
    // server again.
    EXPECT_EQ(FileBytes(settings_.documents / "bannerinfo3.txt"), "1\n");
    EXPECT_EQ(Load(), std::vector<bool>{false});
    EXPECT_EQ(web_.Served("list.txt"), 1);
    EXPECT_EQ(web_.Served("banner.png"), 0);
}

TEST_F(BannerManagerTest, HostileOrBrokenEntriesWriteNothingOutsideTheBannersFolder) {
    // The limit lies below the 4096 bytes of big.png, while the small PNG fits under it.
    settings_.maxFileBytes = 1024;
    BannerSettings::Use(settings_);
    web_.Put("big.png", std::string(4096, 'x'));
    web_.Put("broken.png", "not a picture");
    // A decoy with the name of the cached list: if a download were saved under the name in its
    // address, it could replace the real list.
    web_.Put("bannerinfo3.txt", "1\n1\nhttp://evil/x.png\nevil");
    std::string list = "1\n";
    for (const std::string& path :
         {std::string("../bannerinfo3.txt"), std::string("bannerinfo3.txt"),
          std::string("sub/../../banner.png"), std::string("missing.png"), std::string("big.png"),
          std::string("broken.png"), std::string("banner.png")}) {
        // The path is part of the product ID, so the IDs shown tell which addresses got through.
        list += "1\n" + web_.url(path) + "\nid." + path + "\n";
    }
    web_.Put("list.txt", list);
    EXPECT_EQ(Load(), std::vector<bool>{true});
    std::vector<std::string> shown;
    for (const BannerInfo& banner : manager_->bannerList) {
        shown.push_back(banner.productID);
    }
    // nginx serves "sub/../../banner.png" as the picture itself.
    EXPECT_EQ(shown, (std::vector<std::string>{"id.sub/../../banner.png", "id.banner.png"}));
    for (const std::string& name : Documents()) {
        EXPECT_TRUE(name == "bannerinfo3.txt" || name == "banners" || name.starts_with("banners/b"))
            << name;
    }
    // The cached list is still the text that was served, so no entry has overwritten it.
    EXPECT_EQ(FileBytes(settings_.documents / "bannerinfo3.txt"), list);
}

TEST_F(BannerManagerTest, AServerThatNeverAnswersEndsInOneAnswerWithinTheTotalTime) {
    LoopbackServer silent([](const HttpExchange&) { return HttpReply::Silent(); });
    settings_.listUrl = silent.url() + "list.txt";
    // With a minute for each request, only the total of half a second can end this load in time.
    settings_.requestTimeoutMs = 60000;
    settings_.totalSeconds = 0.5;
    BannerSettings::Use(settings_);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(Load(), std::vector<bool>{false});
    // Five seconds is well under both the request's minute and the eight seconds after which Load
    // gives up.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    Step(30);
}

TEST_F(BannerManagerTest, NoListAddressAnswersAtOnceWithoutBanners) {
    settings_.listUrl.clear();
    BannerSettings::Use(settings_);
    // Load checks for an answer before its first step, so a callback made inside LoadBanner itself
    // is also counted.
    EXPECT_EQ(Load(), std::vector<bool>{false});
}

}  // namespace
}  // namespace gemfall::test
