/*
 * Stands in for the player between the matches of a career: it picks the stage, spends keys, gold
 * and cards in the profile, and records how each stage went. The static methods work on the
 * profile and tables passed in; Arrive, Played and Report share the stages_ map. Arrive must come
 * before Played for a stage, since Played drops the result of a stage without a record. Arrive
 * notes level and gold as they stand, so spending done before it shows in the report.
 */
#include "devtools/CareerPlayer.h"

#include <algorithm>
#include <cstdio>

#include "data/TableManager.h"
#include "profile/UserDataManager.h"

namespace gemfall {

namespace {

std::string FixedText(double value) {
    char text[32];
    std::snprintf(text, sizeof(text), "%.1f", value);
    return text;
}

// An empty list gives an empty text, which Report's brackets turn into a valid empty JSON array.
std::string Joined(const std::vector<double>& values) {
    std::string out;
    for (std::size_t i = 0; i < values.size(); ++i) {
        out += (i > 0 ? "," : "") + FixedText(values[i]);
    }
    return out;
}

// Takes a copy, since sorting the record's own list would lose the order the steps were played in.
// Of 30, 10, 20 the median is 20; of 30, 10, 20, 40 it is the mean of 20 and 30, so 25.
double MedianOf(std::vector<double> values) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 == 1 ? values[mid] : (values[mid - 1] + values[mid]) * 0.5;
}

// Cards of the fighter played come first, the most first; then the most gold.
bool BetterPick(const FindChestInfo& a, const FindChestInfo& b, int played) {
    const bool aMine = a.ItemType == RewardItemType::character && a.Item == played;
    const bool bMine = b.ItemType == RewardItemType::character && b.Item == played;
    if (aMine != bMine) {
        return aMine;
    }
    const bool aGold = a.ItemType == RewardItemType::gold;
    const bool bGold = b.ItemType == RewardItemType::gold;
    if (aGold != bGold) {
        return aGold;
    }
    // Equal amounts give false both ways round, the strict order a sort requires; the stable sort
    // then keeps such rewards as dealt.
    return a.Amount > b.Amount;
}

void OpenFullChests(UserDataManager& profile, const TableManager& tables) {
    const int played = profile.GetCurrentCharacterNo();
    // A chest step the table lacks stops the loop: the keys stay.
    while (const TableChestInfo* chest = tables.GetChestInfo(profile.GetChestStep())) {
        // A chest that needs no keys ends the loop too: opening it would spend nothing, so the
        // keys might never run out.
        if (chest->needKey <= 0 || profile.GetKey() < chest->needKey) {
            return;
        }
        // As the chest box opens it: drawn first, and only the keys it needs
        // spent, the rest kept for the next chest.
        std::vector<FindChestInfo> dealt =
            tables.OpenChest(chest->chestNo, chest->selectCount, profile.GetUserCharacterNoList());
        if (dealt.empty()) {
            return;
        }
        profile.UseKey(chest->needKey);
        std::stable_sort(dealt.begin(), dealt.end(),
                         [played](const FindChestInfo& a, const FindChestInfo& b) {
                             return BetterPick(a, b, played);
                         });
        // The free picks and the one a watched advertisement adds.
        const std::size_t picks =
            std::min(dealt.size(), static_cast<std::size_t>(std::max(0, chest->pickCount) + 1));
        // With a pickCount of 2 and six rewards dealt, picks is 3; with two dealt it is 2, so the
        // index stays inside the list.
        for (std::size_t i = 0; i < picks; ++i) {
            const FindChestInfo& reward = dealt[i];
            if (reward.ItemType == RewardItemType::character) {
                profile.AddCharacterCardAmount(reward.Item, reward.Amount);
            } else if (reward.ItemType == RewardItemType::gold) {
                profile.AddGold(reward.Amount);
            }
        }
        const int next = profile.GetChestStep() + 1;
        // Past the last chest the steps begin again at 1: with five chests, step 5 leads to 6 and
        // so to 1. The loop then reads the step anew, so leftover keys can open another.
        profile.UpdateOpenChest(next > static_cast<int>(tables.ChestList.size()) ? 1 : next);
    }
}

// Buys one level a turn until the profile lacks the fighter, the table has no next level, its
// price is not in gold, or gold or cards fall short. Both are checked before either is spent, so
// no level is half paid.
void UpgradeWhilePaid(UserDataManager& profile, const TableManager& tables) {
    const int no = profile.GetCurrentCharacterNo();
    while (const UserCharacterInfo* owned = profile.GetCharacterInfo(no)) {
        const TableCharacterAbilityInfo* next = tables.GetCharacterAbilityInfo(no, owned->lv + 1);
        if (next == nullptr || next->PriceType != ItemPriceType::gold ||
            profile.GetGold() < next->Price || owned->amount < next->upgradeNeedAmount) {
            return;
        }
        // Read before the profile changes, so that lv + 1 is the level just paid for, whatever the
        // calls below do to the record behind owned.
        const int lv = owned->lv;
        profile.UseGold(next->Price);
        profile.AddCharacterCardAmount(no, -next->upgradeNeedAmount);
        profile.SetCharacterLv(no, lv + 1);
    }
}

}  // namespace

int CareerPlayer::NextStage(const UserDataManager& profile, const TableManager& tables) {
    // Starting at 1 keeps the upper bound from falling below the lower one, which std::clamp
    // requires. With stages 1 to 5 open, a profile at 7 gets 5 and one at 0 gets 1.
    int last = 1;
    for (const auto& [stageNo, steps] : tables.StageList) {
        if (!steps.empty() && steps.front().IsOpen == 1) {
            last = std::max(last, stageNo);
        }
    }
    return std::clamp(profile.GetCurrentStageNo(), 1, last);
}

void CareerPlayer::SpendBetweenMatches(UserDataManager& profile, const TableManager& tables) {
    // Chests first: the gold and cards they give can pay for the upgrades.
    OpenFullChests(profile, tables);
    UpgradeWhilePaid(profile, tables);
}

void CareerPlayer::Arrive(int stageNo, const UserDataManager& profile) {
    // A retry finds the record there and leaves it, so the arrival values stay those of the first
    // match.
    if (stages_.contains(stageNo)) {
        return;
    }
    StageRecord& record = stages_[stageNo];
    record.stageNo = stageNo;
    const UserCharacterInfo* fighter = profile.GetCharacterInfo(profile.GetCurrentCharacterNo());
    record.levelOnArrival = fighter != nullptr ? fighter->lv : 0;
    record.goldOnArrival = profile.GetGold();
    record.gradeOnArrival = profile.GetGrade();
}

void CareerPlayer::Played(int stageNo, bool cleared, const std::vector<double>& stepSeconds,
                          int timedOutSteps, int pastLastShrinkSteps) {
    const auto found = stages_.find(stageNo);
    // A stage already cleared and played again (the last one, once it is
    // cleared) tells nothing of its difficulty at arrival.
    if (found == stages_.end() || found->second.cleared) {
        return;
    }
    StageRecord& record = found->second;
    ++record.tries;
    // This cannot turn a clear back into a loss, as a cleared record has returned above. Two
    // losses and then a clear leave tries at 3, which Report shows as a rate of 33.3%.
    record.cleared = cleared;
    record.stepSeconds.insert(record.stepSeconds.end(), stepSeconds.begin(), stepSeconds.end());
    record.timedOutSteps += timedOutSteps;
    record.pastLastShrinkSteps += pastLastShrinkSteps;
}

std::string CareerPlayer::Report(bool json, unsigned long long seed, int autopilot, bool respawn,
                                 int gold, int grade) const {
    std::string out;
    if (json) {
        out += "{\"career\":true,\"seed\":" + std::to_string(seed) +
               ",\"autopilot\":" + std::to_string(autopilot) +
               ",\"respawn\":" + (respawn ? "true" : "false") + ",\"stages\":[";
        bool first = true;
        for (const auto& [stageNo, s] : stages_) {
            out += std::string(first ? "" : ",") + "{\"stage\":" + std::to_string(stageNo) +
                   ",\"tries\":" + std::to_string(s.tries) +
                   ",\"cleared\":" + (s.cleared ? "true" : "false") +
                   ",\"level\":" + std::to_string(s.levelOnArrival) +
                   ",\"gold\":" + std::to_string(s.goldOnArrival) +
                   ",\"grade\":" + std::to_string(s.gradeOnArrival) + ",\"stepSeconds\":[" +
                   Joined(s.stepSeconds) + "]" +
                   ",\"medianStepSeconds\":" + FixedText(MedianOf(s.stepSeconds)) +
                   ",\"timedOutSteps\":" + std::to_string(s.timedOutSteps) +
                   ",\"stepsPastLastShrink\":" + std::to_string(s.pastLastShrinkSteps) + "}";
            first = false;
        }
        out += "],\"gold\":" + std::to_string(gold) + ",\"grade\":" + std::to_string(grade) + "}\n";
        return out;
    }
    out += "Career, seed " + std::to_string(seed) + ", autopilot " + std::to_string(autopilot) +
           ", respawn " + (respawn ? "taken" : "declined") + "\n";
    char line[256];
    // The widths must match those of the row format below, or the columns drift apart.
    std::snprintf(line, sizeof(line), "%-6s %-6s %-8s %-10s %-6s %-6s %-6s %-13s %-10s %s\n",
                  "stage", "tries", "cleared", "clear rate", "level", "gold", "grade",
                  "median step", "timed out", "past shrink");
    out += line;
    for (const auto& [stageNo, s] : stages_) {
        // The chance to clear the stage at one try, as the career met it.
        const double rate = s.tries > 0 && s.cleared ? 100.0 / s.tries : 0.0;
        std::snprintf(line, sizeof(line), "%-6d %-6d %-8s %-10s %-6d %-6d %-6d %-13s %-10d %d\n",
                      stageNo, s.tries, s.cleared ? "yes" : "no", (FixedText(rate) + "%").c_str(),
                      s.levelOnArrival, s.goldOnArrival, s.gradeOnArrival,
                      (FixedText(MedianOf(s.stepSeconds)) + " s").c_str(), s.timedOutSteps,
                      s.pastLastShrinkSteps);
        out += line;
    }
    out += "At the end: gold " + std::to_string(gold) + ", grade " + std::to_string(grade) + "\n";
    return out;
}

}  // namespace gemfall
