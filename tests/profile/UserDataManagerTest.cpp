/*
 * Tests the player's profile through its whole life: made on a first start, changed and saved,
 * loaded again, reset, and kept from loss when a stored record or the store itself cannot be read.
 * The usual path is Start, then some changes, then either Stored, which decrypts what the
 * preferences hold, or Restart, which reopens the store and loads from it. The manager object
 * outlives a Restart, so references to it and callbacks set on it stay in use. Keys and the game's
 * own tables are shared by the whole process, so tests that swap them put them back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>

#include "ProfileFixture.h"
#include "core/TimeManager.h"
#include "platform/store/Base64.h"
#include "platform/store/RawStore.h"

namespace gemfall::test {
namespace {

using UserDataManagerTest = ProfileTest;

// The fixture's clock stands still until AdvanceDays moves it, so times can be compared for
// equality with no tolerance.
int Now() {
    return TimeManager::instance()->GetCurrentTime();
}

int Today() {
    return TimeManager::instance()->GetCurrentDay();
}

TEST_F(UserDataManagerTest, AFirstStartMakesAndStoresANewProfile) {
    UserDataManager& manager = Manager();
    int newDays = 0;
    // Set before Load and Init, which is why this test does not use Start: by the time Start
    // returns, the first login has already been counted.
    manager.NewDayLogin = [&newDays] { ++newDays; };
    manager.Load();
    manager.Init();

    EXPECT_EQ(manager.GetGold(), 0);
    EXPECT_EQ(manager.GetKey(), 0);
    EXPECT_EQ(manager.GetGrade(), 1);
    EXPECT_EQ(manager.GetExp(), 0);
    EXPECT_EQ(manager.GetNickName(), "Player");
    EXPECT_EQ(manager.GetCurrentStageNo(), 1);
    EXPECT_EQ(manager.GetCurrentStageStep(), 0);
    EXPECT_EQ(manager.GetChestStep(), 1);
    EXPECT_EQ(manager.GetChestOpenTime(), Now() - UserDataManager::kNewChestAge)
        << "the first chest is ready at once";
    EXPECT_EQ(manager.GetUserCharacterNoList(), (std::vector<int>{1, 2}))
        << "the fighters with grade 1 and default, in table order";
    EXPECT_EQ(manager.GetCurrentCharacterNo(), 1);
    EXPECT_EQ(manager.GetLoginDay(), 1);
    EXPECT_EQ(manager.userEtcInfo.lastLoginDay, Today());
    EXPECT_EQ(newDays, 1) << "a new install is a new day's login";
    EXPECT_TRUE(manager.GetUserKey().empty());

    // Both records are stored as compact JSON in field order; the profile is
    // encrypted.
    const std::string stored = Prefs::GetString(UserDataManager::kGameDataKey);
    // The nickname stands for the whole text: if it can be found in the stored string, the profile
    // was not encrypted.
    EXPECT_EQ(stored.find("Player"), std::string::npos);
    const auto plain = AES256Cipher::AES_decrypt(stored, ProfileKeys::Current().profileKey);
    ASSERT_TRUE(plain);
    // rfind with position 0 asks whether the text starts with this. The expected part stops at the
    // gold's value because the mask makes that number different from run to run.
    EXPECT_EQ(plain->rfind("{\"UserKey\":\"\",\"nickName\":\"Player\",\"grade\":1,\"exp\":0,"
                           "\"goldList\":[{\"value\":",
                           0),
              0u)
        << *plain;
    EXPECT_NE(plain->find("\"currentSelectCharacterNo\":1,\"characterList\":[{\"characterNo\":1,"
                          "\"lv\":1,\"amount\":0},{\"characterNo\":2,\"lv\":1,\"amount\":0}],"
                          "\"shopCardList\":[],\"shopChestRefreshTime\":0"),
              std::string::npos)
        << *plain;
    EXPECT_EQ(plain->find('\n'), std::string::npos);
    const std::string etc = Prefs::GetString(UserDataManager::kEtcInfoKey);
    // The settings are compared without decrypting, as they are stored in plain JSON. The expected
    // start stops before the language's value.
    EXPECT_EQ(etc.rfind("{\"soundState\":0,\"notificationState\":0,\"languageType\":", 0), 0u);
    EXPECT_NE(etc.find("\"loginDay\":1,\"traceState\":0}"), std::string::npos) << etc;
}

// Gold and keys go through the same cases, since both are held as a masked pair and spent by the
// same rules.
TEST_F(UserDataManagerTest, SpendingAtTheBoundaryAndTheMask) {
    UserDataManager& manager = Start();
    struct Case {
        int held;
        int price;
        bool paid;
        int left;
    };
    // The exact price can be paid, one short is refused and costs nothing, and a price of 0
    // succeeds. A negative price is refused: paying -10 from 50 must not turn into 60.
    const Case cases[] = {
        {100, 100, true, 0}, {99, 100, false, 99}, {0, 0, true, 0}, {50, -10, false, 50}};
    for (const Case& c : cases) {
        // Adding the difference sets the amount to exactly `held`. The second case leaves 99, so
        // the third, which needs 0, adds -99; a negative addition is therefore allowed.
        manager.AddGold(c.held - manager.GetGold());
        manager.AddKey(c.held - manager.GetKey());
        EXPECT_EQ(manager.UseGold(c.price), c.paid) << c.held << " gold, price " << c.price;
        EXPECT_EQ(manager.GetGold(), c.left);
        EXPECT_EQ(manager.UseKey(c.price), c.paid) << c.held << " keys, price " << c.price;
        EXPECT_EQ(manager.GetKey(), c.left);
    }

    EXPECT_EQ(manager.AddGold(500 - manager.GetGold()), 500);
    // The stored pair has to add up to the amount. With a randValue of 3000 and 500 gold, the
    // stored value is -2500.
    const UserDataInt gold = Stored().value().goldList.at(0);
    EXPECT_EQ(gold.value + gold.randValue, 500);
    // The lower bound is what hides the amount: with a mask of at least 100, the stored value for
    // 500 gold is 400 or less.
    EXPECT_GE(gold.randValue, 100);
    EXPECT_LT(gold.randValue, 10000);
    EXPECT_NE(gold.value, 500) << "the stored numbers never show the amount";

    // No upper limit, but no overflow either.
    EXPECT_EQ(manager.AddGold(INT_MAX), INT_MAX);
    // 500 plus INT_MAX has already stopped at INT_MAX, and one more must not wrap round to a
    // negative amount.
    EXPECT_EQ(manager.AddGold(1), INT_MAX);
    // The largest amount also has to survive the mask: the value is stored as INT_MAX minus a
    // positive number, which still fits an int.
    EXPECT_EQ(Restart().GetGold(), INT_MAX);
}

TEST_F(UserDataManagerTest, GradeFollowsTheGradeTableClamped) {
    UserDataManager& manager = Start();
    struct Case {
        int exp;
        int grade;
    };
    // The table: grade 1 at 0, grade 2 at 100, grade 3 at 250, ... 50 at 63700.
    const Case cases[] = {{0, 1},      {99, 1},     {100, 2},         {250, 3},
                          {63699, 49}, {63700, 50}, {2000000000, 50}, {-5, 1}};
    for (const Case& c : cases) {
        // Experience is set by adding the difference, so it also goes down. The last step adds
        // -2000000005, which is still within the range of an int.
        manager.AddExp(c.exp - manager.GetExp());
        // The grade is worked out again from the experience each time, not just raised: 63699 is
        // one short of 50, and going from 2000000000 to -5 takes the grade from 50 back to 1.
        manager.UpgradeGrade();
        EXPECT_EQ(manager.GetGrade(), c.grade) << c.exp << " exp";
    }
    EXPECT_EQ(Stored()->grade, 1) << "the last grade reached is stored";
}

TEST_F(UserDataManagerTest, FightersLevelsCardsAndUnlocks) {
    UserDataManager& manager = Start();
    // Fighter 1 came with the new profile, so adding it again must change nothing.
    manager.AddNewCharacter(1);
    EXPECT_EQ(manager.GetUserCharacterNoList().size(), 2u) << "owned once only";
    manager.SetCharacterLv(99, 5);
    manager.AddCharacterCardAmount(99, 5);
    EXPECT_EQ(manager.GetCharacterInfo(99), nullptr) << "a fighter not owned is left alone";

    // The grade unlocks: fighter 3 at grade 5, fighter 4 at grade 10.
    EXPECT_TRUE(manager.GetLvUpUnlockCharacter().empty());
    // The two calls answer different questions. The list holds fighters whose grade is reached and
    // who are not owned yet; this one says whether any fighter unlocked by grade is still to be
    // had, now or later.
    EXPECT_TRUE(manager.IsLvUpUnlockCharacter());
    // A new profile has no experience, so adding the threshold of grade 5 lands exactly on it.
    manager.AddExp(tables.GetGradeExp(5));
    manager.UpgradeGrade();
    EXPECT_EQ(manager.GetLvUpUnlockCharacter(), std::vector<int>{3});
    manager.AddNewCharacter(3);
    manager.AddNewCharacter(4);
    // False as soon as fighters 3 and 4 are owned, although the profile is at grade 5 and fighter
    // 4 unlocks at 10: ownership decides, not grade.
    EXPECT_FALSE(manager.IsLvUpUnlockCharacter());

    // Levels 1, 2 and 2 (and 1) average down.
    manager.SetCharacterLv(2, 2);
    manager.SetCharacterLv(3, 2);
    // Fighters 1 to 4 have levels 1, 2, 2 and 1: 6 divided by 4 is 1.5, cut to 1.
    EXPECT_EQ(manager.GetCharacterLvAvg(), 1);
    manager.SetCharacterLv(1, 3);
    manager.SetCharacterLv(4, 3);
    // Now the levels are 3, 2, 2 and 3: 10 divided by 4 is 2.5, cut to 2 and not rounded to 3.
    EXPECT_EQ(manager.GetCharacterLvAvg(), 2);

    // Upgrade badge: enough cards for the next level of one fighter.
    EXPECT_FALSE(manager.IsUpgradeEnableCharacter());
    // Fighter 2 is at level 2, and the cards needed to reach a level are listed in the row of that
    // level, hence the 3.
    const int need = tables.GetCharacterAbilityInfo(2, 3)->upgradeNeedAmount;
    manager.AddCharacterCardAmount(2, need);
    EXPECT_TRUE(manager.IsUpgradeEnableCharacter());
    // Holding exactly the needed cards is enough; one fewer switches the badge off again.
    manager.AddCharacterCardAmount(2, -1);
    EXPECT_FALSE(manager.IsUpgradeEnableCharacter());

    // Ads toward a fighter sold for ads; login days toward another.
    EXPECT_EQ(manager.GetCharacterShowAdsCount(7), 0);
    // Fighter 7 is not owned. Its ads are counted apart from the owned fighters, so the count can
    // grow before the fighter is there.
    manager.AddCharacterShowAdsAmount(7);
    manager.AddCharacterShowAdsAmount(7);
    EXPECT_EQ(manager.GetCharacterShowAdsCount(7), 2);
    EXPECT_TRUE(manager.IsDayLoginUnlockCharacter().empty());
    // Six days take the login day from 1 to 7, which is enough for fighter 8. The days are counted
    // by the login at the restart, not by the clock moving.
    AdvanceDays(6);
    Restart();
    EXPECT_EQ(manager.IsDayLoginUnlockCharacter(), std::vector<int>{8});

    const UserCharacterInfo* second = manager.GetCharacterInfo(2);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->lv, 2);
    EXPECT_EQ(second->amount, need - 1);
    EXPECT_EQ(manager.GetCharacterShowAdsCount(7), 2) << "all of it was stored";
}

TEST_F(UserDataManagerTest, TheCardShopOffersOwnedFightersWithoutRepeats) {
    UserDataManager& manager = Start();
    // More slots than the two fighters of a new profile, so the shop has to leave slots out and
    // not fill them with repeats.
    manager.cardSlotAmount = 4;
    manager.SetShopCardList();
    std::vector<int> cards;
    for (const UserShopCardInfo& slot : manager.GetShopCardList()) {
        cards.push_back(slot.cardNo);
        EXPECT_EQ(slot.state, 0);
    }
    // The draw is random, so the cards are sorted before they are compared.
    std::sort(cards.begin(), cards.end());
    EXPECT_EQ(cards, (std::vector<int>{1, 2})) << "fewer owned fighters than slots";
    EXPECT_EQ(manager.GetShopCardRefreshTime(), Now());

    // Together with the first two this makes eight owned fighters, so four slots can now be filled
    // without a repeat.
    for (int no = 3; no <= 8; ++no) {
        manager.AddNewCharacter(no);
    }
    // One draw would prove little. Four independent picks out of eight differ about 41 times in
    // 100, but twenty such draws in a row would practically never all be free of repeats.
    for (int draw = 0; draw < 20; ++draw) {
        manager.SetShopCardList();
        std::set<int> offered;
        for (const UserShopCardInfo& slot : manager.GetShopCardList()) {
            offered.insert(slot.cardNo);
        }
        EXPECT_EQ(manager.GetShopCardList().size(), 4u);
        EXPECT_EQ(offered.size(), 4u) << "never the same product twice";
    }

    const int card = manager.GetShopCardList().front().cardNo;
    manager.SetShopCardState(card, 2);
    EXPECT_EQ(manager.GetShopCardState(card), 2);
    // A product that is not on offer reads as state 0, the same as one just drawn; callers cannot
    // tell the two apart by this value.
    EXPECT_EQ(manager.GetShopCardState(999), 0);
    EXPECT_EQ(Stored()->shopCardList.front().state, 2);
}

TEST_F(UserDataManagerTest, LoginDaysCountCalendarDays) {
    UserDataManager& manager = Start();
    int newDays = 0;
    // Set after Start, so the login of the first start is not in the count. `told` in the cases
    // below is a running total.
    manager.NewDayLogin = [&newDays] { ++newDays; };
    struct Case {
        int advance;
        int loginDay;
        int told;
    };
    // Each advance is relative to the case before. From day D they lead to D, D+3, D+1, D+2 and
    // D+4. The day last seen stays at D+3 while the clock is behind it, so the last case adds one
    // day and not two. Three days at once raise the login day by 3 but call NewDayLogin once.
    const Case cases[] = {
        {0, 1, 0},   // the same day again
        {3, 4, 1},   // three days later
        {-2, 4, 1},  // a clock set back counts nothing
        {1, 4, 1},   // nor until it passes the day last seen
        {2, 5, 2},
    };
    for (const Case& c : cases) {
        AdvanceDays(c.advance);
        Restart();
        EXPECT_EQ(manager.GetLoginDay(), c.loginDay) << "after " << c.advance << " days";
        EXPECT_EQ(newDays, c.told);
    }
}

TEST_F(UserDataManagerTest, UserKeyCountryCodeAndRankingIdentity) {
    UserDataManager& manager = Start();
    // With no user key yet, the full key is the encoded nickname alone.
    EXPECT_EQ(manager.GetFullUserKey(), Base64::Encode("Player"));
    // Twelve characters, of which the last two are the country code.
    manager.SetUserKey("ABCDEFGHIJKR");
    EXPECT_EQ(manager.GetCountryCode(), "KR");
    // The name starts with a Hangul syllable of three UTF-8 bytes, so the encoding has to work on
    // bytes and not on characters.
    manager.SetNickName("\xea\xb0\x80 Gem");
    EXPECT_EQ(manager.GetFullUserKey(), "ABCDEFGHIJKR" + Base64::Encode("\xea\xb0\x80 Gem"));
    EXPECT_EQ(Restart().GetCountryCode(), "KR") << "derived again from the stored key";

    // Keys of 11, 13 and 0 characters: only the full length of 12 gives a country code, and a code
    // derived earlier must not remain.
    for (const std::string_view key : {"ABCDEFGHIJK", "ABCDEFGHIJKRX", ""}) {
        manager.SetUserKey(key);
        EXPECT_EQ(manager.GetCountryCode(), "") << key;
    }
}

TEST_F(UserDataManagerTest, SettingsCountersAndTraceBits) {
    UserDataManager& manager = Start();
    manager.SetSoundState(1);
    manager.SetLanguageState(0);
    manager.UpdateBattleCount();
    EXPECT_TRUE(manager.ChangeNickNameEnable());
    manager.UpdateChangeNickName();
    EXPECT_FALSE(manager.ChangeNickNameEnable());
    manager.SetTraceState(0);
    manager.SetTraceState(31);
    // Only 0 to 31 are bits of the trace state. 32 and -1 must be dropped before the shift,
    // because shifting a 32-bit number by them is undefined in C++.
    manager.SetTraceState(32);
    manager.SetTraceState(-1);
    manager.UpdateGoldCoupon();
    manager.UpdateOpenChest(3);

    // From here on the values come from the file, so each setter above has to have stored its
    // change.
    Restart();
    EXPECT_EQ(manager.GetSoundState(), 1);
    EXPECT_EQ(manager.GetLanguageType(), 0);
    EXPECT_EQ(manager.GetBattleCount(), 1);
    EXPECT_FALSE(manager.ChangeNickNameEnable());
    EXPECT_TRUE(manager.GetTraceState(0));
    EXPECT_TRUE(manager.GetTraceState(31));
    EXPECT_FALSE(manager.GetTraceState(1));
    // Bit 0 is set, so a read that let 32 wrap round to bit 0 would show up here as true.
    EXPECT_FALSE(manager.GetTraceState(32));
    EXPECT_EQ(manager.GetGoldCoupon(), 1);
    EXPECT_EQ(manager.GetChestStep(), 3);
    // Opening a chest sets its time to one second before now. The clock has not moved since, so
    // the difference is exact.
    EXPECT_EQ(manager.GetChestOpenTime(), Now() - 1);
}

TEST_F(UserDataManagerTest, ResetStartsANewProfileNextTime) {
    UserDataManager& manager = Start();
    manager.AddGold(300);
    manager.SetCurrentStageNo(4);
    manager.ResetData();
    // The result is checked after a restart, since the new profile is made when the next Load
    // finds none stored.
    Restart();
    EXPECT_EQ(manager.GetGold(), 0);
    EXPECT_EQ(manager.GetCurrentStageNo(), 1);
}

// A second manager that wakes while one is registered goes at once, with its
// whole object, before it writes its empty profile over the saved one. The
// game's tables are the ones the profile reads when none are set, as in the
// game.
TEST_F(UserDataManagerTest, ASecondManagerWakingIsDestroyedBeforeItTouchesTheStore) {
    TableManager& game = TableManager::instance();
    // These tables belong to the process and outlast the test, so the old lists are kept here and
    // put back below.
    const auto savedCharacters = game.CharacterList;
    const auto savedGrades = game.LvExpList;
    game.CharacterList = tables.CharacterList;
    game.LvExpList = tables.LvExpList;

    UserDataManager& manager = Start();
    manager.AddGold(300);
    manager.SetCurrentStageNo(3);
    manager.SetCurrentStageStep(2);
    const std::string storedProfile = Prefs::GetString(UserDataManager::kGameDataKey);
    const std::string storedSettings = Prefs::GetString(UserDataManager::kEtcInfoKey);

    GameObject& second = GameObject::Create("second");
    // Turns false once the object is destroyed. `second` is a plain reference and must not be used
    // after the component is added.
    const ObjectRef<GameObject> secondRef(second);
    // The component wakes inside this call and is destroyed with its object before the call is
    // over, so its return value is not used.
    second.AddComponent<UserDataManager>();

    EXPECT_FALSE(secondRef) << "destroyed at once with its object";
    EXPECT_EQ(UserDataManager::instance(), &manager);
    EXPECT_EQ(Prefs::GetString(UserDataManager::kGameDataKey), storedProfile);
    EXPECT_EQ(Prefs::GetString(UserDataManager::kEtcInfoKey), storedSettings);
    // Runs the engine on after the duplicate is gone: its removal must not take the registration
    // away from the first manager later either.
    Step();
    EXPECT_EQ(UserDataManager::instance(), &manager);
    EXPECT_EQ(manager.GetGold(), 300);

    // Put back before the last restart, which does not need them because Manager() sets the
    // fixture's own tables.
    game.CharacterList = savedCharacters;
    game.LvExpList = savedGrades;
    UserDataManager& again = Restart();
    EXPECT_EQ(again.GetGold(), 300);
    EXPECT_EQ(again.GetCurrentStageNo(), 3);
    EXPECT_EQ(again.GetCurrentStageStep(), 2);
}

TEST_F(UserDataManagerTest, AnUnreadableStoredProfileIsKeptAsideAndTheStartGoesOn) {
    Start().AddGold(77);
    // Decrypts without trouble but holds an array, so it gets past the first check and fails the
    // second.
    const std::string notJson =
        AES256Cipher::AES_encrypt("[1,2]", ProfileKeys::Current().profileKey).value();
    struct Case {
        std::string stored;
        std::string_view why;
        std::string_view asideKey;
    };
    // A second, different text gets a key with a number, so the first one is not overwritten. The
    // third case repeats the first text, which is found under its old key and needs no new one.
    const Case cases[] = {
        {"this is not a profile", "does not decrypt", "GameDataUnreadable"},
        {notJson, "not a JSON object", "GameDataUnreadable2"},
        {"this is not a profile", "does not decrypt", "GameDataUnreadable"},
    };
    for (const Case& c : cases) {
        // Written over the new profile that the previous round made and stored, so every round
        // starts with an unreadable record.
        Prefs::SetString(UserDataManager::kGameDataKey, c.stored);
        LogCapture log;
        UserDataManager& manager = Restart();
        EXPECT_TRUE(log.Contains(c.why)) << c.stored;
        EXPECT_TRUE(log.Contains(c.asideKey)) << c.stored;
        EXPECT_EQ(Prefs::GetString(c.asideKey), c.stored) << "kept, not overwritten";
        EXPECT_EQ(manager.GetGold(), 0) << "a new profile is played";
        EXPECT_TRUE(Stored()) << "and stored after the old text was kept";
    }
    EXPECT_FALSE(Prefs::HasKey("GameDataUnreadable3")) << "the same text is kept once";
}

// Damage can leave a value of another type than text under a key: it is kept
// aside like unreadable text, or read when its bytes are a readable record.
TEST_F(UserDataManagerTest, AStoredRecordThatIsNoTextIsKeptAsideOrReadByItsBytes) {
    Start().AddGold(77);
    const std::string readable = Prefs::GetString(UserDataManager::kGameDataKey);
    // `value` is an SQL expression put into the statement as it stands, and `aside` is the exact
    // text expected under `asideKey`. An empty `asideKey` means there is nothing to keep.
    struct Case {
        const char* name;
        std::string key;
        std::string value;
        std::string asideKey;
        std::string aside;
        int gold;
    };
    // The bytes start with a zero, so the expected string is given its length, 3; without it, it
    // would end at once and be empty. Damaged settings leave the profile alone, hence the 77 in
    // the last case.
    const Case cases[] = {
        {"a profile that became a number", "GameData", "5", "GameDataUnreadable", "5", 0},
        {"a profile that became bytes", "GameData", "x'00ff41'", "GameDataUnreadable2",
         std::string("\0\xff"
                     "A",
                     3),
         0},
        {"a profile of the right bytes", "GameData", "CAST('" + readable + "' AS BLOB)", "", "",
         77},
        {"settings that became a number", "EtcUserInfo", "7", "EtcUserInfoUnreadable", "7", 77},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the good profile again, so only the damage done below decides the
        // result.
        Prefs::SetString(UserDataManager::kGameDataKey, readable);
        Prefs::Close();
        {
            // The raw connection lives in a block of its own, so it is closed before Prefs opens
            // the same file.
            RawStore raw(dir.path() / Prefs::kFileName);
            raw.Exec("UPDATE prefs SET value = " + c.value + " WHERE key = '" + c.key + "'");
        }
        ASSERT_TRUE(Prefs::Open(dir.path()));
        UserDataManager& manager = Start();
        EXPECT_EQ(manager.GetGold(), c.gold);
        if (!c.asideKey.empty()) {
            EXPECT_EQ(Prefs::GetString(c.asideKey), c.aside) << "kept, not overwritten";
        }
        manager.SetNickName("Saved");
        EXPECT_TRUE(Stored()) << "saved as text from then on";
    }
    // Two damaged profiles were kept, one under each name. The readable bytes and the damaged
    // settings must not add a third.
    EXPECT_FALSE(Prefs::HasKey("GameDataUnreadable3"));
}

// Damage that leaves the profile's own entry readable costs the player
// nothing: the store is carried over at the start and the profile read from it.
TEST_F(UserDataManagerTest, TheProfileIsRecoveredFromADamagedStore) {
    Start().AddGold(123);
    Prefs::Close();
    const std::filesystem::path store = dir.path() / Prefs::kFileName;
    int index = 0;
    {
        RawStore raw(store);
        // SQLite records the first page of every table and index in sqlite_master. Damaging the
        // index's page breaks the database but leaves the table, where the values are, readable.
        index = std::stoi(raw.Query("SELECT rootpage FROM sqlite_master WHERE type = 'index'"));
    }
    RawStore::DamagePage(store, index);
    // Capturing starts before Open, because the store is checked while it opens.
    LogCapture log;
    ASSERT_TRUE(Prefs::Open(dir.path()));
    EXPECT_TRUE(log.Contains("fails its check"));
    UserDataManager& manager = Start();
    EXPECT_EQ(manager.GetGold(), 123);
    EXPECT_TRUE(manager.Save()) << "and saves on, into a sound store";
    // The damaged file is kept under a name of its own beside the new store.
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "settings-damaged-1.sqlite"));
}

TEST_F(UserDataManagerTest, AProfileStoredBeforeTheVersionMemberLoads) {
    UserDataManager& manager = Start();
    manager.AddGold(42);
    std::string plain = UserRecordsJson::Write(manager.userData);
    const std::string member =
        ",\"version\":" + std::to_string(UserRecordsJson::kUserDataVersion) + "}";
    // The old formats are made by cutting this text, which works only while the version is the
    // last member. If that changes, the test stops here instead of storing broken JSON.
    ASSERT_EQ(plain.substr(plain.size() - member.size()), member) << "the last member";
    // Version 2 ended before the ranking's members.
    const std::string ranking =
        ",\"rankSecret\":\"\",\"rankNickName\":\"\",\"seasonNo\":0,\"seasonExp\":0";
    ASSERT_NE(plain.find(ranking), std::string::npos);
    // The two old endings: no version at all, and version 2.
    for (const char* ending : {"}", ",\"version\":2}"}) {
        SCOPED_TRACE(ending);
        std::string old = plain;
        old.replace(old.size() - member.size(), member.size(), ending);
        old.erase(old.find(ranking), ranking.size());
        Prefs::SetString(UserDataManager::kGameDataKey,
                         AES256Cipher::AES_encrypt(old, ProfileKeys::Current().profileKey).value());
        LogCapture log;
        EXPECT_EQ(Restart().GetGold(), 42);
        // Gives the reason along with the result: an old format is a valid profile and must not be
        // reported as an unreadable one.
        EXPECT_FALSE(log.Contains("cannot be read"));
    }
}

TEST_F(UserDataManagerTest, AStoreThatCannotBeReadIsNotWrittenOver) {
    Start().AddGold(40);
    Prefs::Close();
    // For one start the store's file cannot be opened (a folder stands in
    // its place).
    const std::filesystem::path file = dir.path() / Prefs::kFileName;
    std::filesystem::path moved = file;
    moved += ".moved";
    std::filesystem::rename(file, moved);
    std::filesystem::create_directory(file);
    LogCapture log;
    EXPECT_FALSE(Prefs::Open(dir.path()));
    // Done by hand, because Restart expects the store to open and would fail the test here.
    UserDataManager& manager = Manager();
    manager.Load();
    manager.Init();
    manager.AddGold(5);
    EXPECT_EQ(manager.GetGold(), 5) << "the game goes on in memory";
    EXPECT_TRUE(log.Contains("could not be read"));
    // A write still waiting would reach the file once it opens again, and replace the 40 gold with
    // the 5 of this session.
    EXPECT_FALSE(Prefs::HasPendingWrites()) << "nothing waits to overwrite the stored profile";

    // Removes the folder only if it is empty, so the failed start must not have put anything into
    // it.
    std::filesystem::remove(file);
    std::filesystem::rename(moved, file);
    // 40, not 5 or 45: what was earned while the store was closed to the game is not carried into
    // it.
    EXPECT_EQ(Restart().GetGold(), 40);
}

TEST_F(UserDataManagerTest, WithoutItsKeysTheStoredProfileIsLeftAlone) {
    Start().AddGold(60);
    const std::string stored = Prefs::GetString(UserDataManager::kGameDataKey);
    // A copy, because ProfileKeys::Use below replaces the current keys for the whole process.
    const ProfileKeys keys = ProfileKeys::Current();

    // A settings file with a key of the wrong length: named, never shown.
    std::string settings =
        TempDir::Read(std::filesystem::path(GEMFALL_ASSETS_DIR) / ProfileKeys::kFile);
    const std::size_t at = settings.find(keys.transferKey);
    ASSERT_NE(at, std::string::npos);
    // Takes out the last of 32 characters. The 31 that remain are what the log is searched for
    // below.
    settings.erase(at + 31, 1);
    const std::filesystem::path file = dir.path() / "BuildSettings.json";
    TempDir::Write(file, settings);
    LogCapture log;
    EXPECT_FALSE(ProfileKeys::Read(file));
    EXPECT_TRUE(log.Contains("'transferKey' must be 32"));
    for (const std::string& line : log.lines()) {
        EXPECT_EQ(line.find(keys.transferKey.substr(0, 31)), std::string::npos) << line;
        EXPECT_EQ(line.find(keys.profileKey), std::string::npos) << line;
    }

    // With empty keys the stored profile cannot be decrypted, but that says nothing about the
    // profile, so it is neither kept aside nor replaced.
    ProfileKeys::Use(ProfileKeys{});
    UserDataManager& manager = Restart();
    manager.AddGold(5);
    EXPECT_EQ(Prefs::GetString(UserDataManager::kGameDataKey), stored);
    EXPECT_FALSE(Prefs::HasKey(UserDataManager::kUnreadableKey));
    // The keys have to be back before the restart, which decrypts with them. The 5 gold added
    // without them were not stored, so it finds 60.
    ProfileKeys::Use(keys);
    EXPECT_EQ(Restart().GetGold(), 60);
}

}  // namespace
}  // namespace gemfall::test
