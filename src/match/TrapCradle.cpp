/*
 * Runs a launcher's firing cycle as a routine. Start shows the idle effect through Watch; Fire
 * sets ready and starts FireCycle, which shows the ready effect, waits ReadyTime, launches a copy
 * of Bullet and returns to idle. ShowIdle switches the two effects as opposites, and either may be
 * missing.
 */
#include "match/TrapCradle.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/CommonFunc.h"
#include "platform/core/CloneMap.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace gemfall {

namespace {
constexpr float kWatchStep = 1.0f / 60.0f;
constexpr float kAfterFire = 0.5f;
}  // namespace

void TrapCradle::OnCloned(const CloneMap& map) {
    // This override replaces the base one, so weaponDamage would keep its old reference without
    // the call.
    Trap::OnCloned(map);
    EffectIdle = map.Remap(EffectIdle);
    EffectReady = map.Remap(EffectReady);
    Bullet = map.Remap(Bullet);
}

void TrapCradle::Start() {
    StartRoutine(Watch());
}

void TrapCradle::ShowIdle(bool idle) {
    if (GameObject* effect = EffectIdle.Get()) {
        effect->SetActive(idle);
    }
    if (GameObject* effect = EffectReady.Get()) {
        effect->SetActive(!idle);
    }
}

Routine TrapCradle::Watch() {
    ShowIdle(true);
    while (true) {
        co_await WaitSeconds(kWatchStep);
    }
}

void TrapCradle::Fire(const glm::vec3& target) {
    if (!gameObject().activeInHierarchy()) {
        return;
    }
    ready = true;
    StartRoutine(FireCycle(target));
}

// The target is taken by value: the routine outlives the call to Fire, and a reference could
// dangle after the first wait.
Routine TrapCradle::FireCycle(glm::vec3 target) {
    ShowIdle(false);
    co_await WaitSeconds(ReadyTime);
    if (const GameObject* bulletTemplate = Bullet.Get()) {
        const GameObject* effect = EffectReady.Get();
        const glm::vec3 from =
            effect != nullptr ? effect->transform().position() : transform().position();
        GameObject& bullet = Object::Instantiate(*bulletTemplate);
        bullet.transform().SetPosition({from.x, 0.0f, from.z});
        // Height is left out of the heading: from (1, 3, 1) to (4, 0, 5) gives (3, 0, 4).
        const glm::vec3 toward{target.x - from.x, 0.0f, target.z - from.z};
        // A target straight above or below gives no heading, so the rotation is left alone.
        if (glm::length(toward) > 1e-4f) {
            bullet.transform().SetEulerAngles({0.0f, CommonFunc::GetDegree(toward), 0.0f});
        }
        bullet.SetActive(true);
    }
    co_await WaitSeconds(kAfterFire);
    ShowIdle(true);
    ready = false;
}

}  // namespace gemfall
