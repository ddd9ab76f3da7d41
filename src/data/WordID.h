#pragma once

#include <array>

namespace gemfall {

// Word IDs of the language table that the code and the scenes name. The
// tables name more (fighters, skills, products); the data check resolves
// those through the tables themselves.
namespace WordID {

// Lobby buttons and common labels.
inline constexpr int Battle = 101;
inline constexpr int Fighters = 102;
inline constexpr int Shop = 103;
inline constexpr int CardShop = 104;
inline constexpr int Ranking = 105;
inline constexpr int Settings = 106;
inline constexpr int StageSelect = 107;
inline constexpr int Ok = 108;
inline constexpr int Cancel = 109;
inline constexpr int Close = 110;
inline constexpr int Select = 111;
inline constexpr int Upgrade = 112;
inline constexpr int Buy = 113;
inline constexpr int MaxLevel = 114;
inline constexpr int WatchAd = 115;
inline constexpr int Open = 116;
inline constexpr int Skip = 117;
inline constexpr int Loading = 118;
inline constexpr int ComingSoon = 119;
inline constexpr int Locked = 120;
inline constexpr int Level = 121;
inline constexpr int Hp = 122;
inline constexpr int Damage = 123;
inline constexpr int MoveSpeed = 124;
inline constexpr int Nickname = 125;

// Match screens.
inline constexpr int Ready = 201;
inline constexpr int Start = 202;
inline constexpr int Alive = 203;
inline constexpr int Kills = 204;
inline constexpr int LevelUp = 205;
inline constexpr int ChooseSkill = 206;
inline constexpr int Revive = 207;
inline constexpr int ReviveOffer = 208;
inline constexpr int Victory = 209;
inline constexpr int Defeat = 210;
inline constexpr int Rank = 211;
inline constexpr int Reward = 212;
inline constexpr int NextStep = 213;
inline constexpr int Continue = 214;
inline constexpr int ToLobby = 215;
inline constexpr int AreaShrinking = 216;
inline constexpr int StepClear = 217;
inline constexpr int Gold = 218;
inline constexpr int Key = 219;
inline constexpr int Exp = 220;
// The HUD's own labels, each at the size it is drawn; the kill notices hold
// {0} (the fallen) and {1} (the killer) or {0} (who killed the player).
inline constexpr int ReadySign = 241;
inline constexpr int FightSign = 242;
inline constexpr int HitSign = 243;
inline constexpr int CriticalSign = 244;
inline constexpr int LevelUpSign = 245;
inline constexpr int LowHpHint = 246;
inline constexpr int DragToMove = 247;
inline constexpr int ChooseSkillTitle = 248;
inline constexpr int TakeSkill = 249;
inline constexpr int Healer = 250;
inline constexpr int Ability = 251;
inline constexpr int GateHint = 252;
inline constexpr int Paused = 253;
inline constexpr int Home = 254;
inline constexpr int SlainBy = 255;
inline constexpr int KilledBy = 256;
inline constexpr int ExpCaption = 257;
inline constexpr int ContinueButton = 258;
inline constexpr int VictorySign = 259;
inline constexpr int DefeatSign = 260;

// Settings, notices and popups. Sound and Notifications are followed by the
// state ("ON" / "OFF"), CardShopRefresh by the countdown.
inline constexpr int SettingsTitle = 401;
inline constexpr int Sound = 402;
inline constexpr int Notifications = 403;
inline constexpr int Language = 404;
inline constexpr int ChangeNickname = 405;
inline constexpr int RateGame = 406;
inline constexpr int NicknameOnce = 407;
inline constexpr int NicknameRefused = 408;
inline constexpr int Terms = 409;
inline constexpr int Privacy = 410;
inline constexpr int AgreementQuestion = 411;
inline constexpr int Agree = 412;
inline constexpr int RateQuestion = 413;
inline constexpr int Later = 414;
inline constexpr int NotEnoughGold = 415;
inline constexpr int NoAdvertisement = 416;
inline constexpr int SeasonRanking = 417;
inline constexpr int MyRank = 418;
inline constexpr int QuitQuestion = 419;
inline constexpr int CardShopRefresh = 428;
inline constexpr int Free = 429;
inline constexpr int NoNetwork = 430;
inline constexpr int NewFighter = 431;
inline constexpr int Chest = 432;
inline constexpr int ChestReady = 433;
inline constexpr int PickCard = 434;
inline constexpr int PickOneMore = 435;
inline constexpr int ChestHint = 436;
inline constexpr int StageLockedHint = 437;
// A lobby button whose screen is not in the game yet.
inline constexpr int ScreenComingSoon = 438;
// The gem-restore offer, and the game's own advertisement.
inline constexpr int GemRestore = 439;
inline constexpr int GemRestoreOffer = 440;
inline constexpr int AdTagline = 441;
inline constexpr int AdAction = 442;
inline constexpr int AdRewardEarned = 443;
// The result's double reward for an advertisement.
inline constexpr int DoubleReward = 445;
// How fighters grow.
inline constexpr int FighterLevels = 446;
inline constexpr int FighterLevelsHelp = 447;
// Told when the data folder cannot be used, and when a stage's files are
// damaged.
inline constexpr int DataFolderUnusable = 470;
inline constexpr int StageCannotStart = 471;
// The shop: a product's bonus ({0} the gold), how a purchase went, the
// store's sheet, and a card-shop slot already taken.
inline constexpr int ShopBonus = 490;
inline constexpr int PurchaseFailed = 491;
inline constexpr int PurchasePending = 492;
inline constexpr int PurchaseHeading = 493;
inline constexpr int PurchaseNote = 494;
inline constexpr int CardTaken = 495;
// Told when the settings store cannot write.
inline constexpr int ProgressNotSaved = 460;
// The chest pop-up.
inline constexpr int ChestRewards = 450;
inline constexpr int BonusPick = 451;
// The nickname field's keys switch: Hangul jamo or Latin letters.
inline constexpr int HangulKeys = 481;
inline constexpr int LatinKeys = 482;
inline constexpr int HangulKeysHint = 483;
// The start-up: the game's title under the maker's logo, and a load that
// cannot go on.
inline constexpr int GameTitle = 520;
inline constexpr int LoadFailed = 521;
inline constexpr int Quit = 522;

// Town reward offers.
inline constexpr int HealerOffer = 3001;
inline constexpr int AbilityOffer = 3002;

inline constexpr std::array kAll = {
    Battle,
    Fighters,
    Shop,
    CardShop,
    Ranking,
    Settings,
    StageSelect,
    Ok,
    Cancel,
    Close,
    Select,
    Upgrade,
    Buy,
    MaxLevel,
    WatchAd,
    Open,
    Skip,
    Loading,
    ComingSoon,
    Locked,
    Level,
    Hp,
    Damage,
    MoveSpeed,
    Nickname,
    Ready,
    Start,
    Alive,
    Kills,
    LevelUp,
    ChooseSkill,
    Revive,
    ReviveOffer,
    Victory,
    Defeat,
    Rank,
    Reward,
    NextStep,
    Continue,
    ToLobby,
    AreaShrinking,
    StepClear,
    Gold,
    Key,
    Exp,
    ReadySign,
    FightSign,
    HitSign,
    CriticalSign,
    LevelUpSign,
    LowHpHint,
    DragToMove,
    ChooseSkillTitle,
    TakeSkill,
    Healer,
    Ability,
    GateHint,
    Paused,
    Home,
    SlainBy,
    KilledBy,
    ExpCaption,
    ContinueButton,
    VictorySign,
    DefeatSign,
    SettingsTitle,
    Sound,
    Notifications,
    Language,
    ChangeNickname,
    RateGame,
    NicknameOnce,
    NicknameRefused,
    Terms,
    Privacy,
    AgreementQuestion,
    Agree,
    RateQuestion,
    Later,
    NotEnoughGold,
    NoAdvertisement,
    SeasonRanking,
    MyRank,
    QuitQuestion,
    CardShopRefresh,
    Free,
    NoNetwork,
    NewFighter,
    Chest,
    ChestReady,
    PickCard,
    PickOneMore,
    ChestHint,
    StageLockedHint,
    ScreenComingSoon,
    GemRestore,
    GemRestoreOffer,
    AdTagline,
    AdAction,
    AdRewardEarned,
    DoubleReward,
    FighterLevels,
    FighterLevelsHelp,
    DataFolderUnusable,
    StageCannotStart,
    ProgressNotSaved,
    ChestRewards,
    BonusPick,
    HangulKeys,
    LatinKeys,
    HangulKeysHint,
    GameTitle,
    LoadFailed,
    Quit,
    HealerOffer,
    AbilityOffer,
    ShopBonus,
    PurchaseFailed,
    PurchasePending,
    PurchaseHeading,
    PurchaseNote,
    CardTaken,
};

}  // namespace WordID

}  // namespace gemfall
