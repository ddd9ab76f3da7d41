#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "EngineFixture.h"
#include "LoopbackServer.h"
#include "MainScene.h"
#include "TempDir.h"
#include "app/SceneBuilders.h"
#include "data/DataFixture.h"
#include "online/BannerCache.h"
#include "online/BannerManager.h"
#include "online/BannerSettings.h"
#include "online/StaticWebServer.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/input/InputState.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFixture.h"
#include "shell/GameManager.h"
#include "shell/InitLoading.h"
#include "ui/UIManager.h"
#include "ui/popups/UIPopupManager.h"

namespace gemfall::test {
namespace {

// The game started as a player starts it, from the start-up scene, on the
// real engine with a scripted window (headless drawing, real pointer
// events), the settings store and the documents folder in a folder of the
// test's. Each Start is a new run of the application on the same folder.
class InitLoadingTest : public ::testing::Test {
protected:
    InitLoadingTest() {
        settings_.documents = folder_.path() / "documents";
        settings_.termsUrl = "http://127.0.0.1/terms";
        settings_.privacyUrl = "http://127.0.0.1/privacy";
        settings_.storePageUrl = "http://127.0.0.1/store/{id}";
        settings_.connectTimeoutMs = 500;
        settings_.requestTimeoutMs = 1000;
        settings_.totalSeconds = 3.0;
        Application::SetOpenURLProgram("true");
    }
    ~InitLoadingTest() override {
        engine_.reset();
        Prefs::Close();
        BannerSettings::Use({});
        Application::SetOpenURLProgram("true");
    }

    void Start(StartUpOptions options, bool windowed = true) {
        engine_.reset();
        Prefs::Close();
        ASSERT_TRUE(Prefs::Open(folder_.path()));
        BannerSettings::Use(settings_);
        EngineOptions engineOptions;
        engineOptions.seed = 12345;
        window_ = windowed ? new ScriptedInputWindow : nullptr;
        engineOptions.window.reset(window_);
        engine_.emplace(std::move(engineOptions));
        RegisterScenes(engine_->scenes(), "", {}, options);
        engine_->scenes().LoadNow(0);
    }

    // Frames until `done`, at most `frames`; how many it took.
    int StepUntil(const std::function<bool()>& done, int frames) {
        int ran = 0;
        while (ran < frames && !done()) {
            engine_->RunFrame();
            ++ran;
        }
        return ran;
    }
    void Step(int frames = 1) {
        StepUntil([] { return false; }, frames);
    }
    static bool InLobby() {
        return SceneManager::activeSceneIndex() == 1 && GameManager::IsInstance() &&
               GameManager::instance()->isLoaded();
    }
    static BannerManager& Banners() { return *BannerManager::Registered(); }
    InitLoading* FindStartUp() {
        for (const auto& root : engine_->scenes().roots()) {
            if (auto* loading = root->GetComponent<InitLoading>()) {
                return loading;
            }
        }
        return nullptr;
    }
    // The mouse clicks the middle of an element of the last layout.
    void Click(const GameObject& element) {
        const glm::vec2 at = element.GetComponent<RectTransform>()->screenRect().center();
        window_->QueueDown(at);
        Step();
        window_->QueueUp(at);
        Step();
    }
    // A key goes down and comes up in the next frame.
    void Press(Key key) {
        window_->pending.push_back([key](InputState& in) {
            in.keysPressed.set(static_cast<std::size_t>(key));
            in.keysHeld.reset(static_cast<std::size_t>(key));
        });
        Step();
    }
    static GameObject& Child(const ObjectRef<GameObject>& parent, std::string_view path) {
        Transform* found = parent->transform().FindPath(path);
        EXPECT_NE(found, nullptr) << path;
        return found->gameObject();
    }

    ShippedDataFolder data_;
    TempDir folder_{"start-up"};
    BannerSettings settings_;
    std::optional<Engine> engine_;
    ScriptedInputWindow* window_ = nullptr;
};

TEST_F(InitLoadingTest, TheAgreementHoldsTheFirstStartOnlyAndIsAgreedWithItsKeys) {
    Start({.banners = false, .agreement = true});
    Step(120);
    ASSERT_NE(BannerManager::Registered(), nullptr);
    EXPECT_TRUE(Banners().isAgreementShown());
    EXPECT_EQ(SceneManager::activeSceneIndex(), 0) << "the start-up waits for the player";
    EXPECT_EQ(Prefs::GetInt(BannerManager::kAgreementKey, 0), 0);
    // The links open their pages and leave the question up.
    Click(Child(Banners().Agreement, "Agreement/Fit/Face/ViewTerms"));
    EXPECT_TRUE(Banners().isAgreementShown());

    // The keys agree too: the first shows the focus on Agree, the next
    // presses it.
    Press(Key::Enter);
    EXPECT_TRUE(Banners().isAgreementShown());
    Press(Key::Enter);
    EXPECT_FALSE(Banners().isAgreementShown());
    EXPECT_EQ(Prefs::GetInt(BannerManager::kAgreementKey, 0), 1);
    StepUntil(InLobby, 60);
    EXPECT_TRUE(InLobby());
    // The overlay survived into the main scene and is put away with the
    // lobby up.
    ASSERT_NE(BannerManager::Registered(), nullptr);
    EXPECT_FALSE(Banners().overlay->activeSelf());
    EXPECT_FLOAT_EQ(Banners().loadingProgress(), 1.0f);

    // The next start goes straight through.
    Start({.banners = false, .agreement = true});
    EXPECT_LE(StepUntil(InLobby, 60), 20);
    EXPECT_TRUE(InLobby());
}

TEST_F(InitLoadingTest, AServerThatNeverAnswersHoldsTheStartUpNoLongerThanTheBannerWait) {
    LoopbackServer silent([](const HttpExchange&) { return HttpReply::Silent(); });
    settings_.listUrl = silent.url() + "list.txt";
    Start({.banners = true, .agreement = false});
    const int frames = StepUntil([] { return SceneManager::activeSceneIndex() == 1; }, 600);
    EXPECT_LE(frames, static_cast<int>(InitLoading::kBannerWaitSeconds * 60.0) + 5);
    StepUntil(InLobby, 60);
    ASSERT_TRUE(InLobby());
    // The manager's own answer comes later; the lobby stays as it is.
    Step(static_cast<int>(settings_.totalSeconds * 60.0) + 30);
    EXPECT_FALSE(Banners().overlay->activeSelf());
    EXPECT_FALSE(Banners().isBannerShown());
}

TEST_F(InitLoadingTest, ATableThatCannotBeReadStopsOnItsNameWithQuit) {
    const TempDir data("broken-data");
    std::filesystem::copy(ShippedAssets(), data.path(), std::filesystem::copy_options::recursive);
    std::filesystem::remove(data.path() / "Table" / "Table_StageList.csv");
    CSVReader::SetDataFolder(data.path());
    Start({.banners = false, .agreement = false});
    Step(60);
    ASSERT_NE(BannerManager::Registered(), nullptr);
    EXPECT_FALSE(GameManager::instance()->isLoaded());
    ASSERT_TRUE(Banners().loadFailure->activeInHierarchy());
    EXPECT_NE(Banners().loadFailureText->text().find("Table/Table_StageList.csv"),
              std::string::npos)
        << Banners().loadFailureText->text();
    EXPECT_FALSE(Banners().LoadingBar->activeSelf()) << "no bar left standing";
    Click(Child(Banners().loadFailure, "Quit"));
    EXPECT_TRUE(engine_->quitRequested());
    EXPECT_EQ(engine_->exitCode(), 1);

    // Without a window nobody could press it: the run ends, failing.
    Start({.banners = false, .agreement = false}, false);
    StepUntil([this] { return engine_->quitRequested(); }, 60);
    EXPECT_TRUE(engine_->quitRequested());
    EXPECT_EQ(engine_->exitCode(), 1);
}

// A 16x9 PNG, as a banner picture.
std::string WidePng(const std::filesystem::path& folder) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 16, 9, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 200, 60, 90, 255));
    const std::filesystem::path file = folder / "picture.png";
    IMG_SavePNG(surface, file.c_str());
    SDL_FreeSurface(surface);
    return TempDir::Read(file);
}

TEST_F(InitLoadingTest, AReadyBannerShowsBeforeTheLobbyAndATapOpensItsStorePage) {
    StaticWebServer web;
    if (!web.available()) {
        GTEST_SKIP() << "nginx is not installed (scripts/setup installs it)";
    }
    web.Put("banner.png", WidePng(folder_.path()));
    web.Put("list.txt", "1\n1\n" + web.url("banner.png") + "\nshop one&two\n");
    settings_.listUrl = web.url("list.txt");
    // The page opened is written down by a stand-in browser.
    const std::filesystem::path opened = folder_.path() / "opened.txt";
    const std::filesystem::path browser = folder_.path() / "browser";
    TempDir::Write(browser, "#!/bin/sh\necho \"$1\" >> " + opened.string() + "\n");
    std::filesystem::permissions(browser, std::filesystem::perms::owner_all);
    Application::SetOpenURLProgram(browser.string());

    // A first start: the list comes in while the player reads the terms.
    Start({.banners = true, .agreement = true});
    LogCapture log;
    const InitLoading* loading = SceneManager::activeSceneIndex() == 0 ? FindStartUp() : nullptr;
    ASSERT_NE(loading, nullptr);
    // The download runs beside the frames: real time passes for it.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!loading->isBannerAnswered() && std::chrono::steady_clock::now() < giveUp) {
        Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(loading->isBannerAnswered());
    EXPECT_FALSE(Banners().isBannerShown()) << "not over the terms";
    Banners().OnAgree();
    Step(2);
    ASSERT_TRUE(Banners().isBannerShown());
    EXPECT_EQ(SceneManager::activeSceneIndex(), 0) << "the banner comes before the main scene";
    EXPECT_TRUE(Banners().ButtonClose->gameObject().activeSelf());

    Click(Banners().bannerImageFull->gameObject());
    EXPECT_FALSE(Banners().isBannerShown());
    EXPECT_TRUE(log.Contains("clickBanner")) << "the tap is reported";
    StepUntil(InLobby, 60);
    EXPECT_TRUE(InLobby());
    for (int i = 0; i < 200 && TempDir::Read(opened).empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(TempDir::Read(opened), "http://127.0.0.1/store/shop%20one%26two\n");
}

TEST_F(InitLoadingTest, TheSmallVideoBannerPlaysOverTheLobbyAndHidesUnderItsPopUps) {
    Start({.banners = false, .agreement = false});
    StepUntil(InLobby, 60);
    ASSERT_TRUE(InLobby());
    // A small video banner as a list read before would leave it.
    BannerInfo clip;
    clip.bannerType = 2;
    clip.url = "http://127.0.0.1/clip.mp4";
    clip.fileName = BannerCache::FileNameFor(clip.url);
    clip.productID = "shop.clip";
    const BannerCache cache(settings_.documents / "banners");
    ASSERT_TRUE(cache.Save(
        clip.fileName,
        TempDir::Read(std::filesystem::path(GEMFALL_TEST_MEDIA) / "red-then-blue.mp4"), nullptr));
    Banners().bannerListCustom = {clip};
    UIManager& ui = *UIManager::instance();
    ui.RefreshVideoBanner();
    Step(3);
    EXPECT_TRUE(Banners().isVideoBannerShown());

    UIPopupManager& popups = *ui.GetPopup();
    popups.OpenPopup_Setting();
    Step();
    EXPECT_FALSE(Banners().isVideoBannerShown()) << "hidden under a pop-up";
    popups.ClosePopup(false);
    Step();
    EXPECT_TRUE(Banners().isVideoBannerShown()) << "back with the lobby alone";
    ui.InitPlay();
    EXPECT_FALSE(Banners().isVideoBannerShown()) << "never over a match";
}

}  // namespace
}  // namespace gemfall::test
