#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "profile/UserRecords.h"

namespace gemfall {

// The stored JSON form of the profile records: one compact object whose
// members are the fields in declaration order, named as the fields. The
// profile's object ends with its format's "version".
class UserRecordsJson {
public:
    // Version 1 is every profile written before the member existed; it holds
    // the same members otherwise, so it reads as it is. Version 3 added the
    // ranking's and the season's members at the end; an older profile
    // lacks them and reads with their new values.
    static constexpr int kUserDataVersion = 3;

    static std::string Write(const UserData& data);
    static std::string Write(const UserEtcInfo& info);
    // The same into `text`, replacing what it held: a text kept from one save
    // to the next keeps its room, so a save allocates no JSON of its own.
    static void Write(const UserData& data, std::string& text);
    static void Write(const UserEtcInfo& info, std::string& text);

    // Members are matched by name; a missing member keeps the new record's
    // value. None (with `why` filled) when the text is not a JSON object or a
    // member has the wrong type.
    static std::optional<UserData> ReadUserData(std::string_view text, std::string* why = nullptr);
    // A profile from outside the store (an import) must be whole: every
    // member of its version is there, and its version is not newer than
    // this game's.
    static std::optional<UserData> ReadWholeUserData(std::string_view text,
                                                     std::string* why = nullptr);
    static std::optional<UserEtcInfo> ReadEtcInfo(std::string_view text,
                                                  std::string* why = nullptr);
};

}  // namespace gemfall
