/*
 * Reads and changes the player's profile held in memory, with the table data deciding prices,
 * grades and unlocks. A setter alters userData and then calls Save, or alters userEtcInfo and then
 * calls SaveEtcInfo; SetDefaultLanguage alone leaves the saving to its caller. Operations that pay
 * for something run all their checks first, then change every field involved and save once, so a
 * refusal leaves the profile as it was. Gold and keys are stored as masked pairs and go through
 * Amount and SetAmount. Load has to run before Init, because Init's steps work on the loaded
 * profile and save it.
 */
#include "profile/UserDataManager.h"

#include <algorithm>
#include <climits>
#include <iterator>

#include "core/TimeManager.h"
#include "data/DeviceLanguage.h"
#include "data/TableManager.h"
#include "platform/core/Random.h"
#include "platform/store/Base64.h"
#include "platform/store/Prefs.h"

namespace gemfall {

namespace {

constexpr int kCardShopCharacterCategory = 2;

}  // namespace

void UserDataManager::OnInit() {
    // The chest draws split fighter cards over the fighters owned.
    TableManager::instance().GetOwnedCharacters = [] {
        // The manager is looked up at each call instead of being captured, so the callback holds
        // no pointer that could outlive this object; with no manager the list is empty.
        const UserDataManager* manager = UserDataManager::instance();
        return manager != nullptr ? manager->GetUserCharacterNoList() : std::vector<int>{};
    };
}

void UserDataManager::OnApplicationPause(bool paused) {
    if (paused) {
        Prefs::Checkpoint();
    }
}

// SetTables keeps just the pointer, so tables set there must outlive their use by this manager.
const TableManager& UserDataManager::Tables() const {
    return tables_ != nullptr ? *tables_ : TableManager::instance();
}

int UserDataManager::Now() {
    const TimeManager* time = TimeManager::instance();
    return time != nullptr ? time->GetCurrentTime() : 0;
}

// Without a TimeManager the day is 0, which LoginDays treats as no new day once a real day has
// been stored.
int UserDataManager::Today() {
    const TimeManager* time = TimeManager::instance();
    return time != nullptr ? time->GetCurrentDay() : 0;
}

// The real amount is the sum of the first entry's two numbers: value -380 with randValue 500 reads
// as 120. Later entries are ignored, and an empty list reads as 0.
int UserDataManager::Amount(const std::vector<UserDataInt>& list) {
    if (list.empty()) {
        return 0;
    }
    // Stored numbers may have been edited: the sum must not overflow.
    const long long amount = static_cast<long long>(list[0].value) + list[0].randValue;
    return static_cast<int>(std::clamp<long long>(amount, INT_MIN, INT_MAX));
}

// The entry's mask stays and only value moves: with randValue 500, setting 120 stores -380.
// Amounts beyond the int range are held at its ends, which is why callers pass their sums as long
// long.
void UserDataManager::SetAmount(std::vector<UserDataInt>& list, long long amount) {
    if (list.empty()) {
        list = NewAmountList();
    }
    const long long clamped = std::clamp<long long>(amount, INT_MIN, INT_MAX);
    const long long value = clamped - list[0].randValue;
    // For example, a randValue of -2000000000 and an amount of 2000000000 would need a value of
    // 4000000000, which no int holds.
    if (value < INT_MIN || value > INT_MAX) {
        // Only a mask edited out of its range gets here: mask afresh.
        list[0].randValue = Random::Range(100, 10000);
        list[0].value = static_cast<int>(clamped - list[0].randValue);
        return;
    }
    list[0].value = static_cast<int>(value);
}

// The value is the mask negated, so a fresh entry reads as 0: a mask of 500 is stored with -500.
std::vector<UserDataInt> UserDataManager::NewAmountList() {
    UserDataInt item;
    item.randValue = Random::Range(100, 10000);
    item.value = -item.randValue;
    return {item};
}

int UserDataManager::GetGold() const {
    return Amount(userData.goldList);
}

int UserDataManager::GetKey() const {
    return Amount(userData.keyList);
}

// The sum is widened before adding, so it stops at INT_MAX instead of overflowing; the balance
// returned is the one after that limit. A negative amount lowers the balance without the check
// that UseGold makes.
int UserDataManager::AddGold(int amount) {
    SetAmount(userData.goldList, static_cast<long long>(GetGold()) + amount);
    Save();
    return GetGold();
}

int UserDataManager::AddKey(int amount) {
    SetAmount(userData.keyList, static_cast<long long>(GetKey()) + amount);
    Save();
    return GetKey();
}

// True means the gold was taken in memory; the result of Save is not passed on.
bool UserDataManager::UseGold(int amount) {
    // A negative price would pay the player.
    if (amount < 0 || GetGold() < amount) {
        return false;
    }
    SetAmount(userData.goldList, static_cast<long long>(GetGold()) - amount);
    Save();
    return true;
}

bool UserDataManager::UseKey(int amount) {
    if (amount < 0 || GetKey() < amount) {
        return false;
    }
    SetAmount(userData.keyList, static_cast<long long>(GetKey()) - amount);
    Save();
    return true;
}

// The grade is not worked out again here; it follows the new experience only when UpgradeGrade
// runs.
void UserDataManager::AddExp(int exp) {
    userData.exp = static_cast<int>(
        std::clamp<long long>(static_cast<long long>(userData.exp) + exp, INT_MIN, INT_MAX));
    Save();
}

// The grade is the one before the first row asking for more experience than the player has. With
// rows 1:0, 2:100 and 3:250, 120 experience stops at row 3 and gives grade 2, while exactly 250
// passes every row and gives 3. This needs rows that come in rising order of experience and grades
// numbered from 1 without gaps.
void UserDataManager::UpgradeGrade() {
    const auto& rows = Tables().LvExpList;
    const int rowCount = static_cast<int>(rows.size());
    int grade = rowCount;
    for (const auto& [rowGrade, rowExp] : rows) {
        if (rowExp > userData.exp) {
            grade = rowGrade - 1;
            break;
        }
    }
    // An empty table, or a first row already out of reach, would give 0; the grade never goes
    // below 1.
    grade = std::clamp(grade, 1, std::max(rowCount, 1));
    if (grade != userData.grade) {
        userData.grade = grade;
        Save();
    }
}

void UserDataManager::SetCurrentCharacterNo(int no) {
    userData.currentSelectCharacterNo = no;
    Save();
}

// The pointer leads into characterList, so it must not be kept across a call that adds a fighter
// or replaces the profile. Null means the fighter is not owned.
const UserCharacterInfo* UserDataManager::GetCharacterInfo(int characterNo) const {
    for (const UserCharacterInfo& info : userData.characterList) {
        if (info.characterNo == characterNo) {
            return &info;
        }
    }
    return nullptr;
}

// Dropping const is allowed because this method can only be called on a manager that is not const
// itself.
UserCharacterInfo* UserDataManager::FindCharacter(int characterNo) {
    return const_cast<UserCharacterInfo*>(std::as_const(*this).GetCharacterInfo(characterNo));
}

std::vector<int> UserDataManager::GetUserCharacterNoList() const {
    std::vector<int> numbers;
    numbers.reserve(userData.characterList.size());
    for (const UserCharacterInfo& info : userData.characterList) {
        numbers.push_back(info.characterNo);
    }
    return numbers;
}

// A fighter number stands in the list once. Adding an owned fighter again leaves its level and
// cards alone, which lets Init call this at every start.
void UserDataManager::AddNewCharacter(int characterNo) {
    if (GetCharacterInfo(characterNo) != nullptr) {
        return;
    }
    userData.characterList.push_back(UserCharacterInfo{characterNo, 1, 0});
    Save();
}

void UserDataManager::SetCharacterLv(int characterNo, int lv) {
    if (UserCharacterInfo* info = FindCharacter(characterNo)) {
        info->lv = lv;
        Save();
    }
}

// Cards for a fighter not owned are dropped, and nothing is saved.
void UserDataManager::AddCharacterCardAmount(int characterNo, int amount) {
    if (UserCharacterInfo* info = FindCharacter(characterNo)) {
        info->amount = static_cast<int>(
            std::clamp<long long>(static_cast<long long>(info->amount) + amount, INT_MIN, INT_MAX));
        Save();
    }
}

// With no fighters the average is 1, which also avoids a division by zero.
int UserDataManager::GetCharacterLvAvg() const {
    if (userData.characterList.empty()) {
        return 1;
    }
    long long sum = 0;
    for (const UserCharacterInfo& info : userData.characterList) {
        sum += info.lv;
    }
    const auto count = static_cast<long long>(userData.characterList.size());
    // Floor, also for a sum below zero.
    long long average = sum / count;
    // Integer division rounds toward zero, so a sum of -3 over 2 fighters gives -1 and is lowered
    // to -2; 7 over 2 is already 3.
    if (sum % count != 0 && sum < 0) {
        --average;
    }
    return static_cast<int>(average);
}

const UserCharacterShowAdsInfo* UserDataManager::GetCharacterShowAdsInfo(int characterNo) const {
    for (const UserCharacterShowAdsInfo& info : userData.characterShowAdsList) {
        if (info.characterNo == characterNo) {
            return &info;
        }
    }
    return nullptr;
}

int UserDataManager::GetCharacterShowAdsCount(int characterNo) const {
    const UserCharacterShowAdsInfo* info = GetCharacterShowAdsInfo(characterNo);
    return info != nullptr ? info->count : 0;
}

// Only counts: unlike WatchedAdForCharacter it checks no price and unlocks nothing.
void UserDataManager::AddCharacterShowAdsAmount(int characterNo) {
    auto& list = userData.characterShowAdsList;
    const auto found = std::find_if(list.begin(), list.end(), [characterNo](const auto& info) {
        return info.characterNo == characterNo;
    });
    if (found != list.end()) {
        ++found->count;
    } else {
        list.push_back(UserCharacterShowAdsInfo{characterNo, 1});
    }
    Save();
}

// Lists the fighters that the current grade opens without adding them. It reads the stored grade,
// so UpgradeGrade has to run first after experience is gained.
std::vector<int> UserDataManager::GetLvUpUnlockCharacter() const {
    std::vector<int> numbers;
    for (const auto& [no, info] : Tables().CharacterList) {
        if (GetCharacterInfo(no) == nullptr && info.isDefault == 1 &&
            info.UnlockLv <= userData.grade) {
            numbers.push_back(no);
        }
    }
    return numbers;
}

// The player's grade plays no part: this stays true while some default fighter of unlock level 2
// or higher is not owned. Level 1 ones are left out because Init hands them out.
bool UserDataManager::IsLvUpUnlockCharacter() const {
    for (const auto& [no, info] : Tables().CharacterList) {
        if (GetCharacterInfo(no) == nullptr && info.isDefault == 1 && info.UnlockLv >= 2) {
            return true;
        }
    }
    return false;
}

std::vector<int> UserDataManager::IsDayLoginUnlockCharacter() const {
    std::vector<int> numbers;
    for (const auto& [no, info] : Tables().CharacterList) {
        // For this price type Price is a number of login days: a fighter priced 7 is listed once
        // loginDay reaches 7.
        if (GetCharacterInfo(no) == nullptr && info.PriceType == ItemPriceType::dayLogin &&
            info.Price <= userEtcInfo.loginDay) {
            numbers.push_back(no);
        }
    }
    return numbers;
}

// Compares cards only, so UpgradeCharacter may still refuse for lack of gold. A fighter with no
// row for its next level is skipped.
bool UserDataManager::IsUpgradeEnableCharacter() const {
    for (const UserCharacterInfo& owned : userData.characterList) {
        const TableCharacterAbilityInfo* next =
            Tables().GetCharacterAbilityInfo(owned.characterNo, owned.lv + 1);
        if (next != nullptr && owned.amount >= next->upgradeNeedAmount) {
            return true;
        }
    }
    return false;
}

bool UserDataManager::BuyCharacter(int characterNo) {
    const TableCharacterInfo* info = Tables().GetCharacterInfo(characterNo);
    // A negative price is refused because subtracting it would add gold.
    if (info == nullptr || info->isDefault == 1 || info->PriceType != ItemPriceType::gold ||
        GetCharacterInfo(characterNo) != nullptr || info->Price < 0 || GetGold() < info->Price) {
        return false;
    }
    SetAmount(userData.goldList, static_cast<long long>(GetGold()) - info->Price);
    userData.characterList.push_back(UserCharacterInfo{characterNo, 1, 0});
    Save();
    return true;
}

bool UserDataManager::UpgradeCharacter(int characterNo) {
    UserCharacterInfo* owned = FindCharacter(characterNo);
    if (owned == nullptr) {
        return false;
    }
    // The cost stands in the row of the level being reached: a fighter at level 3 pays what row 4
    // asks.
    const TableCharacterAbilityInfo* next =
        Tables().GetCharacterAbilityInfo(characterNo, owned->lv + 1);
    if (next == nullptr || next->PriceType != ItemPriceType::gold || next->Price < 0 ||
        next->upgradeNeedAmount < 0 || GetGold() < next->Price ||
        owned->amount < next->upgradeNeedAmount) {
        return false;
    }
    SetAmount(userData.goldList, static_cast<long long>(GetGold()) - next->Price);
    // The owned pointer is still good here, since nothing has been added to characterList since it
    // was found.
    owned->amount -= next->upgradeNeedAmount;
    owned->lv += 1;
    Save();
    return true;
}

bool UserDataManager::WatchedAdForCharacter(int characterNo) {
    const TableCharacterInfo* info = Tables().GetCharacterInfo(characterNo);
    if (info == nullptr || info->isDefault == 1 || info->PriceType != ItemPriceType::showAds ||
        GetCharacterInfo(characterNo) != nullptr) {
        return false;
    }
    auto& list = userData.characterShowAdsList;
    auto found = std::find_if(list.begin(), list.end(), [characterNo](const auto& ads) {
        return ads.characterNo == characterNo;
    });
    // A first advertisement starts a record at 0 so that the increment below serves both cases.
    // The iterator is taken anew because push_back may move the list.
    if (found == list.end()) {
        list.push_back(UserCharacterShowAdsInfo{characterNo, 0});
        found = std::prev(list.end());
    }
    ++found->count;
    // Price is the number of advertisements needed: at 3, the third call adds the fighter and
    // returns true. Later calls return false because it is then owned.
    const bool unlocked = found->count >= info->Price;
    if (unlocked) {
        userData.characterList.push_back(UserCharacterInfo{characterNo, 1, 0});
    }
    Save();
    return unlocked;
}

void UserDataManager::UpdateOpenChest(int step) {
    userData.chestOpenStep = step;
    // Despite its name the field holds a moment, not a duration; NewProfile fills it the same way,
    // with a time before now.
    userData.chestOpenRemainTime = Now() - 1;
    Save();
}

// Replaces the whole offer, taken marks included. Only cards of owned fighters are candidates, and
// when there are fewer of them than slots the offer is shorter.
void UserDataManager::SetShopCardList() {
    userData.shopCardList.clear();
    std::vector<int> candidates;
    for (const auto& [no, product] : Tables().ChestShopProductList) {
        if (product.Category == kCardShopCharacterCategory &&
            product.ItemType == RewardItemType::character &&
            GetCharacterInfo(product.Item) != nullptr) {
            candidates.push_back(no);
        }
    }
    for (int slot = 0; slot < cardSlotAmount && !candidates.empty(); ++slot) {
        const int pick = Random::Range(0, static_cast<int>(candidates.size()));
        userData.shopCardList.push_back(
            UserShopCardInfo{candidates[static_cast<std::size_t>(pick)], 0});
        // Removing the pick keeps a card from filling two slots; the lookups by cardNo stop at the
        // first match and rely on that.
        candidates.erase(candidates.begin() + pick);
    }
    userData.shopCardRefreshTime = Now();
    Save();
}

// 0 stands both for an open slot and for a card not on offer, so the result alone does not prove
// that a card can be taken.
int UserDataManager::GetShopCardState(int cardNo) const {
    for (const UserShopCardInfo& slot : userData.shopCardList) {
        if (slot.cardNo == cardNo) {
            return slot.state;
        }
    }
    return 0;
}

void UserDataManager::SetShopCardState(int cardNo, int state) {
    for (UserShopCardInfo& slot : userData.shopCardList) {
        if (slot.cardNo == cardNo) {
            slot.state = state;
            Save();
            return;
        }
    }
}

bool UserDataManager::TakeShopCard(int cardNo, bool forGold) {
    const auto slot =
        std::find_if(userData.shopCardList.begin(), userData.shopCardList.end(),
                     [cardNo](const UserShopCardInfo& s) { return s.cardNo == cardNo; });
    const TableChestShopInfo* product = Tables().ChestShopProductList.Find(cardNo);
    if (slot == userData.shopCardList.end() || slot->state != 0 || product == nullptr ||
        product->ItemType != RewardItemType::character) {
        return false;
    }
    // The fighter is looked up before any payment, so a missing one costs no gold.
    UserCharacterInfo* fighter = FindCharacter(product->Item);
    if (fighter == nullptr) {
        return false;
    }
    // When forGold is false no price is checked, so the caller must have made sure that the
    // advertisement was watched.
    if (forGold) {
        if (product->PriceType1 != ItemPriceType::gold || product->Price1 < 0 ||
            GetGold() < product->Price1) {
            return false;
        }
        SetAmount(userData.goldList, static_cast<long long>(GetGold()) - product->Price1);
    }
    fighter->amount = static_cast<int>(std::clamp<long long>(
        static_cast<long long>(fighter->amount) + product->Amount1, INT_MIN, INT_MAX));
    slot->state = 1;
    Save();
    return true;
}

// Granted receipts stay in the list too, so a purchase reported again long after its gold was paid
// is still refused. An empty id is refused because receipts are told apart by id alone.
bool UserDataManager::AddPurchaseReceipt(const UserPurchaseReceiptInfo& receipt) {
    const auto& receipts = userData.purchaseReceiptList;
    if (receipt.receiptId.empty() ||
        std::any_of(receipts.begin(), receipts.end(),
                    [&receipt](const auto& kept) { return kept.receiptId == receipt.receiptId; })) {
        return false;
    }
    UserPurchaseReceiptInfo kept = receipt;
    // Whatever state the caller passes, a new receipt starts as not granted, so
    // FinishPurchaseReceipt will pay it.
    kept.state = 0;
    userData.purchaseReceiptList.push_back(std::move(kept));
    Save();
    return true;
}

int UserDataManager::FinishPurchaseReceipt(std::string_view receiptId) {
    for (UserPurchaseReceiptInfo& receipt : userData.purchaseReceiptList) {
        if (receipt.receiptId != receiptId) {
            continue;
        }
        if (receipt.state != 0) {
            return 0;
        }
        // A negative amount grants nothing, yet the receipt is still marked and stops being listed
        // as unfinished. A return of 0 can therefore also mean a receipt finished without gold.
        const int gold = std::max(receipt.gold, 0);
        SetAmount(userData.goldList, static_cast<long long>(GetGold()) + gold);
        receipt.state = 1;
        Save();
        return gold;
    }
    return 0;
}

std::vector<std::string> UserDataManager::GetUnfinishedPurchaseReceipts() const {
    std::vector<std::string> unfinished;
    for (const UserPurchaseReceiptInfo& receipt : userData.purchaseReceiptList) {
        if (receipt.state == 0) {
            unfinished.push_back(receipt.receiptId);
        }
    }
    return unfinished;
}

void UserDataManager::SetCurrentStageNo(int stageNo) {
    userData.currentStageNo = stageNo;
    Save();
}

void UserDataManager::SetCurrentStageStep(int step) {
    userData.currentStageStep = step;
    Save();
}

void UserDataManager::SetNickName(std::string_view nickName) {
    userData.nickName = nickName;
    Save();
}

// ChangeNickNameEnable is true only while this count is 0, so one call ends the allowance.
void UserDataManager::UpdateChangeNickName() {
    ++userEtcInfo.changeNickNameCount;
    SaveEtcInfo();
}

// The comparison has to come before the new key is stored, or the old secret would never be
// dropped. The country code is the key's 11th and 12th characters, KR for 0123456789KR; it is not
// part of userData, and Repair derives it again after a load.
void UserDataManager::SetUserKey(std::string_view key) {
    // The ranking's secret and its board entry belong to the old key.
    if (key != userData.UserKey) {
        userData.rankSecret.clear();
        userData.rankNickName.clear();
    }
    userData.UserKey = key;
    // Only a whole key carries a country code.
    countryCode = key.size() == 12 ? std::string(key.substr(10, 2)) : std::string();
    Save();
}

std::string UserDataManager::GetFullUserKey(std::string_view nickName) const {
    return userData.UserKey + Base64::Encode(nickName);
}

void UserDataManager::SetRankSecret(std::string_view secret) {
    userData.rankSecret = secret;
    Save();
}

void UserDataManager::SetRankNickName(std::string_view nickName) {
    userData.rankNickName = nickName;
    Save();
}

// Call this before AddSeasonExp when a season may have changed, or the experience is added to the
// old season's score. Repeating the current season keeps the score.
void UserDataManager::BeginSeason(int season) {
    if (userData.seasonNo == season) {
        return;
    }
    userData.seasonNo = season;
    userData.seasonExp = 0;
    Save();
}

void UserDataManager::AddSeasonExp(int exp) {
    if (exp <= 0) {
        return;
    }
    // Capped rather than wrapped: the server takes no score past it.
    userData.seasonExp = static_cast<int>(
        std::min<long long>(static_cast<long long>(userData.seasonExp) + exp, INT_MAX));
    Save();
}

void UserDataManager::SetSoundState(int state) {
    userEtcInfo.soundState = state;
    SaveEtcInfo();
}

void UserDataManager::SetNotificationState(int state) {
    userEtcInfo.notificationState = state;
    SaveEtcInfo();
}

void UserDataManager::SetLanguageState(int languageType) {
    userEtcInfo.languageType = languageType;
    SaveEtcInfo();
}

void UserDataManager::SetReviewState(int state) {
    userEtcInfo.reviewState = state;
    SaveEtcInfo();
}

void UserDataManager::UpdateBattleCount() {
    ++userEtcInfo.battleCount;
    SaveEtcInfo();
}

void UserDataManager::UpdateGoldCoupon() {
    userData.useGoldCoupon = 1;
    Save();
}

// Each flag is one bit, and setting one keeps the others: 5 with flag 1 becomes 7. A flag already
// set returns early and spares a save.
void UserDataManager::SetTraceState(int flag) {
    if (flag < 0 || flag > 31 || GetTraceState(flag)) {
        return;
    }
    // The work is done unsigned because flag 31 is the sign bit of an int.
    userEtcInfo.traceState = static_cast<int>(static_cast<unsigned>(userEtcInfo.traceState) |
                                              (1u << static_cast<unsigned>(flag)));
    SaveEtcInfo();
}

bool UserDataManager::GetTraceState(int flag) const {
    if (flag < 0 || flag > 31) {
        return false;
    }
    // The shift binds tighter than the mask: for a state of 5 and flag 2, 5 >> 2 is 1, so the flag
    // is set.
    return (static_cast<unsigned>(userEtcInfo.traceState) >> static_cast<unsigned>(flag) & 1u) != 0;
}

// Changes memory only; Load calls it while filling new settings and saves them afterwards.
void UserDataManager::SetDefaultLanguage() {
    userEtcInfo.languageType = static_cast<int>(GetDeviceLanguageType());
}

void UserDataManager::Init() {
    // Until this one is the registered manager, the call is the singleton's
    // registration: a first manager registers, a second one is destroyed with
    // its object before it touches the store.
    if (!CheckInstance() || instance() != this) {
        SingletonComponent<UserDataManager, true>::Init();
        return;
    }
    UpgradeGrade();
    for (const auto& [no, info] : Tables().CharacterList) {
        if (info.UnlockLv == 1 && info.isDefault == 1) {
            AddNewCharacter(no);
            // A current fighter of 0 means none is chosen yet, so the first starting fighter in
            // table order becomes the selected one.
            if (userData.currentSelectCharacterNo == 0) {
                SetCurrentCharacterNo(no);
            }
        }
    }
    LoginDays();
}

void UserDataManager::LoginDays() {
    const int today = Today();
    // A clock set back counts no days; they count again once it passes the
    // day last seen.
    if (today <= userEtcInfo.lastLoginDay) {
        return;
    }
    // The whole gap is added, not just one day: with loginDay 4, last seen on day 100 and today
    // 103, the count becomes 7.
    userEtcInfo.loginDay = static_cast<int>(std::min<long long>(
        static_cast<long long>(userEtcInfo.loginDay) + (today - userEtcInfo.lastLoginDay),
        INT_MAX));
    userEtcInfo.lastLoginDay = today;
    SaveEtcInfo();
    // Load calls this itself for new settings and sets lastLoginDay to today, so a start on that
    // same day returns above and does not call it twice.
    if (NewDayLogin) {
        NewDayLogin();
    }
}

}  // namespace gemfall
