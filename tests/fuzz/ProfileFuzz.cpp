/*
 * Feeds arbitrary bytes to the readers of stored profiles. ProfileRecord tries the same text as a
 * profile and as settings, and aborts if an accepted record doesn't survive being written and read
 * again. ProfileImport puts the bytes in a file and imports it into a freshly opened store,
 * encrypting them first for half of the first-byte values.
 */
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "data/CSVReader.h"
#include "fuzz/FuzzTargets.h"
#include "platform/store/AES256Cipher.h"
#include "platform/store/Prefs.h"
#include "profile/ProfileKeys.h"
#include "profile/ProfileTransfer.h"
#include "profile/UserRecordsJson.h"

namespace gemfall::fuzz {

namespace {

const ProfileKeys& ShippedKeys() {
    // Read once per process; if the key file can't be read, default keys stand in, so the targets
    // still run.
    static const ProfileKeys keys =
        ProfileKeys::Read(ShippedData() / ProfileKeys::kFile).value_or(ProfileKeys{});
    return keys;
}

}  // namespace

void ProfileRecord(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const std::optional<UserData> profile = UserRecordsJson::ReadUserData(text)) {
        // What is written reads back as the same record.
        const std::string written = UserRecordsJson::Write(*profile);
        const std::optional<UserData> again = UserRecordsJson::ReadUserData(written);
        // The two written texts are compared, not the records, so the input itself may be laid out
        // differently from what the writer produces.
        if (!again || UserRecordsJson::Write(*again) != written) {
            std::abort();
        }
    }
    if (const std::optional<UserEtcInfo> settings = UserRecordsJson::ReadEtcInfo(text)) {
        const std::string written = UserRecordsJson::Write(*settings);
        const std::optional<UserEtcInfo> again = UserRecordsJson::ReadEtcInfo(written);
        if (!again || UserRecordsJson::Write(*again) != written) {
            std::abort();
        }
    }
}

void ProfileImport(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return;
    }
    CSVReader::SetDataFolder(ShippedData());
    ProfileKeys::Use(ShippedKeys());
    std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    // A first byte of 0 or 2 encrypts the rest, 1 or 3 leaves it as it is. If encryption yields
    // nothing, the plain text is imported.
    if (data[0] % 2 == 0) {
        text = AES256Cipher::AES_encrypt(text, ShippedKeys().transferKey).value_or(text);
    }
    const std::filesystem::path folder = ScratchFolder() / "import";
    const std::filesystem::path file = ScratchFolder() / "import.profile";
    std::error_code error;
    // A new store for every input, so that one input never depends on the
    // ones before it.
    std::filesystem::remove_all(folder, error);
    std::filesystem::create_directories(folder, error);
    {
        // The inner scope closes the stream, so the whole file is written out before the import
        // reads it.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    Prefs::Open(folder);
    (void)ProfileTransfer::Run({}, file);
    Prefs::Close();
}

}  // namespace gemfall::fuzz
