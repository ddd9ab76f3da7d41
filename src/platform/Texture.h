#pragma once

#include <cstdint>
#include <vector>

namespace gemfall {

// An RGBA8 picture in memory (glyph atlases, procedural icons, decals). Whoever
// changes its pixels calls MarkChanged; the renderer uploads a texture whose
// version it has not seen before the next draw.
class Texture {
public:
    Texture(int width, int height);
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    // Rows from the top, 4 bytes a pixel.
    std::uint8_t* pixels() { return pixels_.data(); }
    const std::uint8_t* pixels() const { return pixels_.data(); }

    void MarkChanged() { ++version_; }
    // Unique for the process, never reused: the renderer's cache key.
    std::uint64_t id() const { return id_; }
    std::uint32_t version() const { return version_; }

    // Sampled smoothly (pictures) or by nearest texel (pixel art, masks).
    bool linearFilter = true;

private:
    static inline std::uint64_t nextId = 1;
    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
    std::uint64_t id_;
    std::uint32_t version_ = 1;
};

inline Texture::Texture(int width, int height)
    : width_(width > 0 ? width : 1),
      height_(height > 0 ? height : 1),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0),
      id_(nextId++) {}

}  // namespace gemfall
