#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"
#include "platform/render/Animation.h"

namespace gemfall {

class GameObject;
class PlayCharacter;
class PlayCharacterAttackCollider;

// What a model brings to its fighter: the movement capsule, the weapon and
// how it is thrown, and the receivers of the model's clip events, which it
// hands on to the fighter.
class PlayCharacterAttribute final : public Component, public AnimationEventReceiver {
public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<PlayCharacterAttribute>(*this);
    }

    // The movement capsule: offset of its centre from the fighter's feet,
    // radius and whole height.
    glm::vec3 capsuleCenter{0.0f, 1.0f, 0.0f};
    float capsuleRadius = 0.5f;
    float capsuleHeight = 2.0f;

    // A monster's touch attack on the model, if it has one.
    ObjectRef<PlayCharacterAttackCollider> attackCollider;
    // Used only by the physics-pushed movement mode.
    float force = 1000.0f;
    float stopVelocity = 4.0f;
    // Allows the camera shake when this fighter is hit.
    bool UseAttackedMotion = true;
    bool UseDamageMotion = true;
    // Only fighters with it set are found by the nearest-fighter searches.
    bool TrapCollision = true;
    ObjectRef<GameObject> Weapon;
    // Template of the thrown weapon.
    ObjectRef<GameObject> WeaponProjectile;
    // Template of the player's aim marker on the ground.
    ObjectRef<GameObject> WeaponBoundaryGuide;
    glm::vec4 WeaponBoundaryEnableColor{1.0f};
    glm::vec4 WeaponBoundaryDisableColor{1.0f};
    // Reach of a throw.
    float WeaponThrowDistance = 0.0f;
    // Height above the model's feet at which a throw starts.
    float WeaponThrowHeight = 0.0f;
    // Reload time in seconds.
    float WeaponThrowTerm = 2.0f;
    // The fighter wearing this model; set at run time.
    ObjectRef<PlayCharacter> characterMain;

    // Also makes the fighter the owner of the model's touch attack.
    void SetPlayCharacter(PlayCharacter& character);

    // The fighter an object stands for in a contact: the owner of the
    // attribute on it or above it (a model or a part of one), or the fighter
    // on it whose model is owned by it (the fighter's capsule). Null for
    // anything else, and for a model nobody wears.
    static PlayCharacter* OwnerOf(const GameObject& object);

    void OnAnimEnd();
    void OnAnimAttackComboCheckStart();
    void OnAnimAttackComboCheckEnd();
    void OnAnimAttackComboEnd();
    void OnAnimThrow();

    void OnAnimationEvent(const AnimationEvent& event) override;

protected:
    void OnCloned(const CloneMap& map) override;
};

}  // namespace gemfall
