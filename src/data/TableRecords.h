#pragma once

#include <array>
#include <string>
#include <vector>

namespace gemfall {

// What a price is paid in.
enum class ItemPriceType {
    showAds = 2,  // rewarded advertisements; the price is a count of ads
    gem = 11,
    gold = 12,
    dayLogin = 21,  // unlocked by login days; the price is a day count
};

// What a reward or a product gives.
enum class RewardItemType {
    character = 1,  // a fighter, or cards of a fighter
    key = 11,
    gold = 12,
    chest = 21,
};

// In-match pick-ups.
enum class PlayItemType { gem = 0, heal = 1 };

// The interface language; the value indexes a word's per-language entries.
enum class LanguageType { KOR = 0, ENG = 1, NONE = 2 };

enum class SkillType {
    weaponDistance = 1,
    weaponSpeed = 2,
    moveSpeed = 3,
    weaponSize = 4,
    weaponThrowSide = 5,
    weaponThrowBack = 6,
    weaponReboundWall = 7,
    increaseDamage = 8,
    increaseMaxHP = 9,
    criticalChance = 10,
    penetrationWall = 11,
    penetrationEnemy = 12,
    reloadSpeed = 13,
    poison = 14,
    explosion = 15,
    weaponCount = 16,
};
inline constexpr int kSkillTypeCount = 16;

// A fighter of the collection.
struct TableCharacterInfo {
    int No = 0;
    std::string Name;
    int WeaponNo = 0;
    // Player grade at which a default fighter unlocks.
    int UnlockLv = 0;
    // Resource path of the portrait sprite.
    std::string UI;
    std::string Sound;
    std::string Desc;
    // How a non-default fighter is obtained: gold, showAds or dayLogin.
    ItemPriceType PriceType = ItemPriceType::gold;
    // Gold, number of ads or number of login days, by PriceType.
    int Price = 0;
    // Word ID of the text that explains how the fighter is obtained.
    int PriceDesc = 0;
    std::string AimUI;
    float AimUIScale = 0.0f;
    // 1: unlocks by grade; with UnlockLv 1 owned from the start.
    int isDefault = 0;
};

// A fighter's collection level; row n of a fighter is level n.
struct TableCharacterAbilityInfo {
    int No = 0;
    int Lv = 0;
    ItemPriceType PriceType = ItemPriceType::gold;
    // Gold needed to upgrade to this level.
    int Price = 0;
    // Cards of this fighter needed to upgrade to this level.
    int upgradeNeedAmount = 0;
    int PlayRespawnTime = 0;
    float hp = 0.0f;
    float damage = 0.0f;
    float moveSpeed = 0.0f;
    // Granted to whoever kills this fighter.
    float dieHPBonus = 0.0f;
    float dieDamageBonus = 0.0f;
};

// A fighter's in-match level; row n of a fighter is level n.
struct TableCharacterAbilityPlayInfo {
    int No = 0;
    int Lv = 0;
    float hp = 0.0f;
    float damage = 0.0f;
    float moveSpeed = 0.0f;
    // Increase over the fighter's previous row (0 on its first row), added
    // when the fighter reaches this level in a match.
    float addHp = 0.0f;
    float addDamage = 0.0f;
    float addMoveSpeed = 0.0f;
};

struct TableSkillInfo {
    SkillType skillNo = SkillType::weaponDistance;
    std::string Icon;
    // Word IDs of the name, the message when taken, and a description.
    int Name = 0;
    int SelectDesc = 0;
    int Desc = 0;
    // Relative weight with which the skill is offered.
    int Prob = 0;
};

// A skill's level; row n of a skill is level n.
struct TableSkillAbilityInfo {
    SkillType skillNo = SkillType::weaponDistance;
    int Lv = 0;
    float AbilityValue01 = 0.0f;
    float AbilityValue02 = 0.0f;
};

inline constexpr int kEnemySkillSlots = 6;

// One candidate line-up for the computer-driven fighters of a stage step.
struct TableCharacterEnemyInfo {
    int StageNo = 0;
    int Step = 0;
    // Collection level of the opponents.
    int CharacterLv = 0;
    // In-match level they start at.
    int PlayLv = 0;
    // Brain profile that drives them.
    int AIIndex = 0;
    // Skills they start with (SkillType numbers, 0 = none) and their levels.
    std::array<int, kEnemySkillSlots> Skill{};
    std::array<int, kEnemySkillSlots> SkillLv{};
};

// A step of the chest sequence.
struct TableChestInfo {
    int chestStep = 0;
    // Reward list the chest draws from.
    int chestNo = 0;
    int needKey = 0;
    // Seconds of the chest's timer.
    int waitTime = 0;
    // Rewards drawn when opened, and how many the player may take.
    int selectCount = 0;
    int pickCount = 0;
    int adsPickCount = 0;
    std::string goods;
};

struct TableChestRewardInfo {
    int chestNo = 0;
    // character (cards of an owned fighter) or gold.
    RewardItemType itemType = RewardItemType::gold;
    int item = 0;
    int amount = 0;
    // Weight of the row in the draw.
    int prob = 0;
    std::string goods;
};

// A product of the shop.
struct TableShopInfo {
    int ProductNo = 0;
    int ProductCategory = 0;
    float Price = 0.0f;
    // What the product gives, as a RewardItemType number (12 = gold).
    int ItemType = 0;
    int Amount = 0;
    int BonusAmount = 0;
    std::string Goods;
    // Word IDs of the name and the description.
    int Name = 0;
    int Desc = 0;
};

// A product of the card shop.
struct TableChestShopInfo {
    int ProductNo = 0;
    // 2 marks fighter-card products.
    int Category = 0;
    RewardItemType ItemType = RewardItemType::character;
    // The fighter number.
    int Item = 0;
    ItemPriceType PriceType1 = ItemPriceType::gold;
    int Price1 = 0;
    int Amount1 = 0;
    ItemPriceType PriceType2 = ItemPriceType::gold;
    int Price2 = 0;
    int Amount2 = 0;
    std::string Goods;
    int Name = 0;
    int Desc = 0;
};

// A step of a stage; row n of a stage is step n.
struct TableStageInfo {
    int StageNo = 0;
    std::string Name;
    std::string IMG;
    // Arena map to load.
    int MapIndex = 0;
    // Fighters at the start of the step, the player included.
    int EnemyCount = 0;
    // Total fighters of the step, the player included.
    int TotalEnemyCount = 0;
    // 1: the stage can be chosen.
    int IsOpen = 0;
};

inline constexpr int kLanguageColumnCount = 11;

// One word in one language; FontSize 0 when the table gives none.
struct LanguageInfo {
    std::string Text;
    int FontSize = 0;
};

// A word in every language, in the column order KOR, ENG, FR, ES, DE, ZH-chs,
// RU, JA, AR-XA, VI, ZH-cht.
struct LanguageData {
    int ID = 0;
    std::array<LanguageInfo, kLanguageColumnCount> Data;
};

// One drawn chest reward.
struct FindChestInfo {
    RewardItemType ItemType = RewardItemType::gold;
    // Fighter number, or the reward row's item.
    int Item = 0;
    int Amount = 0;
    // Weight in the draw.
    int prob = 0;
    // Running total of the weights up to this candidate.
    int probSum = 0;
    std::string goods;
};

// What an opened chest offers.
struct FindChestList {
    std::vector<FindChestInfo> list;
    int pickCount = 0;
    int adsPickCount = 0;
    std::string goods;
};

}  // namespace gemfall
