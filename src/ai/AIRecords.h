#pragma once

#include <vector>

namespace gemfall {

// The decisions a brain scores; the rows of every score table are in this
// order.
enum class AIActionType : int { Stand = 0, Move = 1, Attack = 2, RunAway = 3 };
enum class AIDecisionType : int { AttackRange = 0, TargetRange = 1, RunAway = 2 };
enum class AIStateType : int { normal = 0, warning = 1 };
// The action objects a brain registers.
enum class AIActionRunType : int {
    None = -1,
    Stand = 0,
    Move = 1,
    Attack = 2,
    AttackMove = 3,
    RunAway = 4
};
// How a bot sizes up another fighter: prey, rival or threat.
enum class AITargetStateType : int { Attack = 0, Warning = 1, RunAway = 2 };

inline constexpr int kAIActionCount = 4;

struct AIDecisionAction {
    AIDecisionType type = AIDecisionType::AttackRange;
    int score = 0;
};

struct AIStateAction {
    AIStateType type = AIStateType::normal;
    int score = 0;
};

// A monster's decision row. Its lists are read by position: decisionList [0]
// within attack range, [1] within target range, [2] low HP; stateList [0]
// normal, [1] warning.
struct AIAction {
    AIActionType type = AIActionType::Stand;
    int defalutScore = 0;
    std::vector<AIDecisionAction> decisionList;
    std::vector<AIStateAction> stateList;
};

// A bot's decision row; stateList [0] normal, [1] low HP.
struct AIActionPlayer {
    AIActionType type = AIActionType::Stand;
    int defalutScore = 0;
    std::vector<AIStateAction> stateList;
};

// A bot's scores for a target state, one per decision in AIActionType order.
struct AITargetAction {
    AITargetStateType type = AITargetStateType::Attack;
    std::vector<int> scoreList;
};

struct AITargetDecision {
    AIActionType type = AIActionType::Stand;
    int score = 0;
};

struct SelectActionInfo {
    AIActionType type = AIActionType::Stand;
    int score = 0;
};

}  // namespace gemfall
