/*
 * Flies a thrown weapon from the throw until it goes back to the pool. Throw resets the state and
 * starts the timer that its type needs, Update moves the weapon, and contacts arrive through
 * OnHitPlayer and OnHitWall. Both ignore contacts while throwStart is false, which makes a weapon
 * that is stuck, dropping or flying home harmless. A flight ends in ReturnToPool, reached from a
 * hit, from SelfDestroy or from ReturnCharacter.
 */
#include "fighter/WeaponThrow.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "audio/SoundManager.h"
#include "core/CommonFunc.h"
#include "core/SceneObjectPool.h"
#include "fighter/Cooldown.h"
#include "fighter/FighterMatch.h"
#include "fighter/FighterMath.h"
#include "fighter/PlayCharacter.h"
#include "fighter/WeaponAbility.h"
#include "fighter/WeaponDamage.h"
#include "fighter/WeaponEffectIce.h"
#include "fighter/WeaponSound.h"
#include "match/Effect.h"
#include "match/EffectManager.h"
#include "platform/core/CloneMap.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Animation.h"
#include "platform/render/TrailRenderer.h"

namespace gemfall {

using fighter::Flat;
using fighter::NormalizedOrZero;

namespace {

// Seconds between the steps of a weapon flying home.
constexpr float kReturnStep = 1.0f / 60.0f;
// Radius of the wall probe when the weapon has no sphere of its own.
constexpr float kDefaultProbeRadius = 0.2f;
// Fighters one flight can hit before its list grows: more than a match
// holds, so a weapon passing through a crowd allocates nothing.
constexpr std::size_t kHitRoom = 64;

}  // namespace

// The part lists are built once here and OnCloned does not remap them, so a trail or animation
// added to the object later is not cleared or restarted by Throw.
void WeaponThrow::Awake() {
    attackedList.reserve(kHitRoom);
    trailList.clear();
    animations_.clear();
    CollectParts(gameObject());
}

void WeaponThrow::CollectParts(GameObject& object) {
    if (auto* trail = object.GetComponent<TrailRenderer>()) {
        trailList.emplace_back(trail);
    }
    if (auto* player = object.GetComponent<Animation>()) {
        animations_.emplace_back(player);
    }
    Transform& t = object.transform();
    for (int i = 0; i < t.childCount(); ++i) {
        CollectParts(t.GetChild(i).gameObject());
    }
}

void WeaponThrow::OnCloned(const CloneMap& map) {
    weaponDamage = map.Remap(weaponDamage);
    weaponEffect = map.Remap(weaponEffect);
    child = map.Remap(child);
    shadow = map.Remap(shadow);
}

// Null once the thrower is gone; sounds then stay silent and ReturnToPool skips telling the
// fighter.
FighterMatch* WeaponThrow::Match() const {
    const PlayCharacter* thrower = thrower_.Get();
    return thrower != nullptr ? thrower->match() : nullptr;
}

// A weapon is thrown again and again, so all state of the last flight is reset here. For
// throw_rigidbody the target is a point, for the other types a direction. The modifiers are
// shared, but moveSpeed and destroyTime are worked out once and do not follow later changes.
void WeaponThrow::Throw(PlayCharacter* thrower, int index, const glm::vec3& target,
                        std::shared_ptr<WeaponAbility> modifiers, float damageCarried) {
    thrower_ = ObjectRef<PlayCharacter>(thrower);
    playerIndex = index;
    ability = std::move(modifiers);
    damage = damageCarried;
    throwStart = true;
    dropping_ = false;
    // A timer left from the last flight would end this one early.
    endCo_.Stop();

    const float speedPer = ability ? ability->weaponSpeedPer : 100.0f;
    const float distancePer = ability ? ability->distancePer : 100.0f;
    moveSpeed = speed * speedPer / 100.0f;
    // Range divided by speed: distance 10 at 100 percent with speed 5 at 200 percent gives
    // moveSpeed 10 and 1 second. More speed shortens the time, not the range. Zero means that no
    // timer is started.
    destroyTime = moveSpeed > 0.0f ? distance * distancePer / 100.0f / moveSpeed : 0.0f;

    // A lob's target is a point: it faces the way there.
    const glm::vec3 heading = throwType == WeaponThrowType::throw_rigidbody
                                  ? Flat(target - transform().position())
                                  : target;
    transform().SetEulerAngles({0.0f, CommonFunc::GetDegree(heading), 0.0f});
    throwDir = NormalizedOrZero(heading);
    // A zero heading, such as a lob at its own feet, has no direction, so the facing just set is
    // used.
    if (throwDir == glm::vec3(0.0f)) {
        throwDir = transform().forward();
    }
    throwFinish = false;
    attackedList.clear();
    if (WeaponDamage* relay = weaponDamage.Get()) {
        relay->SetInfo(this, playerIndex);
    }
    // A weapon stopped by a wall in its last flight froze its animations.
    for (const ObjectRef<Animation>& ref : animations_) {
        if (Animation* player = ref.Get(); player != nullptr && !player->defaultClip.empty()) {
            player->Play(player->defaultClip);
        }
    }

    switch (throwType) {
        case WeaponThrowType::throw_rigidbody: {
            const glm::vec3 position = transform().position();
            const glm::vec3 h = Flat(target - position);
            const float reach = glm::length(h);
            // A lob at its own feet falls straight down.
            const float t = speed > 0.0f && reach > 0.0f ? reach / speed : 0.0f;
            const glm::vec3 across = reach > 0.0f ? h / reach * speed : glm::vec3(0.0f);
            // Solves height = rise * t - dropSpeed * t * t / 2 for the rise that meets the target
            // at time t. A level target 10 away at speed 5 with dropSpeed 10 gives t = 2 and rise
            // 10: 20 up less 20 down. The base speed is used, so weaponSpeedPer leaves the arc
            // alone.
            const float rise = t > 0.0f ? (target.y - position.y) / t + t * dropSpeed / 2.0f : 0.0f;
            currentSpeed = {across.x, rise, across.z};
            // The landed look stays hidden until Update brings the lob to the floor.
            if (GameObject* landed = child.Get()) {
                landed->SetActive(false);
            }
            break;
        }
        case WeaponThrowType::lay_bottom: {
            glm::vec3 position = transform().position();
            position.y = 0.0f;
            transform().SetPosition(position);
            if (destroyTime > 0.0f) {
                endCo_ = StartRoutine(SelfDestroy(destroyTime));
            }
            break;
        }
        case WeaponThrowType::throw_forward:
            if (destroyTime > 0.0f) {
                endCo_ = StartRoutine(SelfDestroy(destroyTime));
            }
            break;
        case WeaponThrowType::throw_forward_return:
            if (destroyTime > 0.0f) {
                endCo_ = StartRoutine(ReturnCharacter(destroyTime));
            }
            break;
    }

    if (const WeaponSound* sound = gameObject().GetComponent<WeaponSound>()) {
        PlaySound(sound->ActiveSND, playerIndex);
    }

    // The weapon may have been moved here from where its last flight ended; an uncleared trail
    // could draw a streak between the two places.
    for (const ObjectRef<TrailRenderer>& ref : trailList) {
        if (TrailRenderer* trail = ref.Get()) {
            trail->Clear();
        }
    }
}

void WeaponThrow::Update() {
    const float dt = Time::deltaTime();
    if (throwType != WeaponThrowType::throw_rigidbody) {
        // With the flag off, a straight weapon stays where it stuck, or is moved by
        // ReturnCharacter alone.
        if (throwStart) {
            transform().SetPosition(transform().position() + throwDir * dt * moveSpeed);
        }
    } else if ((throwStart || dropping_) && !throwFinish) {
        // The landed child, if there is one, decides when the floor at height 0 is reached, even
        // while it is hidden.
        const GameObject* landed = child.Get();
        const float height =
            landed != nullptr ? landed->transform().position().y : transform().position().y;
        if (height > 0.0f) {
            transform().SetPosition(transform().position() + currentSpeed * dt);
            currentSpeed.y -= dt * dropSpeed;
        } else {
            throwFinish = true;
            dropping_ = false;
            glm::vec3 position = transform().position();
            // Height is zero or below here, so this lifts the weapon out of the floor: at -0.15 it
            // rises by 0.15.
            position.y -= height;
            transform().SetPosition(position);
            if (GameObject* shown = child.Get()) {
                shown->SetActive(true);
            }
            // A lob's time starts at landing, not at the throw. Its throwStart stays set, so it
            // can still hit while it lies there, unlike one that dropped off a wall.
            if (destroyTime > 0.0f) {
                endCo_ = StartRoutine(SelfDestroy(destroyTime));
            }
        }
    }
    if (GameObject* ground = shadow.Get()) {
        const glm::vec3 at = transform().position();
        // The shadow keeps its own height however high the weapon flies.
        ground->transform().SetPosition({at.x, kShadowHeight, at.z});
    }
}

// Keeps a weapon that is switched on again from moving or hitting before its next Throw.
void WeaponThrow::OnDisable() {
    throwStart = false;
    dropping_ = false;
}

bool WeaponThrow::IsHit(const PlayCharacter& fighter) const {
    return std::any_of(attackedList.begin(), attackedList.end(),
                       [&](const ObjectRef<PlayCharacter>& hit) { return hit.Get() == &fighter; });
}

void WeaponThrow::OnHitPlayer(PlayCharacter& hitCharacter) {
    // One hit per fighter and flight, until a wall passed or rebounded from clears the list.
    if (!throwStart || !ability || IsHit(hitCharacter)) {
        return;
    }
    // Entered before the damage is dealt, so another contact raised meanwhile finds the fighter
    // already listed.
    attackedList.emplace_back(&hitCharacter);

    float dmg = damage * ability->damagePer / 100.0f;
    bool critical = false;
    if (ability->criticalDamage > 0.0f) {
        const int roll = Random::Range(0, 100);
        // The two chances add up in percent: 5 and 10 make 15, which beats the rolls 0 to 14.
        if (ability->criticalChanceDefault + ability->criticalChancePer >
            static_cast<float>(roll)) {
            critical = true;
            dmg = dmg * ability->criticalDamage / 100.0f;
        }
    }
    hitCharacter.OnHitWeapon(playerIndex, dmg, critical);

    // Poison and ice land whatever the hit did: protection only makes the
    // poison's ticks miss.
    if (ability->poisonTime > 0.0f) {
        // Taken from the damage after the critical step, so a critical hit poisons harder: 60 at
        // 10 percent gives 6 per tick.
        hitCharacter.OnPoison(playerIndex, ability->poisonTime,
                              dmg * ability->poisonDamage / 100.0f);
    }
    if (const WeaponEffect* effect = weaponEffect.Get();
        effect != nullptr && effect->effectType == WeaponEffectType::ice) {
        // The type alone does not prove the class, since a plain WeaponEffect also defaults to
        // ice; without the cast its time and slow would not exist.
        if (const auto* ice = dynamic_cast<const WeaponEffectIce*>(effect)) {
            hitCharacter.SetSlow(ice->time, ice->slow);
        }
    }
    if (const WeaponSound* sound = gameObject().GetComponent<WeaponSound>()) {
        PlaySound(sound->HitSND, hitCharacter.GetPlayerIndex());
    }
    // Comes last because it may hand the weapon back to the pool, and the sound above still needs
    // its position.
    CheckDestroy();
}

void WeaponThrow::PlaySound(const std::shared_ptr<AudioClip>& clip, int index) const {
    if (!clip || !SoundManager::IsInstance()) {
        return;
    }
    const FighterMatch* match = Match();
    if (match == nullptr) {
        return;
    }
    // The listener is the player's own fighter, or fighter 0 when there is none; farther than
    // kSoundRange from it the clip is not played.
    const PlayCharacter* player = match->GetMyCharacter();
    if (player == nullptr) {
        player = match->GetPlayCharacter(0);
    }
    if (player != nullptr &&
        glm::distance(player->transform().position(), transform().position()) <= kSoundRange) {
        SoundManager::instance()->PlayEffectSound(clip, index);
    }
}

// Without penetration the first hit ends the flight. It bypasses Vanish, so no destroy effect is
// played.
void WeaponThrow::CheckDestroy() {
    if (ability && ability->penetrationEnemy) {
        return;
    }
    throwStart = false;
    ReturnToPool();
}

void WeaponThrow::OnHitWall(Collider& wall) {
    if (!throwStart || !ability) {
        return;
    }
    // Passing through wins over rebounding, and rebounding over sticking, when several are set.
    if (ability->penetrationWall) {
        attackedList.clear();
        return;
    }
    if (ability->reboundWall) {
        // The loss builds up in the carried damage: at 50 percent, 40 becomes 20 and then 10.
        damage = damage * ability->reboundDamagePer / 100.0f;
        glm::vec3 normal{0.0f};
        if (!WallNormal(wall, normal)) {
            return;
        }
        const float n = CommonFunc::GetDegree(normal);
        const float t = CommonFunc::GetDegree(throwDir);
        const float d = CommonFunc::GetDegreeAbs(t - n);
        // Less than 90 degrees from the face's normal means that the weapon already flies away
        // from the wall; mirroring it would send it back in.
        if (d > -90.0f && d < 90.0f) {
            return;
        }
        // Mirrors the heading about the normal: normal 0 and heading 150 give -330, which is 30.
        // Head-on, 180 gives -360, straight back.
        const float r = 2.0f * n - t - 180.0f;
        throwDir = CommonFunc::GetVectorFromDegree(r);
        transform().SetEulerAngles({0.0f, r, 0.0f});
        if (throwType == WeaponThrowType::throw_rigidbody) {
            // Only the direction turns: a lob keeps its speed across the floor and its rise or
            // fall.
            const float across = glm::length(Flat(currentSpeed));
            currentSpeed = {throwDir.x * across, currentSpeed.y, throwDir.z * across};
        }
        attackedList.clear();
        return;
    }
    // The weapon sticks. Its timer is left running, so it still vanishes or flies home when its
    // time is up.
    throwStart = false;
    for (const ObjectRef<Animation>& ref : animations_) {
        if (Animation* player = ref.Get()) {
            player->Stop();
        }
    }
    if (throwType == WeaponThrowType::throw_rigidbody && !throwFinish) {
        // A lob cannot hang on the wall: it drops to the floor where it is and
        // lies there, harmless, until its time is up.
        currentSpeed = {0.0f, std::min(currentSpeed.y, 0.0f), 0.0f};
        // Lets Update go on with the fall although throwStart is off.
        dropping_ = true;
    }
}

// Gives false when no face is found, and the caller then leaves the flight as it is. A box is
// worked out from its shape; other colliders are probed with sphere casts.
bool WeaponThrow::WallNormal(const Collider& wall, glm::vec3& normal) const {
    const glm::vec3 center = DamageCenter();
    if (const auto* box = dynamic_cast<const BoxCollider*>(&wall)) {
        normal = NearestFace(*box, center);
        return true;
    }
    const WeaponDamage* relay = weaponDamage.Get();
    const GameObject& body = relay != nullptr ? relay->gameObject() : gameObject();
    float radius = kDefaultProbeRadius;
    if (const auto* sphere = body.GetComponent<SphereCollider>()) {
        const glm::vec3 scale = body.transform().lossyScale();
        // Half the collider's size at its largest scale axis: radius 0.4 at scale 3 gives 0.6.
        radius = sphere->radius * std::max({scale.x, scale.y, scale.z}) * 0.5f;
    }
    const glm::vec3 flat = NormalizedOrZero(Flat(throwDir));
    const glm::vec3 dir = flat == glm::vec3(0.0f) ? throwDir : flat;
    // One frame of travel, the probe's diameter and a margin, so that the cast starts outside a
    // face the weapon has already entered. Speed 10, a frame of 0.02 and radius 0.2 give 0.2 + 0.4
    // + 0.5 = 1.1.
    const float back = moveSpeed * Time::deltaTime() + 2.0f * radius + 0.5f;
    const std::uint32_t walls = LayerMask::GetMask({"Wall"});
    RaycastHit hit;
    // From behind along the flight, only up to the weapon: the face it runs
    // into, and not a wall further on.
    if (Physics::SphereCast(center - dir * back, radius, dir, back + radius, walls, &hit)) {
        normal = hit.normal;
        return true;
    }
    // Nothing ahead: the weapon is leaving the wall by a face that looks
    // along the flight.
    if (Physics::SphereCast(center + dir * back, radius, -dir, back + radius, walls, &hit)) {
        normal = hit.normal;
        return true;
    }
    return false;
}

// Prefers the damaging sphere's own centre, which may sit off the object's origin.
glm::vec3 WeaponThrow::DamageCenter() const {
    const WeaponDamage* relay = weaponDamage.Get();
    const GameObject& body = relay != nullptr ? relay->gameObject() : gameObject();
    if (const auto* sphere = body.GetComponent<SphereCollider>()) {
        return body.transform().TransformPoint(sphere->center);
    }
    return body.transform().position();
}

glm::vec3 WeaponThrow::NearestFace(const BoxCollider& box, const glm::vec3& point) {
    // The face of the box nearest the weapon's centre, measured in world
    // units: the face it runs into when it comes at the wall, the one it
    // leaves by when it goes away from it.
    const Transform& t = box.transform();
    const glm::vec3 local = t.InverseTransformPoint(point) - box.center;
    const glm::vec3 half = box.size * 0.5f;
    const glm::vec3 scale = t.lossyScale();
    int axis = 0;
    float nearest = 0.0f;
    for (int i = 0; i < 3; ++i) {
        // The scale turns the box's own units into world units, so stretched walls compare
        // rightly. Half sizes 5, 1, 0.5 and a point at 1, 0, 0.6 with scale 1 give gaps 4, 1 and
        // -0.1: z wins. A negative gap means that the point is outside on that axis.
        const float gap = (half[i] - std::abs(local[i])) * std::abs(scale[i]);
        if (i == 0 || gap < nearest) {
            nearest = gap;
            axis = i;
        }
    }
    glm::vec3 face{0.0f};
    face[axis] = local[axis] < 0.0f ? -1.0f : 1.0f;
    return NormalizedOrZero(t.TransformDirection(face));
}

Routine WeaponThrow::SelfDestroy(float waitTime) {
    co_await WaitSeconds(waitTime);
    Vanish();
}

void WeaponThrow::Vanish() {
    throwStart = false;
    // Position and effect are read before pooling, which may change the object.
    const glm::vec3 at = transform().position();
    const GameObject* effectTemplate = destroyEffect.Get();
    ReturnToPool();
    if (effectTemplate == nullptr) {
        return;
    }
    // The template only names the effect's type; the effect played comes from the manager.
    const Effect* look = effectTemplate->GetComponent<Effect>();
    EffectManager* effects = EffectManager::Registered();
    if (look == nullptr || effects == nullptr) {
        return;
    }
    if (Effect* played = effects->GetEffect(look->GetEffectType())) {
        played->transform().SetPosition(at);
        played->StartPlay(true);
    }
}

// The thrower drops the weapon from its own records before it is given up. Without a pool the
// object is only switched off.
void WeaponThrow::ReturnToPool() {
    if (const FighterMatch* match = Match()) {
        if (PlayCharacter* thrower = match->GetPlayCharacter(playerIndex)) {
            thrower->RemoveThrowWeapon(gameObject());
        }
    }
    if (SceneObjectPool::IsInstance()) {
        SceneObjectPool::instance()->ReturnItem(gameObject());
    } else {
        gameObject().SetActive(false);
    }
}

Routine WeaponThrow::ReturnCharacter(float waitTime) {
    co_await WaitSeconds(waitTime);
    // From here Update no longer moves the weapon and it hurts nobody on the way home.
    throwStart = false;
    const FighterMatch* match = Match();
    const ObjectRef<PlayCharacter> thrower(match != nullptr ? match->GetPlayCharacter(playerIndex)
                                                            : nullptr);
    Cooldown flight;
    while (true) {
        // Looked up anew at each step, as the thrower can move or disappear between waits.
        const PlayCharacter* home = thrower.Get();
        if (home == nullptr) {
            // Nobody to fly back to: put away rather than left hanging in the
            // arena.
            ReturnToPool();
            co_return;
        }
        const glm::vec3 v = home->transform().position() - transform().position();
        const float away = glm::length(v);
        if (away < kReturnReach) {
            ReturnToPool();
            co_return;
        }
        const float elapsed = flight.Tick();
        // The step is capped at the remaining way: with 0.3 left, a step of 0.5 ends on the
        // thrower instead of overshooting.
        transform().SetPosition(transform().position() +
                                v / away * std::min(elapsed * speed, away));
        co_await WaitSeconds(kReturnStep);
    }
}

}  // namespace gemfall
