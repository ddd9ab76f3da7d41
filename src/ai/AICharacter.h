#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ai/AIActionBase.h"
#include "ai/AIRecords.h"
#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"
#include "platform/core/Routine.h"

namespace gemfall {

class PlayCharacter;

// A fighter's brain, on a child object of the fighter. At random intervals it
// scores its decisions, picks one and runs the matching action; between
// decisions it hands the running action every frame.
class AICharacter : public Component {
public:
    // A pick leading the runner-up by less than this is a coin toss between
    // the two.
    static constexpr int kCloseScore = 6;
    // A fighter this close to the battle area's edge does not stand.
    static constexpr float kAreaMargin = 4.0f;
    // The decision routine's step.
    static constexpr float kStepTime = 1.0f / 60.0f;

    AICharacter() = default;
    // A copy is a new brain: the editor values, no fighter, no actions.
    AICharacter(const AICharacter& other);
    AICharacter& operator=(const AICharacter&) = delete;

    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<AICharacter>(*this);
    }

    virtual void InitInfo(PlayCharacter& my);
    virtual void SetEnable(bool flag) { (void)flag; }
    virtual void SetPause(bool flag) { (void)flag; }
    virtual void OnAttackEnd() {}
    virtual void OnAttackCancel() {}
    virtual std::string GetDebugInfo() const { return {}; }
    // Whether the brain is after `fighter` right now; a bot's brain tells,
    // a monster's never is.
    virtual bool IsGoingFor(const PlayCharacter& fighter) const {
        (void)fighter;
        return false;
    }

    // Ranks `actionScore` into `selectActionScore` and picks: the best, or
    // best and second at even odds when the lead is under kCloseScore; a
    // `Stand` pick becomes the second place when `insideArea` is false.
    AIActionType SelectAction(bool insideArea);
    // The registered action of `type`, or null.
    AIActionBase* GetAction(AIActionRunType type) const;
    // The fighter stands inside the battle area with kAreaMargin to spare.
    bool IsInsideAreaMargin() const;
    // Seconds gathered toward the next decision.
    float GetWaitedTime() const { return waitedTime; }
    bool IsEnable() const { return enable; }

    ObjectRef<PlayCharacter> myCharacter;
    std::map<AIActionRunType, std::unique_ptr<AIActionBase>> actionRunList;
    AIActionRunType selectAction = AIActionRunType::None;

    // Bounds of the random time between decisions, seconds.
    float DecisionTimeMin = 1.0f;
    float DecisionTimeMax = 2.0f;
    std::array<int, kAIActionCount> actionScore{};
    std::vector<SelectActionInfo> selectActionScore;
    RoutineHandle runAI;
    // Time to wait before the next decision.
    float actionWaitTime = 0.0f;
    // Decisions are made; time counts toward them only while set.
    bool enable = false;

protected:
    void Update() override;

    // Binds the action of `type` to `my`, making it (a T) the first time, so
    // that a brain readied again (a respawn) allocates nothing.
    template <class T>
    void Register(AIActionRunType type, PlayCharacter& my) {
        std::unique_ptr<AIActionBase>& action = actionRunList[type];
        if (!action) {
            action = std::make_unique<T>();
        }
        action->SetCharacter(my);
    }
    // Stops every action and clears the running one.
    void StopActions();
    // Starts the decision routine again; each elapsed wait calls Decide.
    void RestartAI();
    void EndAI();
    virtual void Decide() {}

    // Time gathered toward the next decision; kept while paused.
    float waitedTime = 0.0f;

private:
    Routine StartAI();
};

}  // namespace gemfall
