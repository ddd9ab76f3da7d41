/*
 * Gives the scene manager three builders under fixed numbers, one each for start-up, the main game
 * and the showcase. The start-up scene holds a single loader object; the main scene creates its
 * manager and configuration objects first and then the stages, sounds and effects. Which showcase
 * is built is settled at registration from the name passed in.
 */
#include "content/SceneBuilders.h"

#include <charconv>

#include "content/EffectBuilder.h"
#include "content/ShowcaseScene.h"
#include "content/SoundBuilder.h"
#include "content/StageBuilder.h"
#include "content/StageShowcase.h"
#include "core/GameManager.h"
#include "core/InitLoading.h"
#include "core/SceneObjectPool.h"
#include "core/TimeManager.h"
#include "data/LocalizeManager.h"
#include "match/GameConfig.h"
#include "match/GamePlayConfig.h"
#include "platform/GameObject.h"
#include "platform/SceneManager.h"

namespace gemfall {

namespace {

void BuildStartUpScene() {
    GameObject::Create("InitLoading").AddComponent<InitLoading>();
}

void BuildMainScene() {
    GameObject::Create("TimeManager").AddComponent<TimeManager>();
    GameObject::Create("LocalizeManager").AddComponent<LocalizeManager>();
    GameObject::Create("GameManager").AddComponent<GameManager>();
    GameObject::Create("SceneObjectPool").AddComponent<SceneObjectPool>();
    GameObject::Create("GameConfig").AddComponent<GameConfig>();
    GameObject::Create("GamePlayConfig").AddComponent<GamePlayConfig>();
    StageBuilder::BuildStageList();
    SoundBuilder::BuildSoundManager();
    EffectBuilder::BuildEffectManager();
}

}  // namespace

void RegisterScenes(SceneManager& scenes, std::string_view showcase) {
    scenes.Register(0, "StartUp", BuildStartUpScene);
    scenes.Register(1, "Main", BuildMainScene);
    if (showcase.empty()) {
        scenes.Register(kShowcaseScene, "Showcase", [] { BuildShowcaseScene(ShowcaseOptions{}); });
        return;
    }
    // "town" is stage 0, "arena" the first arena, "arenaN" arena N.
    int arena = 0;
    if (showcase.rfind("arena", 0) == 0) {
        arena = 1;
        // The 5 skips "arena". With no digits after it from_chars fails and leaves the 1 in place,
        // while "arena3" gives 3.
        std::from_chars(showcase.data() + 5, showcase.data() + showcase.size(), arena);
    }
    // The number is captured by value, as the local is gone when the builder runs.
    scenes.Register(kShowcaseScene, "StageShowcase", [arena] { BuildStageShowcase(arena); });
}

}  // namespace gemfall
