#pragma once

#include <string>

#include "profile/UserRecords.h"

namespace gemfall {

class TableManager;

// Whether a profile from outside (an import) is one the game could have
// made: every amount within its bounds, every fighter, product, stage and
// chest step one the tables know, and the profile's own rules kept (the
// selected fighter is owned, a fighter is owned once). A stored profile is
// not held to it: it loads as the game wrote it.
class UserDataValidator {
public:
    // True when the profile is sound; otherwise false, with the first fault
    // found told in `why` in words a player can act on.
    static bool Validate(const UserData& data, const TableManager& tables, std::string* why);
};

}  // namespace gemfall
