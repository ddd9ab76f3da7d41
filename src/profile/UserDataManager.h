#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Immortal.h"
#include "profile/UserRecords.h"

namespace gemfall {

class TableManager;

// The player's profile: currencies, grade, fighters, chests, the card-shop
// offer, stage progress, nickname and device settings. Every operation that
// changes `userData` saves it (encrypted, "GameData") and every one that
// changes `userEtcInfo` saves that (plain JSON, "EtcUserInfo") before it
// returns, so the stored profile is never behind the one in memory.
class UserDataManager final : public Immortal<UserDataManager> {
public:
    static constexpr std::string_view kGameDataKey = "GameData";
    static constexpr std::string_view kEtcInfoKey = "EtcUserInfo";
    // A stored profile that cannot be read is copied here (then "…2", "…3")
    // before anything may write "GameData" again.
    static constexpr std::string_view kUnreadableKey = "GameDataUnreadable";
    static constexpr std::string_view kEtcUnreadableKey = "EtcUserInfoUnreadable";
    // Seconds before now at which a new profile's chest wait began: 10 days,
    // so the first chest is ready at once.
    static constexpr int kNewChestAge = 864000;

    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<UserDataManager>(*this);
    }

    UserData userData;
    UserEtcInfo userEtcInfo;
    // Two-letter country code, from a user key of 12 characters.
    std::string countryCode;
    // Card-shop slots offered by SetShopCardList; set from the game settings.
    int cardSlotAmount = 4;
    // Called when a start falls on a new day (and on a new install), after
    // the settings are saved.
    std::function<void()> NewDayLogin;

    // Load and start.
    void Load();
    // Also the name of the singleton's registration, which it overrides: on
    // any manager but the registered one a call is that registration (as the
    // wake-up's is): it registers the first manager, or destroys a second one
    // with its object, and does nothing else.
    void Init() override;
    // True when the profile reached the disk. False when it is held in
    // memory only (the settings store writes it with its next write that
    // works), or was not saved at all (no keys, or a stored profile that must
    // not be written over).
    bool Save();
    void SaveEtcInfo();
    void ResetData();
    // The profile encrypted with the transfer key, as a portable text; empty
    // when it cannot be made.
    std::string GetUserInfoSaveData();
    // Replaces the profile with the one in `data` and saves it. A text that
    // does not decrypt, parse or pass the profile's checks against the tables
    // changes nothing: false, with `why` told.
    bool SetUserInfoSaveData(std::string_view data, std::string* why = nullptr);
    // The profile in a portable text, checked against `tables`, or none with
    // `why` told.
    static std::optional<UserData> ReadUserInfoSaveData(std::string_view data,
                                                        const TableManager& tables,
                                                        std::string* why = nullptr);

    // Currencies.
    int GetGold() const;
    int GetKey() const;
    int AddGold(int amount);
    int AddKey(int amount);
    bool UseGold(int amount);
    bool UseKey(int amount);

    // Grade and experience.
    int GetGrade() const { return userData.grade; }
    int GetExp() const { return userData.exp; }
    void AddExp(int exp);
    void UpgradeGrade();

    // Fighters.
    int GetCurrentCharacterNo() const { return userData.currentSelectCharacterNo; }
    void SetCurrentCharacterNo(int no);
    const UserCharacterInfo* GetCharacterInfo(int characterNo) const;
    std::vector<int> GetUserCharacterNoList() const;
    void AddNewCharacter(int characterNo);
    void SetCharacterLv(int characterNo, int lv);
    void AddCharacterCardAmount(int characterNo, int amount);
    int GetCharacterLvAvg() const;
    const UserCharacterShowAdsInfo* GetCharacterShowAdsInfo(int characterNo) const;
    int GetCharacterShowAdsCount(int characterNo) const;
    void AddCharacterShowAdsAmount(int characterNo);
    std::vector<int> GetLvUpUnlockCharacter() const;
    bool IsLvUpUnlockCharacter() const;
    std::vector<int> IsDayLoginUnlockCharacter() const;
    bool IsUpgradeEnableCharacter() const;
    // Each of these is one change of the profile with one save, so that a
    // crash never leaves the gold spent without the fighter or the level:
    // false, with nothing changed, when it cannot be done.
    // A gold-priced fighter not owned, paid with its price.
    bool BuyCharacter(int characterNo);
    // An owned fighter's next collection level, paid with its gold and cards.
    bool UpgradeCharacter(int characterNo);
    // One more advertisement watched toward an advertisement-priced fighter
    // not owned; the one that brings the count to the price adds the fighter.
    bool WatchedAdForCharacter(int characterNo);

    // Chest sequence.
    int GetChestStep() const { return userData.chestOpenStep; }
    int GetChestOpenTime() const { return userData.chestOpenRemainTime; }
    void UpdateOpenChest(int step);

    // Card shop.
    void SetShopCardList();
    const std::vector<UserShopCardInfo>& GetShopCardList() const { return userData.shopCardList; }
    int GetShopCardRefreshTime() const { return userData.shopCardRefreshTime; }
    int GetShopCardState(int cardNo) const;
    void SetShopCardState(int cardNo, int state);
    // Takes an offered slot in one save: pays its gold price when
    // `forGold` (the advertisement slot is paid by the advertisement), adds
    // the product's cards to its fighter and marks the slot taken (state 1).
    // False, with nothing changed, when the slot is not offered or taken
    // already, it does not sell cards of a fighter owned, or the gold (or a
    // gold price) is lacking.
    bool TakeShopCard(int cardNo, bool forGold);
    // Read and written without saving.
    int ShopChestRefreshTime() const { return userData.shopChestRefreshTime; }
    void ShopChestRefreshTime(int time) { userData.shopChestRefreshTime = time; }

    // Purchases. A paid purchase is kept as a receipt (saved) before its
    // gold is granted; granting marks it, in the same save, so that a crash
    // between the two neither loses nor doubles it.
    // False when the receipt is kept already (the store told it twice).
    bool AddPurchaseReceipt(const UserPurchaseReceiptInfo& receipt);
    // Grants a kept receipt's gold and marks it granted; the gold granted,
    // or 0 when the receipt is unknown or was granted already.
    int FinishPurchaseReceipt(std::string_view receiptId);
    // Receipts kept and not granted yet, in the order paid.
    std::vector<std::string> GetUnfinishedPurchaseReceipts() const;

    // Stage.
    int GetCurrentStageNo() const { return userData.currentStageNo; }
    void SetCurrentStageNo(int stageNo);
    int GetCurrentStageStep() const { return userData.currentStageStep; }
    void SetCurrentStageStep(int step);

    // Nickname and key.
    const std::string& GetNickName() const { return userData.nickName; }
    void SetNickName(std::string_view nickName);
    bool ChangeNickNameEnable() const { return userEtcInfo.changeNickNameCount == 0; }
    void UpdateChangeNickName();
    const std::string& GetUserKey() const { return userData.UserKey; }
    void SetUserKey(std::string_view key);
    const std::string& GetCountryCode() const { return countryCode; }
    // The ranking identity: the user key and the Base64 of the nickname.
    std::string GetFullUserKey() const { return GetFullUserKey(userData.nickName); }
    // The same under another name.
    std::string GetFullUserKey(std::string_view nickName) const;
    // The ranking server's secret for the user key (a new key drops it) and
    // the name its board shows; each setter saves.
    const std::string& GetRankSecret() const { return userData.rankSecret; }
    void SetRankSecret(std::string_view secret);
    const std::string& GetRankNickName() const { return userData.rankNickName; }
    void SetRankNickName(std::string_view nickName);

    // The season score: experience earned in matches this season. A season
    // other than the one counted starts it again from 0.
    void BeginSeason(int season);
    void AddSeasonExp(int exp);
    int GetSeasonExp() const { return userData.seasonExp; }

    // Settings and counters.
    int GetSoundState() const { return userEtcInfo.soundState; }
    void SetSoundState(int state);
    int GetNotificationState() const { return userEtcInfo.notificationState; }
    void SetNotificationState(int state);
    int GetLanguageType() const { return userEtcInfo.languageType; }
    void SetLanguageState(int languageType);
    int GetReviewState() const { return userEtcInfo.reviewState; }
    void SetReviewState(int state);
    void UpdateBattleCount();
    int GetBattleCount() const { return userEtcInfo.battleCount; }
    int GetLoginDay() const { return userEtcInfo.loginDay; }
    void UpdateGoldCoupon();
    int GetGoldCoupon() const { return userData.useGoldCoupon; }
    void SetTraceState(int flag);
    bool GetTraceState(int flag) const;
    void SetDefaultLanguage();

    // The tables the profile reads; the game's own unless set (tools, tests).
    void SetTables(const TableManager* tables) { tables_ = tables; }

protected:
    void OnInit() override;
    // Going to the background is a quiet moment to fold the store's log.
    void OnApplicationPause(bool paused) override;

private:
    const TableManager& Tables() const;
    static int Now();
    static int Today();
    // The masked amount of a list, and the list changed to `amount`.
    static int Amount(const std::vector<UserDataInt>& list);
    static void SetAmount(std::vector<UserDataInt>& list, long long amount);
    static std::vector<UserDataInt> NewAmountList();
    UserCharacterInfo* FindCharacter(int characterNo);
    // Fills what a loaded or imported profile must not lack.
    void Repair();
    // Copies an unreadable stored record aside under `baseKey` (then
    // `baseKey`2, 3, ...); the key used, or empty when it could not.
    static std::string KeepAside(std::string_view baseKey, const std::string& text);
    // A new profile's record, as the first start makes it.
    void NewProfile();
    void LoginDays();

    const TableManager* tables_ = nullptr;
    // The stored profile could not be read, nor kept aside: it is not written
    // over until a readable profile is imported or the player resets.
    bool saveBlocked_ = false;
    // The settings store could not be read at the load: what is stored is
    // unknown, so nothing of the profile is written over this run.
    bool storeUnread_ = false;
    // The JSON of the last record saved: kept, so that a save reuses its room.
    std::string recordText_;
};

}  // namespace gemfall
