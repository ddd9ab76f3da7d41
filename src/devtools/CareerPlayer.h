#pragma once

#include <map>
#include <string>
#include <vector>

namespace gemfall {

class TableManager;
class UserDataManager;

// The player of a simulated career, between its matches: which stage comes
// next and how the rewards are spent, the way a sensible player would. It
// keeps what each stage cost the career, for the report.
//
// The rule: play the furthest stage open (a lost stage is played again);
// before each match open the chest as soon as its keys are full, take the
// free picks and the one an advertisement adds (cards of the fighter played
// first, most first, then the most gold), then upgrade the fighter played for
// as long as its gold and cards pay the next level. Nothing else is bought.
class CareerPlayer {
public:
    struct StageRecord {
        int stageNo = 0;
        // Matches played on the stage up to and including its first clear
        // (all of them when it was never cleared).
        int tries = 0;
        bool cleared = false;
        // The profile when the stage was first played.
        int levelOnArrival = 0;
        int goldOnArrival = 0;
        int gradeOnArrival = 0;
        // Every step played on the stage while it was the furthest.
        std::vector<double> stepSeconds;
        int timedOutSteps = 0;
        // Steps that ended after the battle area had shrunk to its smallest.
        int pastLastShrinkSteps = 0;
    };

    // The furthest stage the profile has open among those that can be chosen.
    static int NextStage(const UserDataManager& profile, const TableManager& tables);

    // Opens every chest the keys fill and spends on upgrades.
    static void SpendBetweenMatches(UserDataManager& profile, const TableManager& tables);

    // Before a match of `stageNo`: the first match of a stage notes the
    // profile as it arrives.
    void Arrive(int stageNo, const UserDataManager& profile);
    // After a match of the stage last arrived at.
    void Played(int stageNo, bool cleared, const std::vector<double>& stepSeconds,
                int timedOutSteps, int pastLastShrinkSteps);

    const std::map<int, StageRecord>& GetStages() const { return stages_; }

    // The stages in order: one line each, or JSON (`json`), the same for the
    // same career.
    std::string Report(bool json, unsigned long long seed, int autopilot, bool respawn, int gold,
                       int grade) const;

private:
    std::map<int, StageRecord> stages_;
};

}  // namespace gemfall
