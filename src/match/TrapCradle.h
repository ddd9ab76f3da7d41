#pragma once

#include <glm/vec3.hpp>
#include <memory>

#include "match/Trap.h"

namespace gemfall {

// A launcher: it shows its idle effect, switches to its ready effect, fires a
// bullet and goes back to idle.
class TrapCradle final : public Trap {
public:
    ObjectRef<GameObject> EffectIdle;
    ObjectRef<GameObject> EffectReady;
    // Template of what it fires; the bullet's own behaviour moves it.
    ObjectRef<GameObject> Bullet;
    // Detection range.
    float Distance = 0.0f;
    // Seconds between showing the ready effect and firing.
    float ReadyTime = 1.0f;
    bool ready = false;

    // Runs one firing cycle towards a world point.
    void Fire(const glm::vec3& target);

    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<TrapCradle>(*this);
    }

protected:
    void Start() override;
    void OnCloned(const CloneMap& map) override;

private:
    void ShowIdle(bool idle);
    Routine Watch();
    Routine FireCycle(glm::vec3 target);
};

}  // namespace gemfall
