#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace gemfall {

// The start-up's banner and agreement settings of the build, under
// "banners" in config/BuildSettings.json of the data folder, and where the
// device keeps the banners.
struct BannerSettings {
    static constexpr std::string_view kFile = "config/BuildSettings.json";

    // The banner list's address; empty: no banners.
    std::string listUrl;
    // Hours between downloads of the list.
    int refreshHours = 24;
    // The terms of service and the privacy policy.
    std::string termsUrl;
    std::string privacyUrl;
    // The store page of a promoted game: "{id}" stands for its identifier.
    std::string storePageUrl;
    // The documents folder: the list's copy lies there, the banners' files
    // in its "banners" folder. Set by the game at start; empty: nothing is
    // kept.
    std::filesystem::path documents;

    // Limits of the downloads: a list or its files can neither fill the
    // device nor hold the start-up up.
    std::size_t maxListBytes = 64 * 1024;
    std::size_t maxFileBytes = 8 * 1024 * 1024;
    int connectTimeoutMs = 3000;
    int requestTimeoutMs = 8000;
    // The whole of a LoadBanner, downloads included.
    double totalSeconds = 10.0;

    // An http:// or https:// address: the only kinds the banners are taken from.
    static bool IsWebAddress(std::string_view url);

    // The store page of `productID`, the identifier percent-encoded.
    std::string StorePage(std::string_view productID) const;

    // Reads a file's settings; the settings without banners, with an error
    // line naming what is wrong, when "banners" is missing or bad. With
    // `problems` the lines go there instead of the log.
    static BannerSettings Read(const std::filesystem::path& file,
                               const std::function<void(const std::string&)>& problems = {});
    // Those of the data folder's file, read on first use.
    static const BannerSettings& Current();
    // Replaces the settings in use (the game at start, tools and tests).
    static void Use(BannerSettings settings);
};

}  // namespace gemfall
