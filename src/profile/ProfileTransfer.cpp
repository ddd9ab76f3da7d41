#include "profile/ProfileTransfer.h"

#include "data/TableManager.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/TextFile.h"
#include "platform/store/Prefs.h"
#include "profile/UserDataManager.h"

namespace gemfall {

namespace {

// A profile is a few kilobytes; anything far larger is not one.
constexpr std::uintmax_t kLargestFile = 1 << 20;

// Why the stored profile cannot be exported, or empty when it can: the store
// that holds it must be readable before "nothing is stored" means anything.
std::string ExportRefusal() {
    if (!Prefs::IsOpen()) {
        return "the settings store cannot be read (the line above says why), so its profile "
               "cannot be exported";
    }
    if (Prefs::GetString(UserDataManager::kGameDataKey).empty()) {
        return "no profile is stored";
    }
    return {};
}

}  // namespace

bool ProfileTransfer::WriteFileAtomically(const std::filesystem::path& file,
                                          const std::string& text) {
    std::string why;
    if (!AtomicFile::Write(file, text, 0600, &why)) {
        Log::Error("Cannot write ", file.string(), ": ", why);
        return false;
    }
    return true;
}

std::optional<std::string> ProfileTransfer::ReadFile(const std::filesystem::path& file) {
    std::string why;
    std::optional<std::string> text = TextFile::Read(file, &why, kLargestFile);
    if (!text) {
        Log::Error("Cannot read ", file.string(), ": ", why);
    }
    return text;
}

std::optional<std::string> ProfileTransfer::ReadTransferFile(const std::filesystem::path& file) {
    std::optional<std::string> text = ReadFile(file);
    if (text) {
        // A file edited by hand may have gained line ends or spaces.
        const auto last = text->find_last_not_of(" \t\r\n");
        text->erase(last == std::string::npos ? 0 : last + 1);
        const auto first = text->find_first_not_of(" \t\r\n");
        text->erase(0, first == std::string::npos ? text->size() : first);
    }
    return text;
}

bool ProfileTransfer::ExportProfile(const std::filesystem::path& file) {
    UserDataManager* manager = UserDataManager::instance();
    if (manager == nullptr) {
        return false;
    }
    if (const std::string why = ExportRefusal(); !why.empty()) {
        Log::Error("Profile export: ", why, "; nothing written");
        return false;
    }
    const std::string data = manager->GetUserInfoSaveData();
    if (data.empty()) {
        Log::Error("Profile export: the profile could not be encrypted; nothing written");
        return false;
    }
    if (!WriteFileAtomically(file, data + "\n")) {
        return false;
    }
    Log::Info("Profile exported to ", file.string());
    return true;
}

bool ProfileTransfer::ImportProfile(const std::filesystem::path& file) {
    UserDataManager* manager = UserDataManager::instance();
    if (manager == nullptr) {
        return false;
    }
    const std::optional<std::string> text = ReadTransferFile(file);
    if (!text) {
        Log::Error("Profile import: nothing changed");
        return false;
    }
    std::string why;
    if (!manager->SetUserInfoSaveData(*text, &why)) {
        Log::Error("Profile import from ", file.string(), " refused (", why, "); nothing changed");
        return false;
    }
    if (!Prefs::Save()) {
        Log::Error("Profile import: the profile is read but the settings store cannot write it");
        return false;
    }
    Log::Info("Profile imported from ", file.string());
    return true;
}

int ProfileTransfer::Run(const std::filesystem::path& exportFile,
                         const std::filesystem::path& importFile) {
    if (!exportFile.empty()) {
        if (const std::string why = ExportRefusal(); !why.empty()) {
            Log::Error("Profile export: ", why, "; nothing written");
            return 1;
        }
    }
    if (exportFile.empty()) {
        // Checked before the load, which would store a new profile where
        // none is: a refused import leaves the store as it was.
        // An import is checked against the tables, which the game has not
        // loaded yet.
        TableManager& tables = TableManager::instance();
        tables.LoadGameTable([] {});
        const std::optional<std::string> text = ReadTransferFile(importFile);
        std::string why;
        if (!text || !UserDataManager::ReadUserInfoSaveData(*text, tables, &why)) {
            Log::Error("Profile import from ", importFile.string(), " refused",
                       text ? " (" + why + ")" : std::string(), "; nothing changed");
            return 1;
        }
    }
    Engine engine;
    UserDataManager* manager = UserDataManager::instance();
    bool done = false;
    if (manager != nullptr) {
        manager->Load();
        done = !exportFile.empty() ? ExportProfile(exportFile) : ImportProfile(importFile);
    }
    engine.Shutdown();
    return done ? 0 : 1;
}

}  // namespace gemfall
