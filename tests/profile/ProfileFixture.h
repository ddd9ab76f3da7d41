#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "EngineFixture.h"
#include "TempDir.h"
#include "data/CSVReader.h"
#include "data/TableManager.h"
#include "platform/core/WallClock.h"
#include "platform/store/AES256Cipher.h"
#include "platform/store/Prefs.h"
#include "profile/ProfileKeys.h"
#include "profile/UserDataManager.h"
#include "profile/UserRecordsJson.h"

namespace gemfall::test {

// A headless engine whose clock stands at noon of a fixed day (UTC+9), the
// shipped tables and build settings, and a settings store in a folder of its
// own.
class ProfileTest : public EngineTest {
protected:
    static constexpr int kOffset = 9 * 3600;

    ProfileTest() : previousFolder_(CSVReader::GetDataFolder()) {
        auto clock = std::make_unique<ManualWallClock>(0, kOffset);
        clock->SetLocal(CivilTime{2026, 12, 23, 12, 0, 0});
        clock_ = clock.get();
        engine().SetWallClock(std::move(clock));

        const std::filesystem::path assets = GEMFALL_ASSETS_DIR;
        CSVReader::SetDataFolder(assets);
        tables.LoadGameTable([] {});
        std::optional<ProfileKeys> keys = ProfileKeys::Read(assets / ProfileKeys::kFile);
        EXPECT_TRUE(keys && keys->IsComplete()) << "the shipped build settings hold every key";
        ProfileKeys::Use(keys.value_or(ProfileKeys{}));
        EXPECT_TRUE(Prefs::Open(dir.path()));
    }
    ~ProfileTest() override {
        Prefs::Close();
        CSVReader::SetDataFolder(previousFolder_);
    }

    // The profile as the game reaches it, on the fixture's tables.
    UserDataManager& Manager() {
        UserDataManager* manager = UserDataManager::instance();
        EXPECT_NE(manager, nullptr);
        manager->SetTables(&tables);
        return *manager;
    }

    // A start of the game: Load before the tables, Init after them.
    UserDataManager& Start() {
        UserDataManager& manager = Manager();
        manager.Load();
        manager.Init();
        return manager;
    }

    // The next start reads only what reached the file.
    UserDataManager& Restart() {
        Prefs::Close();
        EXPECT_TRUE(Prefs::Open(dir.path()));
        return Start();
    }

    // The stored profile, decrypted and read as it stands.
    std::optional<UserData> Stored() const {
        const auto plain = AES256Cipher::AES_decrypt(
            Prefs::GetString(UserDataManager::kGameDataKey), ProfileKeys::Current().profileKey);
        return plain ? UserRecordsJson::ReadUserData(*plain) : std::nullopt;
    }

    void AdvanceDays(int days) { clock_->Advance(static_cast<std::int64_t>(days) * 86400); }

    TableManager tables;
    TempDir dir{"profile"};
    ManualWallClock* clock_ = nullptr;

private:
    std::filesystem::path previousFolder_;
};

}  // namespace gemfall::test
