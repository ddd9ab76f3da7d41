#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace gemfall {

// An RGBA8 picture in memory (glyph atlases, procedural icons, decals). Whoever
// changes its pixels calls MarkChanged; the renderer uploads a texture whose
// version it has not seen before the next draw. A camera's target (Camera::
// targetTexture) is a texture too, one that lives on the graphics side only:
// the camera draws it each frame, rows from the top like any other, and it
// has no pixels in memory.
class Texture {
public:
    // Fills the pixels (rows from the top, 4 bytes a pixel) of a texture.
    using Painter = std::function<void(std::uint8_t*)>;
    struct CameraTarget {};

    Texture(int width, int height);
    Texture(int width, int height, CameraTarget);
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    // Rows from the top, 4 bytes a pixel; painted first if a painter waits.
    std::uint8_t* pixels() {
        Settle();
        return pixels_.data();
    }
    const std::uint8_t* pixels() const {
        Settle();
        return pixels_.data();
    }

    // The pixels are painted by `painter` when first asked for, or earlier by
    // Settle on any thread (given before anything asks for them): a picture that may never be shown
    // costs nothing up front, and one that is can be painted away from the main thread. The painter
    // must touch nothing but the pixels it is given.
    void PaintLater(Painter painter);
    // Runs the waiting painter, once; a caller that comes while another
    // thread runs it waits for it to finish.
    void Settle() const;

    void MarkChanged() { ++version_; }
    // Takes `pixels` (exactly width × height × 4 bytes) for its own and
    // gives back its old ones, marked changed: a picture made elsewhere, a
    // video's frame, comes in without a copy. Refused (false) at another size.
    bool SwapPixels(std::vector<std::uint8_t>& pixels);
    // Unique for the process, never reused: the renderer's cache key.
    std::uint64_t id() const { return id_; }
    std::uint32_t version() const { return version_; }

    // Sampled smoothly (pictures) or by nearest texel (pixel art, masks).
    bool linearFilter = true;

    // Drawn by a camera, not painted: pixels() is empty.
    bool isCameraTarget() const { return cameraTarget_; }

private:
    static inline std::uint64_t nextId = 1;
    int width_;
    int height_;
    mutable std::vector<std::uint8_t> pixels_;
    std::uint64_t id_;
    std::uint32_t version_ = 1;
    mutable Painter painter_;
    mutable std::once_flag painted_;
    bool cameraTarget_ = false;
};

inline Texture::Texture(int width, int height)
    : width_(width > 0 ? width : 1),
      height_(height > 0 ? height : 1),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0),
      id_(nextId++) {}

inline Texture::Texture(int width, int height, CameraTarget)
    : width_(width > 0 ? width : 1),
      height_(height > 0 ? height : 1),
      id_(nextId++),
      cameraTarget_(true) {}

}  // namespace gemfall
