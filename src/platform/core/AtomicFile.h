#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace gemfall {

// Replaces a file whole, so that a crash leaves the old file or the new one:
// the text goes to a temporary file beside it, synced, renamed over it, and
// the folder is synced so that the rename survives a power cut. The
// temporary file is created exclusively and never through a link: a link
// planted at its name (which others can guess) would send the write to any
// file the player can write.
class AtomicFile {
public:
    // False, with the old file as it was and `why` told, when it cannot be
    // written. `permissions` are those of a new file (the umask applies).
    static bool Write(const std::filesystem::path& file, std::string_view text,
                      unsigned permissions, std::string* why);

    // The `attempt`th name (from 1) tried for the temporary file of `file`;
    // a name that exists is passed over.
    static std::filesystem::path TemporaryPath(const std::filesystem::path& file, int attempt);
};

}  // namespace gemfall
