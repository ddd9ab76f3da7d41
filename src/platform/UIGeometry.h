#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/UIDrawList.h"

namespace gemfall {

class Texture;

// Appends an element's triangles to the frame's draw list, starting a new
// batch only when the texture, the material or the clip rectangle changes.
class UIGeometry {
public:
    explicit UIGeometry(UIDrawList& list) : list_(&list) {}

    // The scissor for what follows, in window pixels; `clipped` false draws
    // everywhere.
    void SetClip(bool clipped, glm::ivec4 clip) {
        clipped_ = clipped;
        clip_ = clip;
    }
    bool clipped() const { return clipped_; }
    glm::ivec4 clip() const { return clip_; }

    // Starts (or continues) the batch for this texture and material; returns
    // the index the next vertex gets.
    std::uint32_t Begin(const Texture* texture, UIMaterial material);
    std::uint32_t AddVertex(glm::vec2 position, glm::vec2 uv, glm::vec4 color);
    void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    // An axis-aligned quad; uv given for the lower-left and upper-right corners.
    void AddQuad(glm::vec2 min, glm::vec2 max, glm::vec2 uvLowerLeft, glm::vec2 uvUpperRight,
                 glm::vec4 color);

private:
    UIDrawList* list_;
    glm::ivec4 clip_{0};
    bool clipped_ = false;
};

}  // namespace gemfall
