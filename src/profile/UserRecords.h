#pragma once

#include <string>
#include <vector>

#include "data/TableRecords.h"

namespace gemfall {

// An amount stored as two numbers that add up to it, so that the stored
// numbers never show it plainly. Only `value` changes when the amount does.
struct UserDataInt {
    int value = 0;
    int randValue = 0;
};

// An owned fighter.
struct UserCharacterInfo {
    int characterNo = 0;
    // Collection level, from 1.
    int lv = 1;
    // Spare cards toward the next level.
    int amount = 0;
};

// One card-shop slot.
struct UserShopCardInfo {
    // ProductNo of a card-shop product.
    int cardNo = 0;
    // 0 when offered; the card shop sets the others.
    int state = 0;
};

// Advertisements watched toward a fighter sold for ads.
struct UserCharacterShowAdsInfo {
    int characterNo = 0;
    int count = 0;
};

// A purchase the store answered as paid, kept until its gold is granted and
// after, so that a store telling the same payment twice grants it once.
struct UserPurchaseReceiptInfo {
    // The store's id of the payment.
    std::string receiptId;
    // ProductNo of the shop product bought.
    int productNo = 0;
    // Gold the purchase grants.
    int gold = 0;
    // 0 until the gold is granted, then 1.
    int state = 0;
};

// The saved profile; the field names are the stored names, in stored order.
struct UserData {
    // Characters 10 and 11 are the country code.
    std::string UserKey;
    std::string nickName = "Player";
    // Account level, derived from exp.
    int grade = 1;
    // Total account experience.
    int exp = 0;
    std::vector<UserDataInt> goldList;
    std::vector<UserDataInt> keyList;
    // Fighter chosen for the next match.
    int currentSelectCharacterNo = 0;
    // Fighters owned, in the order obtained.
    std::vector<UserCharacterInfo> characterList;
    // The current card-shop offer.
    std::vector<UserShopCardInfo> shopCardList;
    int shopChestRefreshTime = 0;
    // Moment of the last card-shop refresh.
    int shopCardRefreshTime = 0;
    int openFreeChestState = 0;
    std::vector<UserCharacterShowAdsInfo> characterShowAdsList;
    // Stage the player is on, and the last step cleared in it (0: none).
    int currentStageNo = 1;
    int currentStageStep = 0;
    // Step of the chest sequence.
    int chestOpenStep = 1;
    // Moment from which the current chest's wait is counted.
    int chestOpenRemainTime = 0;
    // 1 once the gold coupon has been used.
    int useGoldCoupon = 0;
    // The ranking server's secret for this device's user key: it proves
    // that scores and renames come from here. Never logged or shown.
    std::string rankSecret;
    // The nickname the ranking board shows for this player (empty before
    // the first score reached it); a rename not yet taken by the server
    // leaves it behind the nickname.
    std::string rankNickName;
    // The season the season's experience counts for, and the experience
    // earned in matches in it: the season score.
    int seasonNo = 0;
    int seasonExp = 0;
    // Every purchase the store answered as paid, in the order paid.
    std::vector<UserPurchaseReceiptInfo> purchaseReceiptList;
};

// Settings and counters of the device, stored in plain text.
struct UserEtcInfo {
    // 1: sound off.
    int soundState = 0;
    int notificationState = 0;
    // LanguageType of the interface.
    int languageType = 0;
    int reviewState = 0;
    // Matches finished.
    int battleCount = 0;
    int changeNickNameCount = 0;
    int enemyIndex = 0;
    // Day of the last start.
    int lastLoginDay = 0;
    // Calendar days since the first start, plus one.
    int loginDay = 1;
    // Bit set of the one-time milestones already reported.
    int traceState = 0;
};

// Not saved: a skill a fighter holds during a match.
struct UserSkillInfo {
    SkillType skill = SkillType::weaponDistance;
    int level = 0;
};

}  // namespace gemfall
