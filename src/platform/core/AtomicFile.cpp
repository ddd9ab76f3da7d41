/*
 * Puts the text in a newly created neighbour of the target, then renames that over the target.
 * Write tries names from TemporaryPath until one is free, passes the descriptor to WriteAll, and
 * reports errors through Fail. The order carries the guarantee: the data is synced before the
 * rename, the folder after it.
 */
#include "platform/core/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace gemfall {

namespace {

// Names others may have taken, by mistake or on purpose, are passed over.
constexpr int kAttempts = 100;

bool WriteAll(int descriptor, std::string_view text) {
    std::size_t done = 0;
    // One write may take only part of the text, so the loop goes on from what was taken.
    while (done < text.size()) {
        const ssize_t written = ::write(descriptor, text.data() + done, text.size() - done);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    return true;
}

bool Fail(std::string* why, int error) {
    if (why != nullptr) {
        *why = std::strerror(error);
    }
    return false;
}

}  // namespace

// For "save.json" in process 812 the first name is "save.json.tmp812", the second
// "save.json.tmp812-2".
std::filesystem::path AtomicFile::TemporaryPath(const std::filesystem::path& file, int attempt) {
    std::filesystem::path temporary = file;
    temporary += ".tmp" + std::to_string(::getpid());
    if (attempt > 1) {
        temporary += "-" + std::to_string(attempt);
    }
    return temporary;
}

bool AtomicFile::Write(const std::filesystem::path& file, std::string_view text,
                       unsigned permissions, std::string* why) {
    std::filesystem::path temporary;
    int descriptor = -1;
    for (int attempt = 1; descriptor < 0 && attempt <= kAttempts; ++attempt) {
        temporary = TemporaryPath(file, attempt);
        descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                            static_cast<mode_t>(permissions));
        // Only a taken name is worth another attempt; an error such as a missing folder would meet
        // every name.
        if (descriptor < 0 && errno != EEXIST) {
            return Fail(why, errno);
        }
    }
    if (descriptor < 0) {
        return Fail(why, EEXIST);
    }
    const bool written = WriteAll(descriptor, text) && ::fsync(descriptor) == 0;
    // Kept now, because close and unlink may overwrite errno.
    const int writeError = errno;
    ::close(descriptor);
    if (!written || ::rename(temporary.c_str(), file.c_str()) != 0) {
        const int error = written ? errno : writeError;
        ::unlink(temporary.c_str());
        return Fail(why, error);
    }
    const std::filesystem::path folder =
        file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    // The new file is already in place here, so a folder that cannot be opened does not turn the
    // result into false.
    const int folderDescriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderDescriptor >= 0) {
        ::fsync(folderDescriptor);
        ::close(folderDescriptor);
    }
    return true;
}

}  // namespace gemfall
