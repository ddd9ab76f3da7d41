#pragma once

#include <string>

namespace gemfall {

// One banner of the cross-promotion list.
struct BannerInfo {
    // 1 a full-screen banner, 2 a small video banner.
    int bannerType = 0;
    // Where its picture or video is downloaded from.
    std::string url;
    // The cached file's name in the banners folder; empty until cached.
    std::string fileName;
    // The promoted game's store identifier.
    std::string productID;
};

}  // namespace gemfall
