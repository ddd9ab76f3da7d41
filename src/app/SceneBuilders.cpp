/*
 * Fills the scene manager with three entries: the start-up scene, the main scene and one showcase
 * picked by name. The builders are handed over as functions, so registering creates no objects;
 * those appear when a builder runs. Each build function turns its options into game objects, with
 * the builders under content supplying the larger parts. ShowcaseStage is the shared rule for
 * reading a stage number out of a showcase name.
 */
#include "app/SceneBuilders.h"

#include <algorithm>
#include <charconv>

#include "content/BrainBuilder.h"
#include "content/EffectBuilder.h"
#include "content/InterfaceBuilder.h"
#include "content/MatchBuilder.h"
#include "content/SoundBuilder.h"
#include "content/StageBuilder.h"
#include "content/StartUpBuilder.h"
#include "core/SceneObjectPool.h"
#include "core/TimeManager.h"
#include "data/LocalizeManager.h"
#include "data/TableManager.h"
#include "devtools/ControlsShowcase.h"
#include "devtools/DeveloperMatch.h"
#include "devtools/DeveloperScreen.h"
#include "devtools/HudShowcase.h"
#include "devtools/MatchSimulator.h"
#include "devtools/ShowcaseScene.h"
#include "devtools/StageShowcase.h"
#include "match/GameConfig.h"
#include "match/GamePlayConfig.h"
#include "online/BannerManager.h"
#include "online/RankDataManager.h"
#include "online/RankSession.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "shell/GameManager.h"
#include "shell/InitLoading.h"
#include "ui/UIManager.h"
#include "ui/match/UIPlay.h"
#include "ui/popups/UIPopupManager.h"
#include "ui/popups/UISaveFailureNotice.h"

namespace gemfall {

namespace {

void BuildStartUpScene(const StartUpOptions& options) {
    // The agreement speaks before the game tables are loaded.
    TableManager::instance().LoadLanguageTable();
    // The banner manager has to exist first, because the loading component below is given a
    // reference to it.
    BannerManager& banners = StartUpBuilder::Build();
    auto& loading = GameObject::Create("InitLoading").AddComponent<InitLoading>();
    loading.bannerManager = ObjectRef<BannerManager>(&banners);
    loading.useBanners = options.banners;
    loading.askAgreement = options.agreement;
}

// Managers, match, stages, brains, sound and effects are built for every run. The options then
// decide on ranking, interface, simulator or developer match, and an opening screen.
void BuildMainScene(const MainSceneOptions& options) {
    GameObject::Create("TimeManager").AddComponent<TimeManager>();
    GameObject::Create("LocalizeManager").AddComponent<LocalizeManager>();
    GameObject::Create("GameManager").AddComponent<GameManager>();
    GameObject::Create("SceneObjectPool").AddComponent<SceneObjectPool>();
    GameObject::Create("GameConfig").AddComponent<GameConfig>();
    GameObject::Create("GamePlayConfig").AddComponent<GamePlayConfig>();
    MatchBuilder::BuildMatch();
    StageBuilder::BuildStageList();
    BrainBuilder::BuildAIConfig();
    SoundBuilder::BuildSoundManager();
    EffectBuilder::BuildEffectManager();
    MatchBuilder::BuildView();
    if (options.ranking) {
        GameObject& ranking = GameObject::Create("RankDataManager");
        ranking.AddComponent<RankDataManager>();
        ranking.AddComponent<RankSession>();
    }
    // A simulation gets no interface at all, so the notice about an unusable folder can only be
    // given inside this branch.
    if (!options.simulate) {
        UIManager& ui = InterfaceBuilder::Build();
        if (options.dataFolderUnusable) {
            ui.GetPopup()->gameObject().GetComponent<UISaveFailureNotice>()->TellFolderUnusable();
        }
    }
    // Simulating takes precedence over a plain stage start: stage 3 with simulate gets a
    // MatchSimulator, stage 3 alone a DeveloperMatch. Career counts only together with simulate.
    if ((options.stage || options.career) && options.simulate) {
        auto& simulator = GameObject::Create("MatchSimulator").AddComponent<MatchSimulator>();
        // A career may come without a stage; it is then handed stage 1.
        simulator.stageNo = options.stage.value_or(1);
        simulator.career = options.career;
        simulator.respawn = !options.declineRespawn;
        simulator.matches = options.matches;
        simulator.autopilot = options.autopilot;
        simulator.json = options.json;
        simulator.seed = options.seed;
    } else if (options.stage) {
        auto& developer = GameObject::Create("DeveloperMatch").AddComponent<DeveloperMatch>();
        developer.stageNo = *options.stage;
        developer.autopilot = options.autopilot;
    }
    if (!options.screen.empty()) {
        GameObject::Create("DeveloperScreen").AddComponent<DeveloperScreen>().screen = *std::find(
            DeveloperScreen::kNames.begin(), DeveloperScreen::kNames.end(), options.screen);
    }
}

}  // namespace

// Exact names are settled first, then the digits after "arena" are read: "arena12" gives 12, while
// "arena0", "arena-2" and "arena3x" give nothing.
std::optional<int> ShowcaseStage(std::string_view showcase) {
    if (showcase == "town") {
        return 0;
    }
    if (showcase == "arena") {
        return 1;
    }
    constexpr std::string_view kArena = "arena";
    // Taking substr from position 0 is valid even for names shorter than the prefix, which simply
    // compare unequal.
    if (showcase.substr(0, kArena.size()) != kArena || showcase.size() == kArena.size()) {
        return std::nullopt;
    }
    int number = 0;
    const char* end = showcase.data() + showcase.size();
    const auto [at, error] = std::from_chars(showcase.data() + kArena.size(), end, number);
    // Parsing stops at the first character that is no digit, so `at` must have reached the end. A
    // number too large for int is reported through `error`.
    if (error != std::errc() || at != end || number <= 0) {
        return std::nullopt;
    }
    return number;
}

void RegisterScenes(SceneManager& scenes, std::string_view showcase, const MainSceneOptions& main,
                    const StartUpOptions& startUp) {
    // Both option structs are captured by value, so the builders don't depend on the caller's
    // objects still being alive when a scene is loaded.
    scenes.Register(0, "StartUp", [startUp] { BuildStartUpScene(startUp); });
    scenes.Register(1, "Main", [main] { BuildMainScene(main); });
    // The names that are not stages must be handled before the fallback below, which would
    // otherwise turn them into arena 1.
    if (showcase == ControlsShowcase::kName) {
        scenes.Register(kShowcaseScene, "ControlsShowcase", BuildControlsShowcase);
        return;
    }
    if (showcase.empty()) {
        scenes.Register(kShowcaseScene, "Showcase", [] { BuildShowcaseScene(ShowcaseOptions{}); });
        return;
    }
    if (showcase == HudShowcase::kName) {
        scenes.Register(kShowcaseScene, "HudShowcase", BuildHudShowcase);
        return;
    }
    // An unrecognised name falls back to arena 1; "arena7" yields 7 and "town" 0.
    const int arena = ShowcaseStage(showcase).value_or(1);
    // The town has no fight; every arena has one.
    if (arena == 0) {
        scenes.Register(kShowcaseScene, "StageShowcase", [] { BuildStageShowcase(0); });
        return;
    }
    scenes.Register(kShowcaseScene, "ArenaShowcase", [arena] { BuildArenaShowcase(arena); });
}

}  // namespace gemfall
