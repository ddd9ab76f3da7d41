#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace gemfall {

class Texture;

// A vertex of the interface pass, in window pixels (origin bottom left, y up).
struct UIVertex {
    glm::vec2 position{0.0f};
    glm::vec2 uv{0.0f};
    // Straight (not premultiplied) RGBA, 0..1.
    glm::vec4 color{1.0f};
};

enum class UIMaterial : std::uint8_t { Default, GrayScale };

// A run of triangles drawn with one texture, material and clip rectangle.
struct UIDrawBatch {
    // Null draws the vertex colours alone. Owned by whoever made it (a font,
    // a sprite); alive at least until the frame is drawn.
    const Texture* texture = nullptr;
    UIMaterial material = UIMaterial::Default;
    // Scissor rectangle in window pixels (x, y from the bottom left, width,
    // height); used when `clipped`.
    glm::ivec4 clip{0};
    bool clipped = false;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

// The interface of one frame, in drawing order: built by the interface system
// after layout, drawn by the renderer after the scene.
struct UIDrawList {
    std::vector<UIVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<UIDrawBatch> batches;

    // Keeps the capacity, so a steady interface allocates nothing.
    void Clear() {
        vertices.clear();
        indices.clear();
        batches.clear();
    }
};

}  // namespace gemfall
