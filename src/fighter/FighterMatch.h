#pragma once

#include <cstddef>
#include <glm/vec3.hpp>
#include <memory>
#include <span>
#include <vector>

#include "match/LiveFighterIndex.h"
#include "platform/core/ObjectRef.h"

namespace gemfall {

class DropItem;
class FighterBars;
class FootPrint;
class GameObject;
struct Material;
class PlayCharacter;

// The match as the fighters and their brains see it: the few services they
// use, set on each fighter when the step builds it (PlayCharacter::SetMatch).
// Every answer has a neutral default, so a test gives a brain the fake it
// needs and nothing more.
class FighterMatch {
public:
    virtual ~FighterMatch() = default;

    // The fight stands still around a rewarded advertisement.
    virtual bool IsGamePauseShowAds() const { return false; }
    // The first stage is played with the player's damage reduced.
    virtual bool IsBeginnerMode() const { return false; }
    // The fight is on (not getting ready, not over).
    virtual bool IsPlaying() const { return false; }
    virtual bool IsGameEndReady() const { return false; }
    virtual bool IsGameEndAlmost() const { return false; }

    // The fighter with `index` among all of the match's, or none.
    virtual PlayCharacter* GetPlayCharacter(int index) const {
        (void)index;
        return nullptr;
    }
    virtual PlayCharacter* GetMyCharacter() const { return nullptr; }
    // The fighters in the running.
    virtual const std::vector<ObjectRef<GameObject>>& GetCharacterListLive() const {
        static const std::vector<ObjectRef<GameObject>> none;
        return none;
    }
    // The fighters of GetCharacterListLive, in its order, and those of them
    // that may stand within `range` of `from` on the ground (every one that
    // does, and a few beyond: the caller measures). Every search of the live
    // fighters goes through these, so a frame's searches share one index.
    // An answer is valid until the next one.
    std::span<PlayCharacter* const> GetLiveFighters() const {
        return liveIndex_.All(GetCharacterListLive());
    }
    std::span<PlayCharacter* const> GetLiveFightersNear(const glm::vec3& from, float range) const {
        return liveIndex_.Near(GetCharacterListLive(), from, range);
    }
    // Fighters the step can hold at once, refills and monsters included.
    virtual std::size_t FighterCapacity() const { return 0; }
    // The nearest detectable live fighter other than `me` within `range`.
    virtual PlayCharacter* GetNearestCharacter(const PlayCharacter& me, float range) const {
        (void)me;
        (void)range;
        return nullptr;
    }
    // The same among the player and the bots only.
    virtual PlayCharacter* GetNearestCharacterOnly(const PlayCharacter& me, float range) const {
        (void)me;
        (void)range;
        return nullptr;
    }
    // The nearest detectable player or bot other than `me` carrying gems.
    virtual PlayCharacter* GetMaxGemCharacter(const PlayCharacter& me) const {
        (void)me;
        return nullptr;
    }
    virtual DropItem* GetNearestGem(const glm::vec3& from, float range) const {
        (void)from;
        (void)range;
        return nullptr;
    }

    // The player's throws go where the stick points.
    virtual bool AttackDirSyncsMoveDir() const { return false; }
    // Shows the marker under `enemy`, or hides it.
    virtual void SetAttackTarget(const PlayCharacter* enemy) { (void)enemy; }
    // A fighter died, killed by fighter `enemy` (-1: nobody).
    virtual void Die(PlayCharacter& fighter, int enemy) {
        (void)fighter;
        (void)enemy;
    }
    // A fighter came back: it is in the running again.
    virtual void Respawned(PlayCharacter& fighter) { (void)fighter; }
    // Forgets a healing item that was taken or given back.
    virtual void RemoveHPItem(GameObject& item) { (void)item; }
    // A gem taken at `from`: its look flies into the collector.
    virtual void FlyGem(const glm::vec3& from, PlayCharacter& collector) {
        (void)from;
        (void)collector;
    }
    // A footprint lent from the match's pool.
    virtual FootPrint* GetFootPrint() { return nullptr; }
    // The look of a fighter under spawn protection.
    virtual std::shared_ptr<Material> ImmortalMaterial() const { return nullptr; }
    // The town: the healer, the ability stand and the gate the player walked to.
    virtual void CheckHealer() {}
    virtual void CheckAbility() {}
    virtual void EnterNextStep() {}

    // The HUD that lends the bars over the fighters, when there is one.
    virtual FighterBars* Bars() const { return nullptr; }

private:
    LiveFighterIndex liveIndex_;
};

}  // namespace gemfall
