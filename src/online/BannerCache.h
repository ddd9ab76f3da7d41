#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <string_view>

namespace gemfall {

// The banners' files on the device, in a folder of their own. A file is
// named by a digest of its address and the kind its address ends in, never
// by the address itself: a list cannot name a file outside the folder, nor
// one of the game's own. Writes are whole or nothing.
class BannerCache {
public:
    explicit BannerCache(std::filesystem::path folder) : folder_(std::move(folder)) {}

    // The cached name of the file at `url` ("b" + 16 hex digits + ".png",
    // ".jpg", ".mp4" or ".avi" as the address's path ends); empty for an
    // address of any other kind.
    static std::string FileNameFor(std::string_view url);
    static bool IsPicture(std::string_view fileName);
    static bool IsVideo(std::string_view fileName);

    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path PathOf(std::string_view fileName) const { return folder_ / fileName; }
    bool Has(std::string_view fileName) const;
    // False, with `why`, when the folder or the file cannot be written.
    bool Save(std::string_view fileName, std::string_view bytes, std::string* why) const;
    // Removes the cached files whose names are not in `keep`.
    void Prune(const std::set<std::string>& keep) const;

private:
    std::filesystem::path folder_;
};

}  // namespace gemfall
