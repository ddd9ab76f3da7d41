#pragma once

#include <glm/vec4.hpp>
#include <memory>

#include "platform/render/Texture.h"

namespace gemfall {

// A picture for an Image: a texture, the region of it to show and, for sliced
// images, the borders that keep their size when the image stretches.
struct Sprite {
    std::shared_ptr<Texture> texture;
    // u0, v0 (top left, v grows down the picture's rows), u1, v1.
    glm::vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};
    // Left, bottom, right, top in texture pixels; drawn at that many canvas units.
    glm::vec4 border{0.0f};
};

}  // namespace gemfall
