#pragma once

#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace gemfall {

class FighterFactory;
class GameObject;
class PlayCharacter;
class StageInfo;

// The fight of the arena showcase: the player's fighter and bots of every
// fighter model and the stage's monsters, made as the match makes them,
// driven by ShowcaseFighterDriver; the dead come back after a moment, so the
// fight goes on for as long as the showcase runs. The match keeps its lists,
// items and footprints; the showcase handles the deaths, and drops healing
// items where fighters die as the match would.
class ArenaShowcase final : public Component {
public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<ArenaShowcase>(*this);
    }

    // Bots beside the player; their fighter numbers follow the player's
    // number 1 round the eight models.
    int botCount = 7;
    // Monster models, one monster each, on the stage's monster points.
    std::vector<int> monsterNos{101, 102, 103};
    // Seconds from showing the fighters to letting them play, and from a
    // death to the respawn.
    float readyDelay = 2.0f;
    float respawnDelay = 2.0f;
    // Seconds the battle area stays at its smallest before it opens to its
    // full size again: a match would be over by then, the showcase goes on.
    float battleAreaRest = 10.0f;

    // Brings the fighters onto the loaded stage; StageShowcase calls it once
    // the stage is in and its clock runs.
    void Begin(StageInfo& stage);
    // Stops every fighter and forgets the pending respawns: the fight is over.
    void EndFight();

    const std::vector<ObjectRef<PlayCharacter>>& GetFighters() const { return fighters_; }
    int GetDeathCount() const { return deathCount_; }
    int GetRespawnCount() const { return respawnCount_; }

protected:
    void Update() override;

private:
    struct Respawn {
        ObjectRef<PlayCharacter> fighter;
        double at = 0.0;
    };

    void SetUpMatch();
    void ReopenBattleArea(StageInfo& stage, double now);
    PlayCharacter& MakeFighter(int playerIndex, int characterNo, const glm::vec3& at,
                               StageInfo& stage);
    PlayCharacter& MakeMonster(int playerIndex, int characterNo, const glm::vec3& at,
                               StageInfo& stage);
    // Shows a fighter just made and puts it in the match's lists.
    void Bring(PlayCharacter& fighter);
    void OnDie(PlayCharacter& fighter);
    void DropHealItem(const glm::vec3& at);

    // The fighter for a player index: the match's own for the player, else a
    // new one under the match's bot container.
    GameObject& MakeObject(int playerIndex, int characterNo);

    // Keeps the fighter builder, which outlives the fighters it made.
    ObjectRef<FighterFactory> factory_;
    ObjectRef<StageInfo> stage_;
    std::vector<ObjectRef<PlayCharacter>> fighters_;
    std::vector<Respawn> respawns_;
    double readyAt_ = -1.0;
    // When the battle area reached its smallest size; negative before.
    double smallestSince_ = -1.0;
    int deathCount_ = 0;
    int respawnCount_ = 0;
};

}  // namespace gemfall
