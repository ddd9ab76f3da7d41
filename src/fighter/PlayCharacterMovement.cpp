/*
 * Chooses a fighter's walking direction, then moves and turns it. OnMove takes a direction as
 * given, while OnMoveTarget takes a point and bends the way to it around walls and back into the
 * battle area; both store moveDir and, in the none state, aim frontRotate. UpdateMove moves the
 * capsule, leaves footprints and eases the rotation toward frontRotate. currentMoveState is
 * tracked during other states as well, but the walking and standing clips start only in the none
 * state.
 */
#include "fighter/PlayCharacter.h"

#include <glm/geometric.hpp>

#include "core/CommonFunc.h"
#include "fighter/CharacterAnimation.h"
#include "fighter/FighterMatch.h"
#include "fighter/FighterMath.h"
#include "match/FootPrint.h"
#include "match/StageInfo.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"

namespace gemfall {

using fighter::Flat;
using fighter::NormalizedOrZero;

// After every fighter's update, so a fighter pushed up this frame lands back
// before it is drawn.
void PlayCharacter::LateUpdate() {
    HeightClamp();
    if (isReady) {
        SetHPUI(HPPercent());
    }
}

// Acts only above the starting height initPos.y. A rise is tolerated up to kFreeClimbHeight,
// compared with the world height, unless HeightLock() holds; otherwise the fighter is set straight
// back to initPos.y.
void PlayCharacter::HeightClamp() {
    glm::vec3 position = transform().position();
    if (position.y <= initPos.y) {
        return;
    }
    if (HeightLock() || position.y > kFreeClimbHeight) {
        position.y = initPos.y;
        transform().SetPosition(position);
    }
}

void PlayCharacter::UpdateMove(const glm::vec3& dir) {
    const float dt = Time::deltaTime();
    if (CharacterController* capsule = controller.Get();
        capsule != nullptr && capsule->isActiveAndEnabled()) {
        capsule->Move(dir * dt * currentSpeed);
    }

    moveFootTime += dt;
    if (moveFootTime > kFootPrintTime) {
        if (FighterMatch* playing = match()) {
            if (FootPrint* print = playing->GetFootPrint()) {
                print->transform().SetPosition(transform().position());
                print->StartActive();
            }
        }
        // Restarts even when no footprint could be had, so the next try waits a full interval.
        moveFootTime = 0.0f;
    }

    const glm::vec3 euler = transform().eulerAngles();
    const float a = CommonFunc::GetDegreeAbs(euler.y);
    const float d = CommonFunc::GetDegreeAbs(frontRotate.y - euler.y);
    // Turning is handled last, so this return for an aligned fighter skips neither movement nor
    // footprints.
    if (d == 0.0f) {
        return;
    }
    // Written as the present yaw plus the difference, so both ends of the interpolation below are
    // on one scale.
    frontRotate.y = a + d;
    // A faster fighter turns faster: with speed 5 and addSpeed 1 the share of the turn per call is
    // 0.2 + 0.04 = 0.24. The check on speed avoids dividing by zero.
    const float t = 0.2f + (speed > 0.0f ? 0.2f * addSpeed / speed : 0.0f);
    const glm::vec3 from{CommonFunc::GetDegreeAbs(euler.x), a, CommonFunc::GetDegreeAbs(euler.z)};
    transform().SetEulerAngles(from + (frontRotate - from) * t);
}

void PlayCharacter::OnMove(glm::vec3 dir) {
    GameObject* model = CharacterIns.Get();
    if (!isReady || !gameObject().activeInHierarchy() || model == nullptr ||
        !model->activeInHierarchy()) {
        return;
    }
    dir = NormalizedOrZero(Flat(dir));
    if (dir == glm::vec3(0.0f)) {
        return;
    }
    // moveDir follows the input in any state, while the facing below is left alone during an
    // attack.
    moveDir = dir;
    if (currentState == CharacterState::none) {
        frontRotate.y = CommonFunc::GetDegree(dir);
    }
    // Already walking, so the new direction is enough and the clip is not started again.
    if (currentMoveState == CharacterMoveState::move) {
        return;
    }
    moveFootTime = 0.0f;
    currentMoveState = CharacterMoveState::move;
    if (currentState == CharacterState::none) {
        Move();
    }
}

void PlayCharacter::OnMoveTarget(const glm::vec3& targetPos, bool isAttackTarget) {
    if (!isReady) {
        return;
    }
    if (GameObject* marker = moveTarget.Get()) {
        marker->transform().SetPosition(targetPos);
    }
    glm::vec3 dir = NormalizedOrZero(Flat(targetPos - transform().position()));
    if (dir == glm::vec3(0.0f)) {
        return;
    }
    const float probe = isAttackTarget ? 5.0f : 2.0f;
    dir = CheckFloor(dir, probe);
    // CheckBattleArea returns its argument untouched when there is nothing to correct, so the
    // exact comparison below tells whether it stepped in.
    const glm::vec3 inward = CheckBattleArea(dir);
    // The way back to the centre is probed for walls too: straight at it, a
    // fighter behind a pillar would stay pinned outside the area.
    dir = inward == dir ? dir : CheckFloor(inward, probe);
    moveDir = dir;
    if (currentState == CharacterState::none) {
        frontRotate.y = CommonFunc::GetDegree(dir);
    }
    if (currentMoveState != CharacterMoveState::move) {
        currentMoveState = CharacterMoveState::move;
        if (currentState == CharacterState::none) {
            Move();
        }
    }
}

glm::vec3 PlayCharacter::CheckFloor(const glm::vec3& dir, float distance) const {
    const std::uint32_t walls = LayerMask::GetMask({"Wall"});
    const glm::vec3 origin = transform().position();
    if (!Physics::Raycast(origin, dir, distance, walls)) {
        return dir;
    }
    // Nearest turn first: +60, -60, +120, -120, then back the way it came.
    const float base = CommonFunc::GetDegree(dir);
    // With the blocked way at 90 degrees, the tries are 150, 30, 210 and -30.
    for (int i = 1; i <= 2; ++i) {
        const glm::vec3 left =
            CommonFunc::GetVectorFromDegree(base + 60.0f * static_cast<float>(i));
        if (!Physics::Raycast(origin, left, distance, walls)) {
            return left;
        }
        const glm::vec3 right =
            CommonFunc::GetVectorFromDegree(base - 60.0f * static_cast<float>(i));
        if (!Physics::Raycast(origin, right, distance, walls)) {
            return right;
        }
    }
    // The way back is returned without a probe of its own.
    return -dir;
}

glm::vec3 PlayCharacter::CheckBattleArea(const glm::vec3& dir) const {
    const StageInfo* arena = stage.Get();
    const glm::vec3 position = transform().position();
    if (arena == nullptr || arena->CheckBattleAreaIn(position, kBattleAreaMargin)) {
        return dir;
    }
    const glm::vec3 toCentre = NormalizedOrZero(Flat(arena->GetBattleAreaCenterPos() - position));
    // At the centre itself there is no inward direction, so the requested one is kept.
    return toCentre == glm::vec3(0.0f) ? dir : toCentre;
}

void PlayCharacter::OnStand() {
    if (!isReady) {
        return;
    }
    // Cleared in any state, which makes GetMoveDir predict the fighter's present position.
    moveDir = glm::vec3(0.0f);
    if (currentMoveState == CharacterMoveState::move) {
        currentMoveState = CharacterMoveState::stand;
        if (currentState == CharacterState::none) {
            Stand();
        }
    }
}

void PlayCharacter::PlayClip(CharacterAnimType type) {
    if (CharacterAnimation* animation = GetCharacterAnimation()) {
        animation->Play(type, 1.0f);
    }
}

void PlayCharacter::Stand() {
    PlayClip(CharacterAnimType::stand);
    // Takes the present yaw as the goal, dropping a turn that UpdateMove had not finished.
    frontRotate.y = CommonFunc::GetDegreeAbs(transform().eulerAngles().y);
}

void PlayCharacter::Move() {
    PlayClip(CharacterAnimType::move);
}

void PlayCharacter::RotateToAttackTarget(const glm::vec3& target) {
    const glm::vec3 toTarget = Flat(target - transform().position());
    if (glm::length(toTarget) > 1e-6f) {
        frontRotate.y = CommonFunc::GetDegree(toTarget);
    }
    // Turns in one step, unlike UpdateMove. A target straight above or below gives no heading, so
    // the last one is used.
    transform().SetEulerAngles(frontRotate);
}

glm::vec3 PlayCharacter::GetMoveDir(float time) const {
    const glm::vec3 position = transform().position();
    // Three times in ten the fighter is taken to stop where it is.
    if (Random::Range(0, 10) < 3) {
        return position;
    }
    // Assumes a straight walk at the present speed: a time of 2 at speed 4 gives a point 8 units
    // ahead.
    return position + NormalizedOrZero(moveDir) * time * currentSpeed;
}

}  // namespace gemfall
