/*
 * Builds a scene around one stage and frames that stage with a camera computed from its floor. The
 * build functions only create objects; the stage itself is loaded in StageShowcase::Start, which
 * reaches the list through StageList::instance(). Start then sets the stage playing, hands it to
 * an ArenaShowcase on the same object, measures the floor slabs and places the camera. Both scenes
 * share the camera and sun, and the arena scene adds its managers and the fight.
 */
#include "devtools/StageShowcase.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/trigonometric.hpp>

#include "content/EffectBuilder.h"
#include "content/MatchBuilder.h"
#include "content/SoundBuilder.h"
#include "content/StageBuilder.h"
#include "core/SceneObjectPool.h"
#include "core/TimeManager.h"
#include "devtools/ArenaShowcase.h"
#include "match/GameConfig.h"
#include "match/GamePlayConfig.h"
#include "match/StageInfo.h"
#include "match/StageList.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"

namespace gemfall {

namespace {

// Used for the camera's position as well as its tilt; the two must agree or the floor's centre
// leaves the middle of the view.
constexpr float kPitch = 58.0f;
// Set on the camera and used again for its distance, so a change here keeps the framing right.
constexpr float kFieldOfView = 50.0f;

}  // namespace

void StageShowcase::Start() {
    // Without a list or a stage, the default 30 by 30 square round the origin is framed instead.
    StageList* list = StageList::instance();
    StageInfo* stage = nullptr;
    if (list != nullptr) {
        stage = arenaIndex == 0 ? list->LoadTownStage() : list->LoadStage(arenaIndex);
    }
    // Frame what was built: the floors' extent, seen from the south at the
    // match camera's slant.
    glm::vec2 low{-15.0f};
    glm::vec2 high{15.0f};
    if (stage != nullptr) {
        stage->StartPlay();
        // Show the battle area at once rather than after a minute.
        stage->playTime = stage->battleAreaStartTime;
        // The fight gets the stage only after play has started and the clock has been moved on.
        if (auto* fight = gameObject().GetComponent<ArenaShowcase>()) {
            fight->Begin(*stage);
        }
        if (Transform* floors = stage->transform().Find("Floor")) {
            // Inside-out bounds, so the first slab replaces both corners and the default square
            // doesn't count.
            low = glm::vec2(1e9f);
            high = glm::vec2(-1e9f);
            for (int i = 0; i < floors->childCount(); ++i) {
                const Transform& slab = floors->GetChild(i);
                if (!slab.gameObject().CompareTag("Floor")) {
                    continue;
                }
                const glm::vec3 p = slab.position();
                // A slab without a box collider is taken as a unit cube under its scale. With one,
                // a size of 10 at scale 2 gives a half extent of 10. Rotation is not counted.
                glm::vec3 half = slab.lossyScale() * 0.5f;
                if (const auto* box = slab.gameObject().GetComponent<BoxCollider>()) {
                    half = box->size * slab.lossyScale() * 0.5f;
                }
                low = glm::min(low, glm::vec2(p.x - half.x, p.z - half.z));
                high = glm::max(high, glm::vec2(p.x + half.x, p.z + half.z));
            }
        }
    }
    const glm::vec2 center = (low + high) * 0.5f;
    const glm::vec2 size = high - low;
    // Depth decides unless the floor is more than 1.6 times as wide as deep. The default square
    // gives 30 * 0.5 + 2 = 17, and a distance of 17 / tan(25°) * 1.05, about 38.3.
    const float span = std::max(size.y, size.x / 1.6f) * 0.5f + 2.0f;
    const float distance = span / std::tan(glm::radians(kFieldOfView * 0.5f)) * 1.05f;
    // Backs away from the centre against the view direction. At distance 38.3 that is about 32.5
    // up and 20.3 towards -z.
    transform().SetPosition({center.x, distance * std::sin(glm::radians(kPitch)),
                             center.y - distance * std::cos(glm::radians(kPitch))});
    transform().SetEulerAngles({kPitch, 0.0f, 0.0f});
}

namespace {

GameObject& BuildCameraAndSun(int arenaIndex) {
    GameObject& camera = GameObject::Create("Main Camera");
    camera.SetTag("MainCamera");
    auto& view = camera.AddComponent<Camera>();
    view.fieldOfView = kFieldOfView;
    view.clearColor = {0.55f, 0.75f, 0.92f, 1.0f};
    // Start reads the index, so setting it right after adding the component is early enough.
    camera.AddComponent<StageShowcase>().arenaIndex = arenaIndex;
    GameObject& sun = GameObject::Create("Sun");
    sun.transform().SetEulerAngles({55.0f, -35.0f, 0.0f});
    sun.AddComponent<Light>().intensity = 1.05f;
    return camera;
}

}  // namespace

void BuildStageShowcase(int arenaIndex) {
    GameObject::Create("SceneObjectPool").AddComponent<SceneObjectPool>();
    StageBuilder::BuildStageList();
    BuildCameraAndSun(arenaIndex);
}

void BuildArenaShowcase(int arenaIndex) {
    GameObject::Create("TimeManager").AddComponent<TimeManager>();
    GameObject::Create("SceneObjectPool").AddComponent<SceneObjectPool>();
    GameObject::Create("GameConfig").AddComponent<GameConfig>();
    GameObject::Create("GamePlayConfig").AddComponent<GamePlayConfig>();
    MatchBuilder::BuildMatch();
    StageBuilder::BuildStageList();
    SoundBuilder::BuildSoundManager();
    EffectBuilder::BuildEffectManager();
    // The fight must sit on the camera object, because Start looks for ArenaShowcase among its own
    // object's components.
    BuildCameraAndSun(arenaIndex).AddComponent<ArenaShowcase>();
}

}  // namespace gemfall
