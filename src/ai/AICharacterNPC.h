#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ai/AICharacter.h"
#include "ai/AIRecords.h"

namespace gemfall {

// A monster's brain: it watches only the nearest fighter that is not a
// monster, scores its decisions by distance bands and its own HP, and looks
// farther once an enemy has come close. Pausing the match does not pause it.
class AICharacterNPC final : public AICharacter {
public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<AICharacterNPC>(*this);
    }

    // Enemies are looked for no farther than this.
    static constexpr float kSearchRange = 1000.0f;

    void InitInfo(PlayCharacter& my) override;
    void SetEnable(bool flag) override;
    void OnAttackEnd() override;
    void OnAttackCancel() override { OnAttackEnd(); }
    std::string GetDebugInfo() const override;

    // One decision.
    void CheckAIAction();

    // One row per decision, in AIActionType order.
    std::vector<AIAction> actionList;
    float AttackRange = 4.0f;
    float TargetRange = 8.0f;
    // Share of maximum HP at or below which the low-HP scores apply.
    float RunAwayHP = 0.3f;
    // How much TargetRange grows once an enemy has come within it.
    float TargetRangeWarning = 4.0f;

    std::string lastState;
    int standScore = 0;
    int moveScore = 0;
    int attackScore = 0;
    int runawayScore = 0;
    // TargetRange is widened now.
    bool changeRangeWarning = false;
    bool attackNow = false;
    ObjectRef<PlayCharacter> enemy;

protected:
    void Decide() override { CheckAIAction(); }

private:
    void Carry(AIActionRunType type, ObjectRef<GameObject> move, PlayCharacter* attack);
};

}  // namespace gemfall
