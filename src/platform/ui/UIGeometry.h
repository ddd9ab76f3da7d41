#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/ui/UIDrawList.h"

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
    // The scissor that covers a clip rectangle given as min x, min y, max x,
    // max y in window pixels.
    static glm::ivec4 ToScissor(glm::vec4 clip) {
        const int x0 = static_cast<int>(std::floor(clip.x));
        const int y0 = static_cast<int>(std::floor(clip.y));
        const int x1 = static_cast<int>(std::ceil(clip.z));
        const int y1 = static_cast<int>(std::ceil(clip.w));
        return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }

    // Starts (or continues) the batch for this texture and material; returns
    // the index the next vertex gets.
    std::uint32_t Begin(const Texture* texture, UIMaterial material);
    // The colour by reference: copied whole, not rebuilt from register halves.
    std::uint32_t AddVertex(glm::vec2 position, glm::vec2 uv, const glm::vec4& color) {
        UIVertex& v = list_->vertices.emplace_back();
        v.position = position;
        v.uv = uv;
        v.color = color;
        return static_cast<std::uint32_t>(list_->vertices.size() - 1);
    }
    void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        auto& indices = list_->indices;
        indices.push_back(a);
        indices.push_back(b);
        indices.push_back(c);
    }
    // Closes the last batch; call once the frame's geometry is all added.
    void Finish();
    // An axis-aligned quad; uv given for the lower-left and upper-right corners.
    void AddQuad(glm::vec2 min, glm::vec2 max, glm::vec2 uvLowerLeft, glm::vec2 uvUpperRight,
                 const glm::vec4& color);
    // A band `width` pixels wide around the outside of a rectangle whose
    // corners are rounded by `radius`, its edges antialiased over a pixel;
    // every vertex samples `uv`. Add it after Begin.
    void AddRoundedOutline(glm::vec2 min, glm::vec2 max, float radius, float width, glm::vec2 uv,
                           const glm::vec4& color);

private:
    UIDrawList* list_;
    glm::ivec4 clip_{0};
    bool clipped_ = false;
};

}  // namespace gemfall
