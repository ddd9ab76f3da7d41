/*
 * Loads, saves, exports and imports the profile as JSON text that is encrypted before it leaves
 * memory, and the device settings as plain JSON. Load runs first and decides whether later writes
 * are allowed: saveBlocked_ holds back the profile alone, storeUnread_ the profile and the
 * settings. Text that cannot be read is copied to a spare key before a new record may replace it.
 * Export and import use the transfer key where Load and Save use the profile key, and an imported
 * profile is checked in full before it replaces the one in memory.
 */
#include <utility>

#include "platform/core/Log.h"
#include "platform/store/AES256Cipher.h"
#include "platform/store/Prefs.h"
#include "profile/ProfileKeys.h"
#include "profile/UserDataManager.h"
#include "profile/UserDataValidator.h"
#include "profile/UserRecordsJson.h"

namespace gemfall {

namespace {

// Enough for every unreadable profile a player could meet; past it the
// stored text stays where it is.
constexpr int kAsideSlots = 100;

bool HaveKeys() {
    if (ProfileKeys::Current().IsComplete()) {
        return true;
    }
    // Save comes here after each change of the profile, so the error is logged once per run
    // instead of every time.
    static bool told = false;
    if (!told) {
        Log::Error("Profile: the build settings lack the profile keys; the profile is not saved");
        told = true;
    }
    return false;
}

}  // namespace

// The gold and key lists are not filled here; Repair has to follow, as it does on each path
// through Load.
void UserDataManager::NewProfile() {
    userData = UserData{};
    userData.chestOpenStep = 1;
    userData.chestOpenRemainTime = Now() - kNewChestAge;
    userData.currentStageNo = 1;
    userData.currentStageStep = 0;
}

// Fills only what is empty or 0, so running it twice, as Load may, changes nothing more.
void UserDataManager::Repair() {
    if (userData.goldList.empty()) {
        userData.goldList = NewAmountList();
    }
    if (userData.keyList.empty()) {
        userData.keyList = NewAmountList();
    }
    if (userData.chestOpenStep == 0) {
        userData.chestOpenStep = 1;
    }
    if (userData.currentStageNo == 0) {
        userData.currentStageNo = 1;
    }
    countryCode = userData.UserKey.size() == 12 ? userData.UserKey.substr(10, 2) : std::string();
}

std::string UserDataManager::KeepAside(std::string_view baseKey, const std::string& text) {
    // Slot 1 is the bare key and slots 2 to 100 add their number, as in GameDataUnreadable2.
    for (int slot = 1; slot <= kAsideSlots; ++slot) {
        std::string key(baseKey);
        if (slot > 1) {
            key += std::to_string(slot);
        }
        if (!Prefs::HasKey(key)) {
            // The store writes it before, or together with, any later write.
            Prefs::SetString(key, text);
            return key;
        }
        // The same text may already be kept from an earlier start; reusing its key stops one
        // damaged record from filling a slot at every load.
        if (Prefs::GetString(key) == text) {
            return key;
        }
    }
    // With every slot taken by other texts nothing is copied, and the empty result tells Load not
    // to write over the original.
    return {};
}

void UserDataManager::Load() {
    saveBlocked_ = false;
    storeUnread_ = !Prefs::IsOpen();
    if (storeUnread_) {
        Log::Error(
            "Profile: the settings store could not be read; this run plays a new profile "
            "that is not saved, and the stored one is left as it is");
    }

    // A value that is not text (damage) is read by its bytes: it is then
    // either a readable profile or kept aside like any unreadable one.
    const std::string stored = Prefs::GetStoredText(kGameDataKey).value_or(std::string());
    // Empty text counts as no profile, which is how the blanks written by ResetData turn into a
    // new one.
    if (stored.empty()) {
        NewProfile();
        // Repair comes before Save so that the first stored record already has its currency lists.
        Repair();
        Save();
    } else if (!ProfileKeys::Current().IsComplete()) {
        Log::Error(
            "Profile: the build settings lack the profile keys; the stored profile is not "
            "read and not written over");
        saveBlocked_ = true;
        NewProfile();
    } else {
        // This reason stands if decryption fails; after it succeeds, ReadUserData gets the same
        // string for its own reason.
        std::string why = "it does not decrypt with the profile key";
        std::optional<UserData> loaded;
        if (const auto plain =
                AES256Cipher::AES_decrypt(stored, ProfileKeys::Current().profileKey)) {
            loaded = UserRecordsJson::ReadUserData(*plain, &why);
        }
        if (loaded) {
            userData = std::move(*loaded);
        } else {
            // The copy must be made before the Save below, which writes over the stored text.
            const std::string aside = KeepAside(kUnreadableKey, stored);
            NewProfile();
            if (aside.empty()) {
                saveBlocked_ = true;
                Log::Error("Profile: the stored profile cannot be read (", why,
                           ") and there is no free key to keep it under; a new profile is "
                           "played and not saved, the stored one is left as it is");
            } else {
                Log::Error("Profile: the stored profile cannot be read (", why,
                           "); it is kept "
                           "under '",
                           aside, "' and a new profile is started");
                Repair();
                Save();
            }
        }
    }
    // Covers the paths that have not been repaired yet, such as a profile just read. What it fills
    // in is stored with the next change, not here.
    Repair();

    // The settings are read apart from the profile, so damage to one record does not reset the
    // other.
    const std::string etc = Prefs::GetStoredText(kEtcInfoKey).value_or(std::string());
    std::optional<UserEtcInfo> settings;
    if (!etc.empty()) {
        std::string why;
        settings = UserRecordsJson::ReadEtcInfo(etc, &why);
        if (!settings) {
            const std::string aside = KeepAside(kEtcUnreadableKey, etc);
            Log::Warning("Profile: the stored settings cannot be read (", why, ")",
                         aside.empty() ? "" : "; kept under '", aside, aside.empty() ? "" : "'",
                         "; the settings of a new install are used");
            if (aside.empty()) {
                // Keeps SaveEtcInfo from replacing the only copy of the settings; the same flag
                // also stops Save and imports until the next Load.
                storeUnread_ = true;
            }
        }
    }
    if (settings) {
        userEtcInfo = *settings;
    } else {
        userEtcInfo = UserEtcInfo{};
        SetDefaultLanguage();
        // Marking today as seen, with one login day counted, makes LoginDays find nothing new on
        // the day of installation.
        userEtcInfo.lastLoginDay = Today();
        userEtcInfo.loginDay = 1;
        SaveEtcInfo();
        // The callback has to be set before Load for a new install to be announced.
        if (NewDayLogin) {
            NewDayLogin();
        }
    }
}

bool UserDataManager::Save() {
    if (saveBlocked_ || storeUnread_ || !HaveKeys()) {
        return false;
    }
    // recordText_ is shared by the profile, settings and export writers, so its content lasts only
    // until the next of them runs.
    UserRecordsJson::Write(userData, recordText_);
    const std::optional<std::string> text =
        AES256Cipher::AES_encrypt(recordText_, ProfileKeys::Current().profileKey);
    if (!text) {
        return false;
    }
    return Prefs::SetString(kGameDataKey, *text);
}

void UserDataManager::SaveEtcInfo() {
    // Neither saveBlocked_ nor the keys matter here, because the settings are unencrypted and have
    // a record of their own.
    if (storeUnread_) {
        return;
    }
    UserRecordsJson::Write(userEtcInfo, recordText_);
    Prefs::SetString(kEtcInfoKey, recordText_);
}

// Only the stored records are blanked. The profile in memory stays until Load runs, and a Save
// before that would write it back.
void UserDataManager::ResetData() {
    Prefs::SetString(kGameDataKey, "");
    Prefs::SetString(kEtcInfoKey, "");
}

// Exports the profile as it is in memory, even when it could not be saved. The device settings are
// not included.
std::string UserDataManager::GetUserInfoSaveData() {
    if (!HaveKeys()) {
        return {};
    }
    UserRecordsJson::Write(userData, recordText_);
    return AES256Cipher::AES_encrypt(recordText_, ProfileKeys::Current().transferKey)
        .value_or(std::string());
}

// Works on its arguments and the keys without touching a manager, so a text can be checked before
// anything is replaced. Each stage needs the one before it: keys, decryption, parsing, then the
// check against the tables, which Load does not make.
std::optional<UserData> UserDataManager::ReadUserInfoSaveData(std::string_view data,
                                                              const TableManager& tables,
                                                              std::string* why) {
    const auto fail = [why](std::string reason) {
        if (why != nullptr) {
            *why = std::move(reason);
        }
        return std::nullopt;
    };
    if (!ProfileKeys::Current().IsComplete()) {
        return fail("the build settings lack the transfer key");
    }
    const std::optional<std::string> plain =
        AES256Cipher::AES_decrypt(data, ProfileKeys::Current().transferKey);
    if (!plain) {
        return fail("it does not decrypt with the transfer key");
    }
    std::string parseWhy;
    std::optional<UserData> imported = UserRecordsJson::ReadWholeUserData(*plain, &parseWhy);
    if (!imported) {
        return fail("it decrypts but is no profile: " + parseWhy);
    }
    if (!UserDataValidator::Validate(*imported, tables, &parseWhy)) {
        return fail("it is no profile this game could have made: " + parseWhy);
    }
    return imported;
}

bool UserDataManager::SetUserInfoSaveData(std::string_view data, std::string* why) {
    std::optional<UserData> imported = ReadUserInfoSaveData(data, Tables(), why);
    if (!imported) {
        return false;
    }
    // Refusing before the move below leaves the profile in memory untouched.
    if (storeUnread_) {
        if (why != nullptr) {
            *why = "the settings store could not be read";
        }
        return false;
    }
    userData = std::move(*imported);
    Repair();
    // The player asked for this profile in place of the stored one.
    saveBlocked_ = false;
    // Held in memory only, it is still the profile played and written as
    // soon as the store can (the caller asks the store whether it is on disk).
    if (!Save() && !Prefs::HasPendingWrites()) {
        if (why != nullptr) {
            *why = "the profile could not be saved";
        }
        return false;
    }
    return true;
}

}  // namespace gemfall
