/*
 * Steers a fighter by a current plan. Each frame Update checks that the fighter can act, lets go
 * of a finished attack, counts down to the next choice and turns the plan into movement and attack
 * calls on the fighter. Think makes the choice and stores the opponent, gem or point that goes
 * with it; Update also calls it early when that goal is gone or reached.
 */
#include "devtools/ShowcaseFighterDriver.h"

#include <glm/geometric.hpp>

#include "fighter/PlayCharacter.h"
#include "match/DropItem.h"
#include "match/GamePlayManager.h"
#include "match/StageInfo.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace gemfall {

namespace {

// A wanderer this close to its point has arrived.
constexpr float kArrived = 1.5f;

// Height is ignored, so slopes and raised objects do not change who counts as near.
float FlatDistance(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec3(a.x - b.x, 0.0f, a.z - b.z));
}

// Asked when a gem is chosen and again on every frame of the walk, since its state can change on
// the way.
bool IsLying(const DropItem& gem) {
    return gem.gameObject().activeInHierarchy() && gem.isActive && !gem.accuireReserve;
}

}  // namespace

void ShowcaseFighterDriver::Start() {
    fighter_ = gameObject().GetComponent<PlayCharacter>();
    // Not every fighter chooses in the same frame.
    thinkLeft_ = Random::Range(0.0f, thinkInterval);
}

void ShowcaseFighterDriver::Update() {
    PlayCharacter* self = fighter_.Get();
    // While this holds, the countdown stands still too, so the plan resumes where it was.
    if (self == nullptr || !self->isReady ||
        self->GetCurrentState() == PlayCharacter::CharacterState::die) {
        return;
    }
    const StageInfo* stage = self->stage.Get();
    if (stage == nullptr) {
        return;
    }
    // Like a brain, it lets go of the attack once the throw is over.
    if (wasAttacking_ && !self->attackNow) {
        self->OnAttackStop();
    }
    // Stored after the check above, so the stop goes out once, in the first frame where attackNow
    // has dropped back to false.
    wasAttacking_ = self->attackNow;
    thinkLeft_ -= Time::deltaTime();
    if (thinkLeft_ <= 0.0f) {
        Think(*self, *stage);
    }
    switch (plan_) {
        case Plan::stand:
            self->OnStand();
            // A fighter standing still still throws at whoever comes in reach.
            if (PlayCharacter* near = NearestOpponent(*self, self->GetThrowDistance())) {
                Throw(*self, *near);
            }
            break;
        case Plan::gem: {
            const DropItem* gem = gem_.Get();
            if (gem == nullptr || !IsLying(*gem)) {
                // The goal is gone, so choose again now instead of waiting for the countdown; the
                // new plan is first carried out in the next frame.
                Think(*self, *stage);
                break;
            }
            self->OnMoveTarget(gem->transform().position(), false);
            break;
        }
        case Plan::hunt: {
            PlayCharacter* target = target_.Get();
            if (target == nullptr || !IsOpponent(*self, *target)) {
                Think(*self, *stage);
                break;
            }
            Hunt(*self, *target);
            break;
        }
        case Plan::wander:
            if (FlatDistance(self->transform().position(), wanderPoint_) < kArrived) {
                Think(*self, *stage);
                break;
            }
            self->OnMoveTarget(wanderPoint_, false);
            break;
    }
}

void ShowcaseFighterDriver::Think(PlayCharacter& self, const StageInfo& stage) {
    // With the default interval of 0.5 this gives 0.335 to 0.665 seconds. A choice to stand
    // replaces it with a longer pause below.
    thinkLeft_ = thinkInterval * Random::Range(0.67f, 1.33f);
    if (Random::value() < standChance) {
        plan_ = Plan::stand;
        thinkLeft_ = Random::Range(0.5f, 1.5f);
        return;
    }
    const glm::vec3 position = self.transform().position();
    PlayCharacter* opponent = NearestOpponent(self, chaseRange);
    // Monsters take no gems.
    DropItem* gem =
        self.GetTeamSide() == PlayerID::npc ? nullptr : stage.GetNearestGem(position, gemRange);
    if (gem != nullptr && !IsLying(*gem)) {
        gem = nullptr;
    }
    const bool inReach = opponent != nullptr && FlatDistance(opponent->transform().position(),
                                                             position) <= self.GetThrowDistance();
    // An opponent within throwing reach beats a gem. One farther off is hunted if no gem lies
    // near, and otherwise in 40% of choices; that draw is made only when both are at hand.
    if (opponent != nullptr && (inReach || gem == nullptr || Random::value() < 0.4f)) {
        plan_ = Plan::hunt;
        target_ = opponent;
        return;
    }
    if (gem != nullptr) {
        plan_ = Plan::gem;
        gem_ = gem;
        return;
    }
    plan_ = Plan::wander;
    wanderPoint_ = WanderPoint(stage);
}

void ShowcaseFighterDriver::Hunt(PlayCharacter& self, PlayCharacter& target) {
    const glm::vec3 at = target.transform().position();
    // Walking stops well before the edge of the reach: with a reach of 10 and closeShare 0.6 the
    // fighter closes in to 6, but Throw below already works from 10, so it can throw while still
    // walking.
    if (FlatDistance(at, self.transform().position()) > self.GetThrowDistance() * closeShare) {
        self.OnMoveTarget(at, true);
    } else {
        self.OnStand();
    }
    Throw(self, target);
}

void ShowcaseFighterDriver::Throw(PlayCharacter& self, const PlayCharacter& target) {
    const glm::vec3 position = self.transform().position();
    const glm::vec3 at = target.transform().position();
    // Asking again while the last throw reloads would only be ignored.
    if (self.attackNow || self.attackStartTime > 0.0f ||
        FlatDistance(at, position) > self.GetThrowDistance()) {
        return;
    }
    // The direction is flat and not normalised: its length is the distance to the target.
    self.OnAttack(glm::vec3(at.x - position.x, 0.0f, at.z - position.z));
}

bool ShowcaseFighterDriver::IsOpponent(const PlayCharacter& self,
                                       const PlayCharacter& other) const {
    // Update repeats this test on the kept target, so one that dies or becomes immortal or
    // undetectable is dropped in the next frame that hunts it.
    if (&other == &self || !other.isReady || other.Immortal() ||
        other.GetCurrentState() == PlayCharacter::CharacterState::die || !other.IsDetectable()) {
        return false;
    }
    // Monsters leave each other alone; everybody else fights everybody.
    return !(self.GetTeamSide() == PlayerID::npc && other.GetTeamSide() == PlayerID::npc);
}

PlayCharacter* ShowcaseFighterDriver::NearestOpponent(const PlayCharacter& self,
                                                      float maxDistance) const {
    const GamePlayManager* match = GamePlayManager::Registered();
    if (match == nullptr) {
        return nullptr;
    }
    const glm::vec3 position = self.transform().position();
    PlayCharacter* nearest = nullptr;
    // Starting from the limit makes range check and search one comparison. A fighter exactly at
    // the limit counts, and of two equally near the later in the list wins.
    float best = maxDistance;
    for (const ObjectRef<GameObject>& entry : match->GetCharacterListLive()) {
        const GameObject* object = entry.Get();
        PlayCharacter* other = object ? object->GetComponent<PlayCharacter>() : nullptr;
        if (other == nullptr || !IsOpponent(self, *other)) {
            continue;
        }
        const float distance = FlatDistance(other->transform().position(), position);
        if (distance <= best) {
            best = distance;
            nearest = other;
        }
    }
    return nearest;
}

glm::vec3 ShowcaseFighterDriver::WanderPoint(const StageInfo& stage) const {
    const auto& points = stage.spawnzonePlayerList;
    if (!points.empty()) {
        const int pick = Random::Range(0, static_cast<int>(points.size()));
        if (const GameObject* point = points[static_cast<std::size_t>(pick)].Get()) {
            return point->transform().position();
        }
    }
    // Reached when the stage has no spawn points or the drawn entry refers to no object.
    return stage.GetBattleAreaCenterPos();
}

}  // namespace gemfall
