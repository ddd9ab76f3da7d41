#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace gemfall {

class Texture;

// A picture file (PNG, JPEG) read into a texture.
class PictureFile {
public:
    // Pictures larger than this on a side are refused: a downloaded file
    // cannot make the game allocate without bound.
    static constexpr int kLargestSide = 4096;

    // Null, with the reason in `error`, when the file is missing, does not
    // decode, or is too large.
    static std::shared_ptr<Texture> Load(const std::filesystem::path& file, std::string& error);
};

}  // namespace gemfall
