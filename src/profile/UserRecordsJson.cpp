#include "profile/UserRecordsJson.h"

#include <climits>
#include <nlohmann/json.hpp>

namespace gemfall {

namespace {

using nlohmann::json;
using nlohmann::ordered_json;

ordered_json ToJson(const UserDataInt& item) {
    return {{"value", item.value}, {"randValue", item.randValue}};
}
ordered_json ToJson(const UserCharacterInfo& item) {
    return {{"characterNo", item.characterNo}, {"lv", item.lv}, {"amount", item.amount}};
}
ordered_json ToJson(const UserShopCardInfo& item) {
    return {{"cardNo", item.cardNo}, {"state", item.state}};
}
ordered_json ToJson(const UserPurchaseReceiptInfo& item) {
    return {{"receiptId", item.receiptId},
            {"productNo", item.productNo},
            {"gold", item.gold},
            {"state", item.state}};
}
ordered_json ToJson(const UserCharacterShowAdsInfo& item) {
    return {{"characterNo", item.characterNo}, {"count", item.count}};
}

template <class T>
ordered_json ToJsonList(const std::vector<T>& items) {
    ordered_json list = ordered_json::array();
    for (const T& item : items) {
        list.push_back(ToJson(item));
    }
    return list;
}

std::string Dump(const ordered_json& object) {
    // Texts that are not UTF-8 are written with replacement characters rather
    // than failing the save.
    return object.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Reads the members of one JSON object into a record; the first member of a
// wrong type stops it.
class Reader {
public:
    // `whole`: a missing member is a fault too.
    Reader(const json& object, std::string* why, std::string_view where, bool whole)
        : object_(object), why_(why), where_(where), whole_(whole) {}

    bool ok() const { return ok_; }

    void Int(const char* name, int& into) {
        const json* member = Find(name);
        if (member == nullptr) {
            return;
        }
        if (member->is_number_integer()) {
            const auto number = member->get<std::int64_t>();
            if (number >= INT_MIN && number <= INT_MAX &&
                !(member->is_number_unsigned() && member->get<std::uint64_t>() > INT_MAX)) {
                into = static_cast<int>(number);
                return;
            }
        }
        Fail(name, "is not a whole number in range");
    }

    void Text(const char* name, std::string& into) {
        const json* member = Find(name);
        if (member == nullptr) {
            return;
        }
        if (!member->is_string()) {
            Fail(name, "is not a text");
            return;
        }
        into = member->get<std::string>();
    }

    template <class T, class ReadItem>
    void List(const char* name, std::vector<T>& into, ReadItem readItem) {
        const json* member = Find(name);
        if (member == nullptr) {
            return;
        }
        if (!member->is_array()) {
            Fail(name, "is not a list");
            return;
        }
        into.clear();
        for (const json& element : *member) {
            if (!element.is_object()) {
                Fail(name, "holds an entry that is not an object");
                return;
            }
            Reader item(element, why_, name, whole_);
            T record;
            readItem(item, record);
            if (!item.ok()) {
                ok_ = false;
                return;
            }
            into.push_back(record);
        }
    }

private:
    const json* Find(const char* name) {
        if (!ok_) {
            return nullptr;
        }
        const auto found = object_.find(name);
        if (found == object_.end()) {
            if (whole_) {
                Fail(name, "is missing");
            }
            return nullptr;
        }
        return &*found;
    }

    void Fail(const char* name, const char* what) {
        ok_ = false;
        if (why_ != nullptr) {
            *why_ = std::string(where_) + " member '" + name + "' " + what;
        }
    }

    const json& object_;
    std::string* why_;
    std::string_view where_;
    bool whole_ = false;
    bool ok_ = true;
};

std::optional<json> ParseObject(std::string_view text, std::string* why) {
    json parsed = json::parse(text.begin(), text.end(), nullptr, false);
    if (parsed.is_discarded()) {
        if (why != nullptr) {
            *why = "not JSON";
        }
        return std::nullopt;
    }
    if (!parsed.is_object()) {
        if (why != nullptr) {
            *why = "not a JSON object";
        }
        return std::nullopt;
    }
    return parsed;
}

}  // namespace

std::string UserRecordsJson::Write(const UserData& data) {
    ordered_json object;
    object["UserKey"] = data.UserKey;
    object["nickName"] = data.nickName;
    object["grade"] = data.grade;
    object["exp"] = data.exp;
    object["goldList"] = ToJsonList(data.goldList);
    object["keyList"] = ToJsonList(data.keyList);
    object["currentSelectCharacterNo"] = data.currentSelectCharacterNo;
    object["characterList"] = ToJsonList(data.characterList);
    object["shopCardList"] = ToJsonList(data.shopCardList);
    object["shopChestRefreshTime"] = data.shopChestRefreshTime;
    object["shopCardRefreshTime"] = data.shopCardRefreshTime;
    object["openFreeChestState"] = data.openFreeChestState;
    object["characterShowAdsList"] = ToJsonList(data.characterShowAdsList);
    object["currentStageNo"] = data.currentStageNo;
    object["currentStageStep"] = data.currentStageStep;
    object["chestOpenStep"] = data.chestOpenStep;
    object["chestOpenRemainTime"] = data.chestOpenRemainTime;
    object["useGoldCoupon"] = data.useGoldCoupon;
    object["rankSecret"] = data.rankSecret;
    object["rankNickName"] = data.rankNickName;
    object["seasonNo"] = data.seasonNo;
    object["seasonExp"] = data.seasonExp;
    object["purchaseReceiptList"] = ToJsonList(data.purchaseReceiptList);
    object["version"] = kUserDataVersion;
    return Dump(object);
}

std::string UserRecordsJson::Write(const UserEtcInfo& info) {
    ordered_json object;
    object["soundState"] = info.soundState;
    object["notificationState"] = info.notificationState;
    object["languageType"] = info.languageType;
    object["reviewState"] = info.reviewState;
    object["battleCount"] = info.battleCount;
    object["changeNickNameCount"] = info.changeNickNameCount;
    object["enemyIndex"] = info.enemyIndex;
    object["lastLoginDay"] = info.lastLoginDay;
    object["loginDay"] = info.loginDay;
    object["traceState"] = info.traceState;
    return Dump(object);
}

namespace {

// The profile and the format version it was written in.
std::optional<UserData> ReadProfile(std::string_view text, std::string* why, bool whole,
                                    int& version) {
    const std::optional<json> object = ParseObject(text, why);
    if (!object) {
        return std::nullopt;
    }
    UserData data;
    Reader read(*object, why, "profile", whole);
    read.Text("UserKey", data.UserKey);
    read.Text("nickName", data.nickName);
    read.Int("grade", data.grade);
    read.Int("exp", data.exp);
    const auto readAmount = [](Reader& item, UserDataInt& record) {
        item.Int("value", record.value);
        item.Int("randValue", record.randValue);
    };
    read.List("goldList", data.goldList, readAmount);
    read.List("keyList", data.keyList, readAmount);
    read.Int("currentSelectCharacterNo", data.currentSelectCharacterNo);
    read.List("characterList", data.characterList, [](Reader& item, UserCharacterInfo& record) {
        item.Int("characterNo", record.characterNo);
        item.Int("lv", record.lv);
        item.Int("amount", record.amount);
    });
    read.List("shopCardList", data.shopCardList, [](Reader& item, UserShopCardInfo& record) {
        item.Int("cardNo", record.cardNo);
        item.Int("state", record.state);
    });
    read.Int("shopChestRefreshTime", data.shopChestRefreshTime);
    read.Int("shopCardRefreshTime", data.shopCardRefreshTime);
    read.Int("openFreeChestState", data.openFreeChestState);
    read.List("characterShowAdsList", data.characterShowAdsList,
              [](Reader& item, UserCharacterShowAdsInfo& record) {
                  item.Int("characterNo", record.characterNo);
                  item.Int("count", record.count);
              });
    read.Int("currentStageNo", data.currentStageNo);
    read.Int("currentStageStep", data.currentStageStep);
    read.Int("chestOpenStep", data.chestOpenStep);
    read.Int("chestOpenRemainTime", data.chestOpenRemainTime);
    read.Int("useGoldCoupon", data.useGoldCoupon);
    version = 1;
    if (object->contains("version")) {
        read.Int("version", version);
    }
    // The members of version 3 on: a whole profile of an older version is
    // whole without them.
    Reader ranking(*object, why, "profile", whole && version >= 3);
    ranking.Text("rankSecret", data.rankSecret);
    ranking.Text("rankNickName", data.rankNickName);
    ranking.Int("seasonNo", data.seasonNo);
    ranking.Int("seasonExp", data.seasonExp);
    // Added after version 3's members: profiles written before it hold no
    // purchases, so even a whole profile may lack it.
    Reader receipts(*object, why, "profile", false);
    receipts.List("purchaseReceiptList", data.purchaseReceiptList,
                  [](Reader& item, UserPurchaseReceiptInfo& record) {
                      item.Text("receiptId", record.receiptId);
                      item.Int("productNo", record.productNo);
                      item.Int("gold", record.gold);
                      item.Int("state", record.state);
                  });
    if (!read.ok() || !ranking.ok() || !receipts.ok()) {
        return std::nullopt;
    }
    return data;
}

}  // namespace

std::optional<UserData> UserRecordsJson::ReadUserData(std::string_view text, std::string* why) {
    int version = 1;
    return ReadProfile(text, why, false, version);
}

std::optional<UserData> UserRecordsJson::ReadWholeUserData(std::string_view text,
                                                           std::string* why) {
    int version = 1;
    std::optional<UserData> data = ReadProfile(text, why, true, version);
    if (!data) {
        return std::nullopt;
    }
    if (version < 1 || version > kUserDataVersion) {
        if (why != nullptr) {
            *why = version < 1 ? "its version " + std::to_string(version) +
                                     " is no version the profile has had"
                               : "it was made by a newer version of the game (profile version " +
                                     std::to_string(version) + "; this one reads up to " +
                                     std::to_string(kUserDataVersion) + ")";
        }
        return std::nullopt;
    }
    return data;
}

std::optional<UserEtcInfo> UserRecordsJson::ReadEtcInfo(std::string_view text, std::string* why) {
    const std::optional<json> object = ParseObject(text, why);
    if (!object) {
        return std::nullopt;
    }
    UserEtcInfo info;
    Reader read(*object, why, "settings", false);
    read.Int("soundState", info.soundState);
    read.Int("notificationState", info.notificationState);
    read.Int("languageType", info.languageType);
    read.Int("reviewState", info.reviewState);
    read.Int("battleCount", info.battleCount);
    read.Int("changeNickNameCount", info.changeNickNameCount);
    read.Int("enemyIndex", info.enemyIndex);
    read.Int("lastLoginDay", info.lastLoginDay);
    read.Int("loginDay", info.loginDay);
    read.Int("traceState", info.traceState);
    if (!read.ok()) {
        return std::nullopt;
    }
    return info;
}

}  // namespace gemfall
