/*
 * Checks a profile against the game tables and its own rules, and reports the first fault as a
 * sentence. Each helper returns an empty text when it finds nothing wrong, so an empty text
 * travels upward as success and any other text is the answer. FirstFault tests the plain numbers
 * first and then asks the helpers for gold, keys, fighters and progress in that order. Validate
 * turns the resulting text into a bool and an optional message. The profile and the tables are
 * read and left unchanged.
 */
#include "profile/UserDataValidator.h"

#include <algorithm>
#include <climits>
#include <set>

#include "data/TableManager.h"

namespace gemfall {

namespace {

// An empty list passes, since it holds no amount to judge. `what` goes into the message, so the
// same check serves gold and keys.
std::string Amount(const char* what, const std::vector<UserDataInt>& list) {
    if (list.empty()) {
        return {};
    }
    // The sum is taken in long long because two ints can add up past INT_MAX: 2147483647 and 1
    // give 2147483648 here, which the next test refuses instead of overflowing. A negative
    // randValue is fine as long as the sum is not: 120 and -20 make 100.
    const long long amount = static_cast<long long>(list[0].value) + list[0].randValue;
    if (amount < 0 || amount > INT_MAX) {
        return std::string("the ") + what + " amount " + std::to_string(amount) +
               " is not between 0 and " + std::to_string(INT_MAX);
    }
    return {};
}

std::string Fighters(const UserData& data, const TableManager& tables) {
    std::set<int> owned;
    for (const UserCharacterInfo& fighter : data.characterList) {
        const std::string name = "fighter " + std::to_string(fighter.characterNo);
        if (tables.GetCharacterInfo(fighter.characterNo) == nullptr) {
            return name + " is not in the fighter table";
        }
        // The set insert reports false for a number already present, so one pass finds duplicates
        // and also collects the owned fighters for the selection check below.
        if (!owned.insert(fighter.characterNo).second) {
            return name + " is owned twice";
        }
        // The highest level is the number of entries in the fighter's ability list: 10 entries
        // allow levels 1 to 10. Without a list, or with an empty one, level 1 remains allowed.
        const auto* levels = tables.CharacterAbilityList.Find(fighter.characterNo);
        const int top =
            levels != nullptr && !levels->empty() ? static_cast<int>(levels->size()) : 1;
        if (fighter.lv < 1 || fighter.lv > top) {
            return name + " has level " + std::to_string(fighter.lv) + ", not between 1 and " +
                   std::to_string(top);
        }
        if (fighter.amount < 0) {
            return name + " has " + std::to_string(fighter.amount) + " cards";
        }
    }
    // The exemption needs both halves: 0 with no fighters passes, but 3 with no fighters fails,
    // and so does 0 when fighter 3 is the one owned.
    const int selected = data.currentSelectCharacterNo;
    // Before the first start's fighters are given, none is selected.
    if (!(selected == 0 && owned.empty()) && !owned.contains(selected)) {
        return "the selected fighter " + std::to_string(selected) + " is not owned";
    }
    // These fighters need to be in the table but not owned, as the count runs toward a fighter
    // still to be obtained.
    for (const UserCharacterShowAdsInfo& ads : data.characterShowAdsList) {
        if (tables.GetCharacterInfo(ads.characterNo) == nullptr) {
            return "advertisements are counted toward fighter " + std::to_string(ads.characterNo) +
                   ", which is not in the fighter table";
        }
        if (ads.count < 0) {
            return "the advertisements counted toward fighter " + std::to_string(ads.characterNo) +
                   " are " + std::to_string(ads.count);
        }
    }
    return {};
}

std::string Progress(const UserData& data, const TableManager& tables) {
    // Stays 0 when the stage table is empty, so that stage 1, where a new profile starts, still
    // passes as the one after the last.
    int lastStage = 0;
    for (const auto& [stageNo, steps] : tables.StageList) {
        lastStage = std::max(lastStage, stageNo);
    }
    const int stage = data.currentStageNo;
    // The stage after the last is where a player stands who cleared them all.
    if (!tables.StageList.Contains(stage) && stage != lastStage + 1) {
        return "stage " + std::to_string(stage) + " is not in the stage table";
    }
    const int steps = tables.GetStageStepCount(stage);
    // Both ends are allowed: 0 means no step cleared yet, and the step count itself means the last
    // one was cleared.
    if (data.currentStageStep < 0 || data.currentStageStep > steps) {
        return "step " + std::to_string(data.currentStageStep) + " of stage " +
               std::to_string(stage) + " is not between 0 and " + std::to_string(steps);
    }
    if (tables.GetChestInfo(data.chestOpenStep) == nullptr) {
        return "chest step " + std::to_string(data.chestOpenStep) + " is not in the chest table";
    }
    std::set<int> offered;
    for (const UserShopCardInfo& slot : data.shopCardList) {
        if (!tables.ChestShopProductList.Contains(slot.cardNo)) {
            return "card-shop product " + std::to_string(slot.cardNo) +
                   " is not in the card-shop table";
        }
        if (!offered.insert(slot.cardNo).second) {
            return "card-shop product " + std::to_string(slot.cardNo) + " is offered twice";
        }
    }
    return {};
}

std::string FirstFault(const UserData& data, const TableManager& tables) {
    // The experience table has one entry per grade. An empty table still leaves grade 1 valid,
    // because the upper bound is raised to at least 1.
    const int grades = static_cast<int>(tables.LvExpList.size());
    if (data.grade < 1 || data.grade > std::max(grades, 1)) {
        return "grade " + std::to_string(data.grade) + " is not between 1 and " +
               std::to_string(std::max(grades, 1));
    }
    if (data.exp < 0) {
        return "the experience " + std::to_string(data.exp) + " is below 0";
    }
    if (data.seasonExp < 0) {
        return "the season's experience " + std::to_string(data.seasonExp) + " is below 0";
    }
    if (data.useGoldCoupon != 0 && data.useGoldCoupon != 1) {
        return "the gold coupon state " + std::to_string(data.useGoldCoupon) +
               " is neither 0 nor 1";
    }
    // The braced list runs all four checks, left to right, before the loop starts; the loop then
    // picks the first text that is not empty. The order of the list therefore decides which fault
    // is reported when there are several.
    for (std::string fault : {Amount("gold", data.goldList), Amount("key", data.keyList),
                              Fighters(data, tables), Progress(data, tables)}) {
        if (!fault.empty()) {
            return fault;
        }
    }
    return {};
}

}  // namespace

// `why` may be null when the caller needs just the verdict. It is written on failure alone, so
// after success it still holds whatever it held before.
bool UserDataValidator::Validate(const UserData& data, const TableManager& tables,
                                 std::string* why) {
    std::string fault = FirstFault(data, tables);
    if (fault.empty()) {
        return true;
    }
    if (why != nullptr) {
        *why = std::move(fault);
    }
    return false;
}

}  // namespace gemfall
