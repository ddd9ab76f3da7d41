#pragma once

#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"
#include "platform/core/Routine.h"

namespace gemfall {

class Animation;
class AudioClip;
class BoxCollider;
class FighterMatch;
class PlayCharacter;
class TrailRenderer;
class WeaponDamage;
class WeaponEffect;
struct WeaponAbility;

// How a thrown weapon flies.
enum class WeaponThrowType : int {
    // Straight at a steady speed; vanishes at the end of its range.
    throw_forward = 0,
    // A lob that falls onto the aimed point and lies there.
    throw_rigidbody = 1,
    // Put on the floor, then slides straight like throw_forward.
    lay_bottom = 2,
    // Straight out, stops at the end of its range and flies back.
    throw_forward_return = 3,
};

// Kinds of extra throw; the skills keep them as bits of the thrower's
// WeaponAbility::throwDir instead.
enum class WeaponThrowType2 : int { back = 0, side = 1 };

// A thrown weapon in flight: launched by its thrower with the thrower's
// modifiers, it moves by its pattern, hurts the fighters it touches (the
// thrower never), meets walls by passing, rebounding or stopping, and goes
// back to the pool at the end of its range.
class WeaponThrow : public Component {
public:
    // A returning weapon is home this close to its thrower.
    static constexpr float kReturnReach = 0.3f;
    // The shadow lies this high above the floor.
    static constexpr float kShadowHeight = 0.1f;
    // Weapon sounds are heard only this close to the player's fighter.
    static constexpr float kSoundRange = 20.0f;

    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<WeaponThrow>(*this);
    }

    WeaponThrowType throwType = WeaponThrowType::throw_forward;
    // Base flight speed (units a second) and range (units).
    float speed = 10.0f;
    float distance = 8.0f;
    // Downward acceleration of a lob.
    float dropSpeed = 30.0f;
    // Template whose effect type is played where the weapon vanishes.
    ObjectRef<GameObject> destroyEffect;
    ObjectRef<WeaponDamage> weaponDamage;
    ObjectRef<WeaponEffect> weaponEffect;
    // Shown when a lob lands.
    ObjectRef<GameObject> child;
    // Follows the weapon on the floor.
    ObjectRef<GameObject> shadow;

    int playerIndex = -1;
    // Unit flight direction.
    glm::vec3 throwDir{0.0f, 0.0f, 1.0f};
    // A lob has landed.
    bool throwFinish = false;
    // The thrower's modifiers, shared: a skill taken mid-flight counts at the
    // next hit.
    std::shared_ptr<WeaponAbility> ability;
    float moveSpeed = 0.0f;
    // Flight time over the range (a lob: time it lies after landing).
    float destroyTime = 0.0f;
    float damage = 0.0f;
    // A lob's velocity.
    glm::vec3 currentSpeed{0.0f};
    // Live: it moves and hits.
    bool throwStart = false;
    std::vector<ObjectRef<TrailRenderer>> trailList;
    // Fighters this flight has hit already.
    std::vector<ObjectRef<PlayCharacter>> attackedList;

    // Launches the weapon from where it stands: `target` is a direction for
    // the straight kinds and a world point for a lob. `thrower`, when there
    // is one, is the fighter with `index`: its match is the weapon's.
    void Throw(PlayCharacter* thrower, int index, const glm::vec3& target,
               std::shared_ptr<WeaponAbility> modifiers, float damageCarried);
    // A fighter was touched.
    void OnHitPlayer(PlayCharacter& hitCharacter);
    // A wall was touched; `wall` is the wall's weapon collider.
    void OnHitWall(Collider& wall);
    // After a fighter hit: vanish unless the weapon passes through fighters.
    void CheckDestroy();

    WeaponThrowType GetThrowType() const { return throwType; }
    int GetPlayerIndex() const { return playerIndex; }
    float GetThrowDistance() const { return distance; }
    bool IsHit(const PlayCharacter& fighter) const;

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnCloned(const CloneMap& map) override;

    // The end of the range: wait, then vanish.
    virtual Routine SelfDestroy(float waitTime);
    // The end of the range: wait, stop, then fly back to the thrower.
    virtual Routine ReturnCharacter(float waitTime);

private:
    // The thrower's match, or none.
    FighterMatch* Match() const;

    ObjectRef<PlayCharacter> thrower_;
    void Vanish();
    void ReturnToPool();
    // Heard only near the player's fighter; `index` picks the sound pool.
    void PlaySound(const std::shared_ptr<AudioClip>& clip, int index) const;
    // The wall's surface normal where the weapon meets it: a box's nearest
    // face, another shape's face found by a short cast along the flight;
    // false when no face is found.
    bool WallNormal(const Collider& wall, glm::vec3& normal) const;
    glm::vec3 DamageCenter() const;
    static glm::vec3 NearestFace(const BoxCollider& box, const glm::vec3& point);
    void CollectParts(GameObject& object);

    std::vector<ObjectRef<Animation>> animations_;
    // A lob stopped at a wall: it drops where it is, dead.
    bool dropping_ = false;
    RoutineHandle endCo_;
};

}  // namespace gemfall
