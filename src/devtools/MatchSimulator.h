#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "data/TableRecords.h"
#include "devtools/CareerPlayer.h"
#include "match/GamePlayView.h"
#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"
#include "platform/core/Routine.h"

namespace gemfall {

class PlayCharacter;

// `gemfall --headless --simulate`: plays whole stages with nobody at the
// controls, the player's fighter driven by a bot brain (the autopilot), which
// also picks from its skill offers, respawns when offered and takes the
// town's healer and ability. When the matches are played it prints what
// happened (a table, or JSON that is the same for the same seed and options)
// and quits (with exit code 1 when a step could not start). Our balance
// tool. As a career (`career`) it plays the stages in order from a new
// profile, with a CareerPlayer choosing the stage and spending the rewards
// between matches, and reports per stage.
class MatchSimulator final : public Component, public GamePlayView {
public:
    // A step that lasts longer than this (game time) is stopped as lost.
    static constexpr float kStepTimeLimit = 600.0f;

    struct StepRecord {
        int step = 0;
        int place = 0;
        int kills = 0;
        float seconds = 0.0f;
        bool timedOut = false;
        // The battle area had shrunk to its smallest before the step ended:
        // the step outlasted the pressure meant to end it.
        bool pastLastShrink = false;
    };
    // Who dies and what kills them.
    enum class Victim { player, bot, monster };
    enum class Cause { player, bot, monster, battleArea, other };
    static constexpr std::size_t kVictims = 3;
    static constexpr std::size_t kCauses = 5;
    // Time a brain spends in each decision: Stand, Move, Attack, RunAway.
    static constexpr std::size_t kDecisions = 4;
    using Deaths = std::array<std::array<int, kCauses>, kVictims>;
    using DecisionSeconds = std::array<double, kDecisions>;

    struct MatchRecord {
        bool cleared = false;
        std::vector<StepRecord> steps;
        std::vector<SkillType> skills;
        Deaths deaths{};
        // Gems absorbed by every fighter, and by the player's alone.
        int gems = 0;
        int playerGems = 0;
        DecisionSeconds botDecisions{};
        DecisionSeconds autopilotDecisions{};
    };

    int stageNo = 1;
    int matches = 1;
    // Brain template steering the player's fighter; 0: none, it stands.
    int autopilot = 1;
    bool json = false;
    std::uint64_t seed = 0;
    // The stages in order instead of `stageNo` again and again.
    bool career = false;
    // Whether the respawn offer is taken, as by a player who watches the
    // advertisement.
    bool respawn = true;

    std::vector<MatchRecord> records;
    CareerPlayer careerPlayer;

    // The report as printed: a table, or JSON.
    std::string Report() const;

    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<MatchSimulator>(*this);
    }

    void OpenRespawnOffer(int type, int amount, std::function<void(int)> answer) override;
    void OpenNextStep(int step, int stepCount) override;
    void OpenResult(const GameResultInfo& result) override;
    void OpenRewardAdOffer(int type, std::function<void(int)> answer) override;
    void MatchCannotStart(const std::string& why) override;

protected:
    void Start() override;
    void Update() override;

private:
    Routine Run();
    Routine WalkTheTown();
    void BeginMatch();
    // Between two matches of a career: spend, then choose the stage.
    void PrepareCareerMatch();
    void EndCareerMatch();
    void EndStep(int place, bool timedOut);
    // The frame the fight of a step stops: its length and the battle area
    // as they were then, before the pop-ups' delays.
    void NoteStepEnd();
    void WireThePlayer(PlayCharacter& player);
    void CountDeath(const PlayCharacter& victim, int enemyIndex);
    // Gems the fighter absorbed since it entered the step.
    int GemsTaken(const PlayCharacter& fighter) const;
    void CountDecisions();

    bool matchDone_ = false;
    // A step could not start: the run stops there and exits with 1.
    bool failed_ = false;
    bool stepRunning_ = false;
    double stepStart_ = 0.0;
    // Since the fight of the running step stopped; below 0 while it goes on.
    double stepEnd_ = -1.0;
    bool stepPastLastShrink_ = false;
    int killsAtStepStart_ = 0;
    int playerGemsAtStepStart_ = 0;
    bool nextStepOpened_ = false;
    bool inTown_ = false;
    double wallStart_ = 0.0;
};

}  // namespace gemfall
