/*
 * Puts off painting a texture until its pixels are needed, with a once-flag letting a single
 * thread run the painter.
 */
#include "platform/render/Texture.h"

#include <utility>

namespace gemfall {

void Texture::PaintLater(Painter painter) {
    painter_ = std::move(painter);
}

void Texture::Settle() const {
    std::call_once(painted_, [this] {
        if (painter_) {
            painter_(pixels_.data());
            // Its captures are freed with it.
            painter_ = nullptr;
        }
    });
}

bool Texture::SwapPixels(std::vector<std::uint8_t>& pixels) {
    // A painter still waiting would otherwise run later and overwrite the swapped-in pixels.
    Settle();
    if (cameraTarget_ || pixels.size() != pixels_.size()) {
        return false;
    }
    pixels_.swap(pixels);
    MarkChanged();
    return true;
}

}  // namespace gemfall
