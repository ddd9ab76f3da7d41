/*
 * Converts the profile and settings records to compact JSON and back. Writing appends straight to
 * a text through Writer, which keeps track of commas, while reading first parses the text into a
 * JSON document and then copies members out by name through Reader. Absent members keep the
 * record's defaults unless a whole profile is asked for. A reader remembers its first fault and
 * ignores later calls, so its ok() has to be asked once the members are read. The member names are
 * repeated on both sides and must stay the same in each.
 */
#include "profile/UserRecordsJson.h"

#include <charconv>
#include <climits>
#include <nlohmann/json.hpp>

#include "platform/core/TextEncoding.h"

namespace gemfall {

namespace {

using nlohmann::json;

// Writes one compact JSON object straight into a text, member by member, in
// the form the stored profile has always had: a save then builds no document
// and no strings of its own.
class Writer {
public:
    // Starts a fresh object in the caller's text, dropping what it held. The writer keeps a
    // reference, so the text must outlive it, and the object is not complete until End is called.
    explicit Writer(std::string& text) : text_(text) {
        text_.clear();
        text_ += '{';
    }

    void Int(const char* name, int value) {
        Name(name);
        // Sixteen characters hold any 32-bit int, the longest being -2147483648 with 11, so the
        // result needs no error check. to_chars writes no closing zero, which is why the digits
        // are appended by their end pointer.
        char digits[16];
        const auto written = std::to_chars(digits, digits + sizeof digits, value);
        text_.append(digits, written.ptr);
    }

    void Text(const char* name, std::string_view value) {
        Name(name);
        Quoted(value);
    }

    // Writes an array of objects with this same writer: writeItem receives it and adds the members
    // of one item. An empty vector gives [], and a single amount gives
    // [{"value":5,"randValue":2}].
    template <class T, class WriteItem>
    void List(const char* name, const std::vector<T>& items, WriteItem writeItem) {
        Name(name);
        text_ += '[';
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (i > 0) {
                text_ += ',';
            }
            // Each item opens a new object, so its first member must come without a comma.
            first_ = true;
            text_ += '{';
            writeItem(*this, items[i]);
            text_ += '}';
        }
        text_ += ']';
        // Back in the enclosing object, which already has this list as a member. Without this, an
        // item that wrote no members would leave the flag set and the next member would lack its
        // comma.
        first_ = false;
    }

    void End() { text_ += '}'; }

private:
    // Puts the comma before a member rather than after it, so the last member needs no special
    // care. Names are written without escaping, so they must hold no quotes, backslashes or
    // control characters.
    void Name(const char* name) {
        if (!first_) {
            text_ += ',';
        }
        first_ = false;
        text_ += '"';
        text_ += name;
        text_ += "\":";
    }

    void Quoted(std::string_view value) {
        if (!TextEncoding::IsUtf8(value)) {
            // Texts that are not UTF-8 are written with replacement characters
            // rather than failing the save, by the JSON library's own rule.
            text_ += json(std::string(value)).dump(-1, ' ', false, json::error_handler_t::replace);
            // The library's text already includes the surrounding quotes, so nothing may be added
            // to it.
            return;
        }
        text_ += '"';
        for (const char c : value) {
            // Char may be signed, and then a byte such as 0xC3 would be negative and pass for a
            // control character below. As unsigned it is 195 and is copied unchanged, which keeps
            // multi-byte UTF-8 characters intact.
            const auto byte = static_cast<unsigned char>(c);
            switch (c) {
                case '"':
                    text_ += "\\\"";
                    break;
                case '\\':
                    text_ += "\\\\";
                    break;
                case '\b':
                    text_ += "\\b";
                    break;
                case '\f':
                    text_ += "\\f";
                    break;
                case '\n':
                    text_ += "\\n";
                    break;
                case '\r':
                    text_ += "\\r";
                    break;
                case '\t':
                    text_ += "\\t";
                    break;
                default:
                    if (byte < 0x20) {
                        static constexpr char kHex[] = "0123456789abcdef";
                        text_ += "\\u00";
                        text_ += kHex[byte >> 4];
                        text_ += kHex[byte & 0xF];
                    } else {
                        text_ += c;
                    }
            }
        }
        text_ += '"';
    }

    // Owned by the caller.
    std::string& text_;
    // True while the object being written has no member yet.
    bool first_ = true;
};

// Shared by the gold and key lists. The two parts are stored as they stand, not as their sum.
void WriteAmount(Writer& item, const UserDataInt& record) {
    item.Int("value", record.value);
    item.Int("randValue", record.randValue);
}

// Reads the members of one JSON object into a record; the first member of a
// wrong type stops it.
class Reader {
public:
    // `whole`: a missing member is a fault too.
    Reader(const json& object, std::string* why, std::string_view where, bool whole)
        : object_(object), why_(why), where_(where), whole_(whole) {}

    // Once false it stays false. A record filled by this reader is complete only if this is true
    // after the last member has been read.
    bool ok() const { return ok_; }

    // Leaves `into` as it was when the member is absent or at fault, which is how the record's
    // default survives. A number with a fraction or exponent, such as 3.0, is parsed as a
    // floating-point one and refused.
    void Int(const char* name, int& into) {
        const json* member = Find(name);
        if (member == nullptr) {
            return;
        }
        if (member->is_number_integer()) {
            const auto number = member->get<std::int64_t>();
            // The second test catches unsigned numbers too large for int64, which wrap around in
            // the conversion: 18446744073709551615 arrives as -1 and would pass the range test
            // alone.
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

    // An absent list leaves `into` untouched, while a present one replaces its contents. After a
    // fault halfway through, `into` holds the entries read so far, so the caller has to discard
    // the record.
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
            // The entry gets its own reader, with the list's name as the place told in messages,
            // as in "goldList member 'value' is missing". It inherits the rule on missing members.
            Reader item(element, why_, name, whole_);
            // Made anew for every entry, so a member missing from one takes the default and not
            // the previous entry's value.
            T record;
            readItem(item, record);
            if (!item.ok()) {
                // The entry's reader has already filled in the message; only the failure has to be
                // carried up, so that later members are skipped.
                ok_ = false;
                return;
            }
            into.push_back(record);
        }
    }

private:
    // Null tells the caller to skip the member, whether it is absent or an earlier fault has
    // stopped this reader. Skipping after a fault also keeps this reader's first message from
    // being overwritten. The pointer leads into the parsed document and is valid as long as that
    // is.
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

    // Not a copy: the parsed document must outlive the reader.
    const json& object_;
    std::string* why_;
    std::string_view where_;
    bool whole_ = false;
    bool ok_ = true;
};

// Gives the parsed object, or nothing when the text is not JSON or its outermost value is
// something else, such as an array.
std::optional<json> ParseObject(std::string_view text, std::string* why) {
    // The last argument turns exceptions off, so a malformed text yields a discarded value to test
    // for. Text left over after the JSON value also counts as malformed.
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

// Replaces the contents of `text`, so a caller can pass the same string for save after save. The
// calls below fix the order of members in the stored text; reading goes by name and does not
// depend on it.
void UserRecordsJson::Write(const UserData& data, std::string& text) {
    Writer write(text);
    write.Text("UserKey", data.UserKey);
    write.Text("nickName", data.nickName);
    write.Int("grade", data.grade);
    write.Int("exp", data.exp);
    write.List("goldList", data.goldList, WriteAmount);
    write.List("keyList", data.keyList, WriteAmount);
    write.Int("currentSelectCharacterNo", data.currentSelectCharacterNo);
    write.List("characterList", data.characterList,
               [](Writer& item, const UserCharacterInfo& record) {
                   item.Int("characterNo", record.characterNo);
                   item.Int("lv", record.lv);
                   item.Int("amount", record.amount);
               });
    write.List("shopCardList", data.shopCardList, [](Writer& item, const UserShopCardInfo& record) {
        item.Int("cardNo", record.cardNo);
        item.Int("state", record.state);
    });
    write.Int("shopChestRefreshTime", data.shopChestRefreshTime);
    write.Int("shopCardRefreshTime", data.shopCardRefreshTime);
    write.Int("openFreeChestState", data.openFreeChestState);
    write.List("characterShowAdsList", data.characterShowAdsList,
               [](Writer& item, const UserCharacterShowAdsInfo& record) {
                   item.Int("characterNo", record.characterNo);
                   item.Int("count", record.count);
               });
    write.Int("currentStageNo", data.currentStageNo);
    write.Int("currentStageStep", data.currentStageStep);
    write.Int("chestOpenStep", data.chestOpenStep);
    write.Int("chestOpenRemainTime", data.chestOpenRemainTime);
    write.Int("useGoldCoupon", data.useGoldCoupon);
    write.Text("rankSecret", data.rankSecret);
    write.Text("rankNickName", data.rankNickName);
    write.Int("seasonNo", data.seasonNo);
    write.Int("seasonExp", data.seasonExp);
    write.List("purchaseReceiptList", data.purchaseReceiptList,
               [](Writer& item, const UserPurchaseReceiptInfo& record) {
                   item.Text("receiptId", record.receiptId);
                   item.Int("productNo", record.productNo);
                   item.Int("gold", record.gold);
                   item.Int("state", record.state);
               });
    // The current version is written whatever version the profile was read from, so an older
    // profile is brought up to date by its next save.
    write.Int("version", kUserDataVersion);
    write.End();
}

// Settings carry no version; ReadEtcInfo gives members missing from an older text their defaults
// instead.
void UserRecordsJson::Write(const UserEtcInfo& info, std::string& text) {
    Writer write(text);
    write.Int("soundState", info.soundState);
    write.Int("notificationState", info.notificationState);
    write.Int("languageType", info.languageType);
    write.Int("reviewState", info.reviewState);
    write.Int("battleCount", info.battleCount);
    write.Int("changeNickNameCount", info.changeNickNameCount);
    write.Int("enemyIndex", info.enemyIndex);
    write.Int("lastLoginDay", info.lastLoginDay);
    write.Int("loginDay", info.loginDay);
    write.Int("traceState", info.traceState);
    write.End();
}

// For callers without a text to reuse.
std::string UserRecordsJson::Write(const UserData& data) {
    std::string text;
    Write(data, text);
    return text;
}

std::string UserRecordsJson::Write(const UserEtcInfo& info) {
    std::string text;
    Write(info, text);
    return text;
}

namespace {

// The profile and the format version it was written in.
std::optional<UserData> ReadProfile(std::string_view text, std::string* why, bool whole,
                                    int& version) {
    // Holds the document that all three readers below refer to, so it has to stay alive until the
    // last of them is done.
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
    // The counterpart of WriteAmount.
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
    // A profile without a version member counts as version 1. It must be settled before the next
    // reader is made, as the version decides whether that reader insists on its members.
    version = 1;
    // Asked first because a reader of whole profiles would otherwise report the absent version as
    // a fault.
    if (object->contains("version")) {
        read.Int("version", version);
    }
    // The members of version 3 on: a whole profile of an older version is
    // whole without them.
    Reader ranking(*object, why, "profile", whole && version >= 3);
    // In a whole profile of version 2 a missing rankSecret keeps its default, while from version 3
    // it is a fault. In either case a member that is present must have the right type.
    ranking.Text("rankSecret", data.rankSecret);
    ranking.Text("rankNickName", data.rankNickName);
    ranking.Int("seasonNo", data.seasonNo);
    ranking.Int("seasonExp", data.seasonExp);
    // Added after version 3's members: profiles written before it hold no
    // purchases, so even a whole profile may lack it.
    Reader receipts(*object, why, "profile", false);
    // The lenient rule extends to the entries: a purchase without a state, for example, is read
    // with state 0.
    receipts.List("purchaseReceiptList", data.purchaseReceiptList,
                  [](Reader& item, UserPurchaseReceiptInfo& record) {
                      item.Text("receiptId", record.receiptId);
                      item.Int("productNo", record.productNo);
                      item.Int("gold", record.gold);
                      item.Int("state", record.state);
                  });
    // Each reader knows just its own faults, so all three have to be asked. A single fault drops
    // the whole profile rather than returning one partly filled.
    if (!read.ok() || !ranking.ok() || !receipts.ok()) {
        return std::nullopt;
    }
    return data;
}

}  // namespace

// The lenient reading: missing members take their defaults, and the version is read but not
// judged. Members with unknown names are ignored, so a profile with additional ones still loads.
std::optional<UserData> UserRecordsJson::ReadUserData(std::string_view text, std::string* why) {
    int version = 1;
    return ReadProfile(text, why, false, version);
}

// The strict reading: a missing member is a fault, apart from those excused by the profile's
// version, and the version itself must be one this code knows. It checks form alone; whether the
// values make sense is for UserDataValidator.
std::optional<UserData> UserRecordsJson::ReadWholeUserData(std::string_view text,
                                                           std::string* why) {
    int version = 1;
    std::optional<UserData> data = ReadProfile(text, why, true, version);
    if (!data) {
        return std::nullopt;
    }
    // Versions 1 to kUserDataVersion pass, both included. A profile without a version has been
    // given 1 by now and passes, while a written 0 is refused.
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

// Missing settings take their defaults, such as loginDay 1, but one member of the wrong type
// rejects the whole text. Values are limited to the range of int and not checked further.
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
