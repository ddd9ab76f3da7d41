/*
 * Names, stores and clears the banner files in one folder. FileNameFor turns an address into a
 * digest name with a known ending; Has, Save and Prune then work on file names and never see the
 * address. The two constant lists of endings drive the naming as well as the tests in IsPicture,
 * IsVideo and IsCacheName, so an ending added there must also fit the fixed name length.
 */
#include "online/BannerCache.h"

#include <array>
#include <cctype>
#include <cstdint>
#include <system_error>

#include "platform/core/AtomicFile.h"
#include "platform/core/Log.h"

namespace gemfall {
namespace {

constexpr std::array<std::string_view, 2> kPictures = {".png", ".jpg"};
constexpr std::array<std::string_view, 2> kVideos = {".mp4", ".avi"};

// The address's path, lower case, without its query or fragment.
std::string UrlPath(std::string_view url) {
    // With neither mark found, npos keeps the whole address. "a/Pic.PNG?v=2" comes out as
    // "a/pic.png".
    url = url.substr(0, url.find_first_of("?#"));
    std::string path(url);
    for (char& c : path) {
        // tolower is undefined for negative char values, hence the step through unsigned char.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return path;
}

std::string Kind(std::string_view url) {
    const std::string path = UrlPath(url);
    // Folded into .jpg, so that the picture tests and the fixed name length hold for it too.
    if (path.ends_with(".jpeg")) {
        return ".jpg";
    }
    for (const auto& kinds : {kPictures, kVideos}) {
        for (const std::string_view kind : kinds) {
            if (path.ends_with(kind)) {
                return std::string(kind);
            }
        }
    }
    return {};
}

bool EndsWithAny(std::string_view name, const std::array<std::string_view, 2>& kinds) {
    for (const std::string_view kind : kinds) {
        if (name.ends_with(kind)) {
            return true;
        }
    }
    return false;
}

bool IsCacheName(std::string_view name) {
    // One letter, 16 digits and a four-character ending make 21.
    return name.size() == 21 && name[0] == 'b' &&
           (EndsWithAny(name, kPictures) || EndsWithAny(name, kVideos));
}

}  // namespace

std::string BannerCache::FileNameFor(std::string_view url) {
    const std::string kind = Kind(url);
    if (kind.empty()) {
        return {};
    }
    // FNV-1a: a name, not a secret.
    std::uint64_t digest = 14695981039346656037ull;
    // The whole address is hashed, query and letter case included, so two that differ just in the
    // query get different digests.
    for (const char c : url) {
        digest = (digest ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string name = "b";
    // Highest digit first, leading zeros kept: shifts 60 down to 0 in steps of 4 make 16 digits.
    for (int shift = 60; shift >= 0; shift -= 4) {
        name += kHex[(digest >> shift) & 0xf];
    }
    return name + kind;
}

bool BannerCache::IsPicture(std::string_view fileName) {
    return EndsWithAny(fileName, kPictures);
}

bool BannerCache::IsVideo(std::string_view fileName) {
    return EndsWithAny(fileName, kVideos);
}

bool BannerCache::Has(std::string_view fileName) const {
    std::error_code error;
    // An empty name would make PathOf yield the folder. With the error_code form a failed lookup
    // counts as absent instead of throwing.
    return !fileName.empty() && std::filesystem::is_regular_file(PathOf(fileName), error);
}

bool BannerCache::Save(std::string_view fileName, std::string_view bytes, std::string* why) const {
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    // create_directories also returns false for a folder that already exists, so the error is
    // tested and not the result.
    if (error) {
        if (why != nullptr) {
            *why = error.message();
        }
        return false;
    }
    return AtomicFile::Write(PathOf(fileName), bytes, 0644, why);
}

void BannerCache::Prune(const std::set<std::string>& keep) const {
    std::error_code error;
    // A folder that cannot be opened, or does not exist yet, gives an empty loop instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder_, error)) {
        const std::string name = entry.path().filename().string();
        // Only the cache's own files: anything else in the folder is left.
        if (IsCacheName(name) && !keep.contains(name)) {
            std::filesystem::remove(entry.path(), error);
        }
    }
}

}  // namespace gemfall
