#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ai/AICharacter.h"
#include "ai/AIRecords.h"

namespace gemfall {

class DropItem;

// The brain of a bot that plays like a person: it sorts the other fighters
// into distance bands, sizes each up as prey, rival or threat, picks whom to
// go for and whom to attack, and scores its decisions from its tables.
class AICharacterPlayer final : public AICharacter {
public:
    // Another fighter as the bot sees it.
    struct EnemyCollectInfo {
        ObjectRef<PlayCharacter> target;
        // Horizontal.
        float distance = 0.0f;
        // Strength balance: above TargetJudgeMax prey, below TargetJudgeMin a
        // threat.
        float point = 0.0f;
        AITargetStateType targetState = AITargetStateType::Warning;
    };
    struct SelectTargetInfo {
        // A fighter's object or a gem's.
        ObjectRef<GameObject> moveTarget;
        ObjectRef<PlayCharacter> attackTarget;
        AITargetStateType targetState = AITargetStateType::Warning;
    };

    // Near the end of a match the bots search the whole stage for gems.
    static constexpr float kWholeStage = 100000.0f;
    // The bot looks for someone to attack this far beyond its throw.
    static constexpr float kAttackReach = 1.5f;

    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<AICharacterPlayer>(*this);
    }

    void InitInfo(PlayCharacter& my) override;
    void SetEnable(bool flag) override;
    void SetPause(bool flag) override { enable = !flag; }
    void OnAttackEnd() override;
    void OnAttackCancel() override { OnAttackEnd(); }
    std::string GetDebugInfo() const override;

    // One decision.
    void CheckAIAction();
    void CollectEnemyInfo();
    const SelectTargetInfo& GetFindTarget();
    DropItem* FindGem(float distance) const;
    PlayCharacter* GetAttackTarget() const;
    // Whether the running action goes for `fighter`: an attack on it, or a
    // walk toward where it will be.
    bool IsGoingFor(const PlayCharacter& fighter) const override;

    // One row per decision, in AIActionType order.
    std::vector<AIActionPlayer> actionList;
    // One row per AITargetStateType, in order.
    std::vector<AITargetAction> targetState;
    float TargetJudgeMin = -2.0f;
    float TargetJudgeMax = 2.0f;
    // Share of maximum HP at or below which the bot is weak.
    float RunAwayHP = 0.3f;
    // Bots at most that go for the player's fighter at a time; while that
    // many others do, this bot leaves the player out of its reckoning
    // (0: no limit). Set on the brains of the first stages, so that a new
    // player is not hunted by the whole field at once.
    int PlayerHuntersMax = 0;
    // Once the battle area has shrunk to this radius the bot goes for
    // everyone, threats and rivals alike, so that the step ends while the
    // area still closes in (0: only when it is at its smallest).
    float CloseInAreaSize = 0.0f;

    bool attackNow = false;
    std::vector<EnemyCollectInfo> enemyListStrikeArea;
    std::vector<EnemyCollectInfo> enemyListAlertArea;
    std::vector<EnemyCollectInfo> enemyListSurroundingArea;
    SelectTargetInfo targetInfo;
    int lastTargetNo = 0;
    std::string lastState;
    int standScore = 0;
    int moveScore = 0;
    int attackScore = 0;
    int runawayScore = 0;

protected:
    void Decide() override { CheckAIAction(); }

private:
    // The gem within `distance` when there is one, else the fighter's object.
    ObjectRef<GameObject> GemOr(const EnemyCollectInfo& enemy) const;
    void RunMove(ObjectRef<GameObject> move, PlayCharacter* attack);
    void RunStand();
    // The player's fighter when PlayerHuntersMax others go for it already.
    PlayCharacter* PlayerHuntedEnough() const;

    // Left out of this decision: the player's fighter, hunted by enough
    // others (none: nobody is left out).
    ObjectRef<PlayCharacter> leftOut_;
};

}  // namespace gemfall
