#include "content/SceneBuilders.h"

#include "content/EffectBuilder.h"
#include "content/ShowcaseScene.h"
#include "content/SoundBuilder.h"
#include "core/GameManager.h"
#include "core/InitLoading.h"
#include "core/SceneObjectPool.h"
#include "core/TimeManager.h"
#include "data/LocalizeManager.h"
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
    SoundBuilder::BuildSoundManager();
    EffectBuilder::BuildEffectManager();
}

}  // namespace

void RegisterScenes(SceneManager& scenes) {
    scenes.Register(0, "StartUp", BuildStartUpScene);
    scenes.Register(1, "Main", BuildMainScene);
    scenes.Register(kShowcaseScene, "Showcase", [] { BuildShowcaseScene(ShowcaseOptions{}); });
}

}  // namespace gemfall
