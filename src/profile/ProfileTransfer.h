#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace gemfall {

// Moves the player's profile between devices as a file holding the profile
// encrypted with the transfer key. Both work on the settings store as it is
// open, and on the running engine's profile.
class ProfileTransfer {
public:
    // Writes the stored profile to `file` (atomically: the file is either the
    // old one or the whole new one). False, with the reason logged, when the
    // settings store cannot be read, no profile is stored or the file cannot
    // be written.
    static bool ExportProfile(const std::filesystem::path& file);
    // Replaces the stored profile with the one in `file`. A file that does not
    // decrypt, parse or pass the profile's checks changes nothing; false with
    // the reason logged.
    static bool ImportProfile(const std::filesystem::path& file);

    // A whole run of the command line's transfer in its own headless engine:
    // the export when `exportFile` is given, else the import. Exit code 0 on
    // success, 1 on failure.
    static int Run(const std::filesystem::path& exportFile,
                   const std::filesystem::path& importFile);

    // Writes `text` to `file` through a temporary file beside it, synced and
    // renamed over it. False with an error line on failure.
    static bool WriteFileAtomically(const std::filesystem::path& file, const std::string& text);
    // The file's text, or none with an error line.
    static std::optional<std::string> ReadFile(const std::filesystem::path& file);
    // The transfer text of a file, without the blanks around it.
    static std::optional<std::string> ReadTransferFile(const std::filesystem::path& file);
};

}  // namespace gemfall
