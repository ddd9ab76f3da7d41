/*
 * Carries a fighter's attack from the request to the thrown weapon and its damage. OnAttack turns
 * an input direction into attackTargetPoint, starts the attack clip through Attack and sets the
 * reload and safety timers. The clip then drives the rest: its throw event launches weapons at the
 * stored point, and its end event frees the fighter for the next attack. attackTargetPoint has two
 * meanings, a world point for a lob and an offset from the fighter for straight throws, so code
 * that writes or reads it must first know the projectile's kind.
 */
#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "ai/AICharacter.h"
#include "core/CommonFunc.h"
#include "core/SceneObjectPool.h"
#include "fighter/CharacterAnimType.h"
#include "fighter/FighterMatch.h"
#include "fighter/FighterMath.h"
#include "fighter/PlayCharacter.h"
#include "fighter/PlayCharacterAttribute.h"
#include "fighter/WeaponAbility.h"
#include "fighter/WeaponThrow.h"
#include "match/Effect.h"
#include "match/EffectManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"

namespace gemfall {

using fighter::Flat;
using fighter::NormalizedOrZero;

namespace {

// `point` moved toward `from` until it is at most `reach` away (heights
// ignored).
glm::vec3 PullIn(const glm::vec3& from, const glm::vec3& point, float reach) {
    // With a reach of 5, a point 6 across and 8 ahead is 10 away, so the offset is halved to 3 and
    // 4. The height of `point` is kept, and the zero check avoids dividing by zero when both
    // positions coincide.
    const glm::vec3 offset = Flat(point - from);
    const float away = glm::length(offset);
    if (away <= reach || away <= 0.0f) {
        return point;
    }
    const glm::vec3 pulled = from + offset * (reach / away);
    return {pulled.x, point.y, pulled.z};
}

void PlayHitEffect(const PlayCharacter& victim) {
    EffectManager* effects = EffectManager::Registered();
    if (effects == nullptr) {
        return;
    }
    if (Effect* hit = effects->GetEffect(EffectManager::EffectType::PlayerHit01)) {
        hit->transform().SetPosition(victim.transform().position());
        hit->StartPlay(true);
    }
}

}  // namespace

// This is the component on the template, not on a weapon in flight; callers use it to learn the
// kind of throw and whether there is anything to throw.
WeaponThrow* PlayCharacter::GetProjectile() const {
    const PlayCharacterAttribute* attribute = GetAttribute();
    const GameObject* projectile = attribute ? attribute->WeaponProjectile.Get() : nullptr;
    return projectile ? projectile->GetComponent<WeaponThrow>() : nullptr;
}

float PlayCharacter::GetThrowDistance() const {
    const PlayCharacterAttribute* attribute = GetAttribute();
    return attribute ? attribute->WeaponThrowDistance : 0.0f;
}

bool PlayCharacter::IsLob() const {
    const WeaponThrow* projectile = GetProjectile();
    // Without a projectile this is false, so aims are then stored as directions.
    return projectile != nullptr && projectile->GetThrowType() == WeaponThrowType::throw_rigidbody;
}

glm::vec3 PlayCharacter::AimAt(const glm::vec3& point) const {
    const glm::vec3 from = transform().position();
    const float reach = GetThrowDistance();
    if (IsLob()) {
        // For a fighter at (2, 0, 3) with reach 5 and a target at (2, 0, 13), a lob gets the point
        // (2, 0, 8), while a straight throw gets the offset (0, 0, 5).
        return PullIn(from, point, reach);
    }
    return NormalizedOrZero(Flat(point - from)) * reach;
}

void PlayCharacter::OnAttack(glm::vec3 dir) {
    // A request during the reload is dropped whole, so neither the aim nor attackTry changes.
    if (attackStartTime > 0.0f) {
        return;
    }
    const FighterMatch* playing = match();
    const bool sync = playing != nullptr && playing->AttackDirSyncsMoveDir();
    const glm::vec3 from = transform().position();
    const glm::vec3 facing = NormalizedOrZero(Flat(transform().forward()));
    const float reach = GetThrowDistance();

    if (!IsLocalPlayer()) {
        if (sync) {
            const float d =
                CommonFunc::GetDegreeAbs(CommonFunc::GetDegree(dir) - transform().eulerAngles().y);
            if (d > kSyncAimLimit) {
                return;
            }
            dir = facing;
        }
        attackTry = true;
        // The length of `dir` counts for a lob, which lands at that offset up to the reach;
        // straight kinds use only its direction.
        if (IsLob()) {
            attackTargetPoint = PullIn(from, from + dir, reach);
        } else {
            dir = NormalizedOrZero(dir);
            attackTargetPoint = dir * reach;
        }
    } else {
        if (sync) {
            // The facing has length 1, above kTapAimLength, so while attacks are tied to the
            // walking direction the input takes the aimed branch below rather than the tap branch.
            dir = facing;
        }
        attackTry = true;
        GameObject* guide = WeaponBoundaryGuide.Get();
        if (glm::length(dir) < kTapAimLength) {
            const PlayCharacter* target =
                playing != nullptr ? playing->GetNearestCharacter(*this, kTapAimRange) : nullptr;
            // A tap with nobody in range starts no clip and no reload, so the next request is not
            // held back.
            if (target == nullptr) {
                return;
            }
            const glm::vec3 to = target->transform().position();
            if (guide != nullptr) {
                guide->transform().SetPosition(PullIn(from, {to.x, 0.1f, to.z}, reach));
            }
            attackTargetPoint = AimAt(to);
            dir = NormalizedOrZero(Flat(to - from));
        } else {
            // The guide marks where the aim lands; the throw goes there.
            const glm::vec3 aimed = PullIn(from, from + Flat(dir), reach);
            if (guide != nullptr) {
                guide->transform().SetPosition({aimed.x, 0.1f, aimed.z});
                const glm::vec3 marked = guide->transform().position();
                // The marker lies at height 0.1 on the ground, so the fighter's own height is put
                // back before the point becomes an aim.
                attackTargetPoint = AimAt({marked.x, from.y, marked.z});
            } else {
                attackTargetPoint = AimAt(from + NormalizedOrZero(Flat(dir)) * reach);
            }
        }
    }

    // When the last clip is still running after its reload, only the aim has been updated: a throw
    // event still to come uses the new point, and the reload is not restarted.
    if (!attackNow) {
        Attack(from + dir);
        const float reloadPer = weaponAbility ? weaponAbility->reloadSpeedPer : 100.0f;
        const PlayCharacterAttribute* attribute = GetAttribute();
        const float term = attribute ? attribute->WeaponThrowTerm : 0.0f;
        // reloadSpeedPer is a percentage of speed, so a term of 1.5 seconds at 150 gives 1.0
        // second. Zero or less falls back to the plain term instead of dividing by it.
        attackWaitTime = reloadPer > 0.0f ? term * 100.0f / reloadPer : term;
        attackStartTime = attackWaitTime;
        attackStartTime2 = attackWaitTime + kAttackSafetyTime;
        if (IsLocalPlayer()) {
            if (GameObject* guide = WeaponBoundaryGuide.Get()) {
                guide->SetActive(false);
            }
        }
    }
}

void PlayCharacter::Attack(const glm::vec3& target) {
    if (!isReady) {
        return;
    }
    attackTry = true;
    // This guard also protects HeightLockTemp: a second pass during an attack would save the
    // forced lock as if it were the fighter's own setting.
    if (attackNow) {
        return;
    }
    attackNow = true;
    RotateToAttackTarget(target);
    currentState = CharacterState::attack;
    PlayClip(CharacterAnimType::attack);
    if (characterInfo) {
        HeightLockTemp = characterInfo->heightLock;
        characterInfo->heightLock = true;
    }
}

void PlayCharacter::AutoAttack() {
    if (currentState == CharacterState::die) {
        return;
    }
    FighterMatch* playing = match();
    if (playing == nullptr) {
        return;
    }
    // kAutoAttackReach is a factor, so an attackDistance of 10 searches 15 units.
    PlayCharacter* target = playing->GetNearestCharacter(*this, attackDistance * kAutoAttackReach);
    // Null is passed on too, so the match hears when no target is in range. The target is reported
    // while walking or reloading as well, though the attack itself needs a standing fighter with
    // its reload done.
    playing->SetAttackTarget(target);
    if (target != nullptr && currentMoveState == CharacterMoveState::stand &&
        attackStartTime <= 0.0f) {
        OnAttack(Flat(target->transform().position() - transform().position()));
    }
}

void PlayCharacter::UpdateAttackTime() {
    const float dt = Time::deltaTime();
    if (attackStartTime > 0.0f) {
        // Clamping at zero makes the last call to the pad report exactly 0. With 0.5 of 2 seconds
        // left it reports 0.25.
        attackStartTime = std::max(0.0f, attackStartTime - dt);
        if (IsLocalPlayer() && hud.RightPadState) {
            hud.RightPadState(attackWaitTime > 0.0f ? attackStartTime / attackWaitTime : 0.0f);
        }
    }
    // OnAnimEnd zeroes this timer, so it runs out only when the clip's end event did not arrive;
    // the fighter would otherwise stay in the attack and refuse new ones.
    if (IsLocalPlayer() && attackStartTime2 > 0.0f) {
        attackStartTime2 -= dt;
        if (attackStartTime2 <= 0.0f) {
            attackStartTime2 = 0.0f;
            attackNow = false;
            currentState = CharacterState::none;
        }
    }
}

void PlayCharacter::OnAnimEnd() {
    // The end of a clip in any other state is ignored, so a dead fighter is not put back to `none`
    // here.
    if (moveType != CharacterMoveType::characterController ||
        currentState != CharacterState::attack) {
        return;
    }
    attackNow = false;
    currentState = CharacterState::none;
    attackStartTime2 = 0.0f;
    PlayClip(currentMoveState == CharacterMoveState::move ? CharacterAnimType::move
                                                          : CharacterAnimType::stand);
    if (AICharacter* brain = AICharacterIns.Get()) {
        brain->OnAttackEnd();
    }
    if (characterInfo) {
        characterInfo->heightLock = HeightLockTemp;
    }
}

void PlayCharacter::OnAnimThrow() {
    if (GetProjectile() == nullptr) {
        return;
    }
    ThrowWeapon(0);
    // `throwDir` is a set of bits, so side and back throws can combine for up to four weapons from
    // one clip event.
    const int extra = weaponAbility ? weaponAbility->throwDir : 0;
    if ((extra & WeaponAbility::kThrowSide) != 0) {
        ThrowWeapon(1);
        ThrowWeapon(-1);
    }
    if ((extra & WeaponAbility::kThrowBack) != 0) {
        ThrowWeapon(2);
    }
}

void PlayCharacter::ThrowWeapon(int throwDir) {
    const PlayCharacterAttribute* attribute = GetAttribute();
    const GameObject* projectile = attribute ? attribute->WeaponProjectile.Get() : nullptr;
    const WeaponThrow* flight = projectile ? projectile->GetComponent<WeaponThrow>() : nullptr;
    GameObject* model = CharacterIns.Get();
    if (flight == nullptr || model == nullptr) {
        return;
    }
    if (!SceneObjectPool::IsInstance()) {
        Log::Warning("No object pool for the weapon of fighter ", playerIndex);
        return;
    }
    GameObject& weapon = SceneObjectPool::instance()->GetItem(*projectile);
    // The weapon is detached before it is scaled and placed, so it does not move along with a
    // parent.
    weapon.transform().SetParent(nullptr, false);
    const float size = weaponAbility ? weaponAbility->weaponSize : 100.0f;
    // A weaponSize of 150 scales by 1.5, while 100 or less keeps the template's size. Scaling
    // starts from the template each time, so growth does not add up when a pooled weapon is
    // reused.
    const float grow = size > 100.0f ? size / 100.0f : 1.0f;
    weapon.transform().SetLocalScale(projectile->transform().localScale() * grow);
    weapon.transform().SetPosition(model->transform().position() +
                                   glm::vec3(0.0f, attribute->WeaponThrowHeight, 0.0f));

    float d = damage + damageAdd;
    float angle = 0.0f;
    const float sidePer = weaponAbility ? weaponAbility->sideDamage : 0.0f;
    const float backPer = weaponAbility ? weaponAbility->backDamage : 0.0f;
    switch (throwDir) {
        case 1:
            angle = 90.0f;
            // The side share is a percentage: 40 damage at a sideDamage of 50 throws for 20.
            d = d * sidePer / 100.0f;
            break;
        case -1:
            angle = -90.0f;
            d = d * sidePer / 100.0f;
            break;
        case 2:
            angle = 180.0f;
            d = d * backPer / 100.0f;
            break;
        default:
            break;
    }
    // A direction turns about the world's vertical; a lob's point about the
    // thrower, so a side lob lands beside it and not across the arena.
    const bool lob = flight->GetThrowType() == WeaponThrowType::throw_rigidbody;
    const glm::vec3 pivot = lob ? transform().position() : glm::vec3(0.0f);
    // For a straight aim of (0, 0, 5), 90 degrees gives (5, 0, 0), to the right. A lob from (2, 0,
    // 3) toward (2, 0, 8) has the same arm and lands at (7, 0, 3).
    const glm::vec3 arm = attackTargetPoint - pivot;
    const float radians = glm::radians(angle);
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    // Clockwise seen from above, as yaws grow.
    const glm::vec3 aim = pivot + glm::vec3(arm.x * c + arm.z * s, arm.y, arm.z * c - arm.x * s);

    WeaponThrow* thrown = weapon.GetComponent<WeaponThrow>();
    thrown->Throw(this, playerIndex, aim, weaponAbility, d);
    // Only lobs enter the list; for other kinds RemoveThrowWeapon finds nothing to erase.
    if (lob) {
        throwWeaponList.emplace_back(&weapon);
    }
}

void PlayCharacter::RemoveThrowWeapon(GameObject& weapon) {
    std::erase(throwWeaponList, ObjectRef<GameObject>(&weapon));
}

// Here this fighter is the attacker, whereas in OnHitWeapon it is the victim. The hit effect plays
// whatever Attacked returns, and a model without an attribute counts as using the damage motion.
void PlayCharacter::AttackEnemy(PlayCharacter& enemy) {
    PlayHitEffect(enemy);
    const PlayCharacterAttribute* attribute = GetAttribute();
    const bool motion = attribute == nullptr || attribute->UseDamageMotion;
    enemy.Attacked(playerIndex, currentDamage + damageAdd, false, motion, true);
}

int PlayCharacter::OnHitWeapon(int enemyIndex, float damageTaken, bool critical) {
    const int result = Attacked(enemyIndex, damageTaken, critical, true, true);
    // A hit without effect, such as one on a fighter under spawn protection, returns 0 and shows
    // no hit effect.
    if (result > 0) {
        PlayHitEffect(*this);
    }
    return result;
}

void PlayCharacter::OnTriggerEnter(Collider& other) {
    if (!IsLocalPlayer()) {
        return;
    }
    FighterMatch* playing = match();
    if (playing == nullptr) {
        return;
    }
    const GameObject& object = other.gameObject();
    // Each town trigger is told apart by its tag alone, and the match decides what entering it
    // does.
    if (object.CompareTag("TownHealer")) {
        playing->CheckHealer();
    } else if (object.CompareTag("TownAbility")) {
        playing->CheckAbility();
    } else if (object.CompareTag("TownGate")) {
        playing->EnterNextStep();
    }
}

}  // namespace gemfall
