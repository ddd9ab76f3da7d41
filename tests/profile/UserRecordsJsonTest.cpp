/*
 * Holds the profile and settings writers to the exact text that the nlohmann library dumps for the
 * same values. LibraryForm builds the expected profile text from a UserData, RichProfile supplies
 * the values, and the first test swaps in one nickname after another. Since whole strings are
 * compared, key order, number form, escapes and the handling of broken UTF-8 all count. Each text
 * is then read back and written again, which must give the same text.
 */
#include <gtest/gtest.h>

#include <climits>
#include <nlohmann/json.hpp>
#include <string>

#include "profile/UserRecordsJson.h"

namespace gemfall::test {
namespace {

using nlohmann::ordered_json;

// The stored form as the JSON library writes it from a whole document: what
// every profile on a device was written in, so the writer must match it byte
// for byte.
std::string LibraryForm(const UserData& data) {
    // Starts from array() because a default ordered_json is null: an empty list, such as keyList
    // in RichProfile, has to come out as [] and not as null.
    const auto list = [](const auto& items, auto member) {
        ordered_json array = ordered_json::array();
        for (const auto& item : items) {
            array.push_back(member(item));
        }
        return array;
    };
    // ordered_json keeps keys in the order they are added, so the order of the assignments below
    // is part of the expected text. Moving one makes the comparison fail.
    ordered_json object;
    object["UserKey"] = data.UserKey;
    object["nickName"] = data.nickName;
    object["grade"] = data.grade;
    object["exp"] = data.exp;
    const auto amount = [](const UserDataInt& a) {
        return ordered_json{{"value", a.value}, {"randValue", a.randValue}};
    };
    object["goldList"] = list(data.goldList, amount);
    object["keyList"] = list(data.keyList, amount);
    object["currentSelectCharacterNo"] = data.currentSelectCharacterNo;
    object["characterList"] = list(data.characterList, [](const UserCharacterInfo& c) {
        return ordered_json{{"characterNo", c.characterNo}, {"lv", c.lv}, {"amount", c.amount}};
    });
    object["shopCardList"] = list(data.shopCardList, [](const UserShopCardInfo& c) {
        return ordered_json{{"cardNo", c.cardNo}, {"state", c.state}};
    });
    object["shopChestRefreshTime"] = data.shopChestRefreshTime;
    object["shopCardRefreshTime"] = data.shopCardRefreshTime;
    object["openFreeChestState"] = data.openFreeChestState;
    object["characterShowAdsList"] =
        list(data.characterShowAdsList, [](const UserCharacterShowAdsInfo& c) {
            return ordered_json{{"characterNo", c.characterNo}, {"count", c.count}};
        });
    object["currentStageNo"] = data.currentStageNo;
    object["currentStageStep"] = data.currentStageStep;
    object["chestOpenStep"] = data.chestOpenStep;
    object["chestOpenRemainTime"] = data.chestOpenRemainTime;
    object["useGoldCoupon"] = data.useGoldCoupon;
    object["rankSecret"] = data.rankSecret;
    object["rankNickName"] = data.rankNickName;
    object["seasonNo"] = data.seasonNo;
    object["seasonExp"] = data.seasonExp;
    object["purchaseReceiptList"] =
        list(data.purchaseReceiptList, [](const UserPurchaseReceiptInfo& r) {
            return ordered_json{{"receiptId", r.receiptId},
                                {"productNo", r.productNo},
                                {"gold", r.gold},
                                {"state", r.state}};
        });
    // Taken from the writer's own constant and not from the data, so raising the version changes
    // both sides together.
    object["version"] = UserRecordsJson::kUserDataVersion;
    // Indent -1 puts everything on one line without spaces, and the false leaves valid UTF-8
    // unescaped. The replace handler matters for the broken nicknames: the default strict one
    // throws on invalid UTF-8.
    return object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Values picked to strain the writer: both int limits, negative numbers, an empty list and strings
// that need escaping. Fields not set here, such as currentStageNo, keep what UserData starts with,
// and nickName is filled in by the test.
UserData RichProfile() {
    UserData data;
    data.UserKey = "ABCDEFGHJKKR";
    data.grade = 7;
    data.exp = INT_MAX;
    data.goldList = {{INT_MIN, 9999}, {-5, 105}};
    data.keyList = {};
    data.currentSelectCharacterNo = 3;
    // Twelve entries give numbers of one and two digits. For no = 12 the level is 12 % 5 + 1 = 3,
    // the amount 84 and the advert count -12.
    for (int no = 1; no <= 12; ++no) {
        data.characterList.push_back({no, no % 5 + 1, no * 7});
        data.characterShowAdsList.push_back({no, -no});
    }
    data.shopCardList = {{101, 0}, {102, 2}};
    data.shopChestRefreshTime = -1;
    data.shopCardRefreshTime = 250000000;
    data.chestOpenRemainTime = -864000;
    data.useGoldCoupon = 1;
    data.rankSecret = "0123456789abcdef0123456789abcdef";
    data.rankNickName = "\xEB\xB3\x84\"\\";
    data.seasonNo = 2;
    data.seasonExp = 4321;
    data.purchaseReceiptList = {{"stand-in-0001", 2, 500, 1}, {"stand-in-\"0002\"", 3, 1200, 0}};
    return data;
}

// Every kind of nickname a player or a damaged store can give: escapes, the
// control characters, Korean, and bytes that are no UTF-8 (written with
// replacement characters, as before).
TEST(UserRecordsJsonTest, AProfileIsWrittenAsTheLibraryWroteItAndReadsBack) {
    // The space after \x1f is needed: a hex escape takes every hex digit that follows, so the d
    // and e of "del" would become part of it. The text also holds a NUL, so the string below is
    // built with a length, sizeof less one for the terminator.
    static constexpr char kControls[] = "tab\tnew\nline\rform\fbell\bnul\0unit\x1f del\x7f";
    const std::string names[] = {
        "Player",
        "",
        "\xEA\xB2\x80\xEC\x82\xAC \"quoted\" back\\slash /",
        std::string(kControls, sizeof kControls - 1),
        "\xF0\x9F\x98\x80 emoji and \xC2\xA9",
        "bad \xFF byte",
        "cut \xEA\xB2",
        "overlong \xC0\xAF and surrogate \xED\xA0\x80",
        "beyond \xF4\x90\x80\x80",
    };
    // Starts with text in it and is reused for each name, so a writer that appended instead of
    // replacing would fail.
    std::string text = "room kept from an earlier save";
    for (const std::string& name : names) {
        UserData data = RichProfile();
        data.nickName = name;
        const std::string expected = LibraryForm(data);
        UserRecordsJson::Write(data, text);
        EXPECT_EQ(text, expected) << "nickname " << testing::PrintToString(name);
        EXPECT_EQ(UserRecordsJson::Write(data), expected);

        const std::optional<UserData> back = UserRecordsJson::ReadWholeUserData(text);
        ASSERT_TRUE(back.has_value()) << text;
        // The written texts are compared, not the nicknames, because a broken byte comes back as a
        // replacement character and no longer equals the name that went in.
        EXPECT_EQ(UserRecordsJson::Write(*back), expected) << "it reads back to the same record";
    }
}

TEST(UserRecordsJsonTest, TheSettingsAreWrittenAsTheLibraryWroteThem) {
    const UserEtcInfo info{1, 0, 1, 2, 345, 1, -7, 2900, INT_MAX, INT_MIN};
    // A braced list of pairs that each begin with a string becomes an object, with the keys in the
    // order given. The values repeat those of info above, so the two must be changed together.
    const ordered_json object = {{"soundState", 1},     {"notificationState", 0},
                                 {"languageType", 1},   {"reviewState", 2},
                                 {"battleCount", 345},  {"changeNickNameCount", 1},
                                 {"enemyIndex", -7},    {"lastLoginDay", 2900},
                                 {"loginDay", INT_MAX}, {"traceState", INT_MIN}};
    std::string text;
    UserRecordsJson::Write(info, text);
    // The plain dump is enough here: it is compact by default, and with only numbers as values
    // there is no text to escape or replace.
    EXPECT_EQ(text, object.dump());
    const std::optional<UserEtcInfo> back = UserRecordsJson::ReadEtcInfo(text);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(UserRecordsJson::Write(*back), text);
}

}  // namespace
}  // namespace gemfall::test
