/*
 * Writes vertices and indices into the frame's draw list and groups them into batches. Begin
 * chooses the batch for the triangles that follow, so it comes before the shapes; a clip set with
 * SetClip takes effect at the next Begin. A batch's index count is filled in only when the next
 * one opens or Finish is called, so Finish has to come last.
 */
#include "platform/ui/UIGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace gemfall {

std::uint32_t UIGeometry::Begin(const Texture* texture, UIMaterial material) {
    auto& batches = list_->batches;
    const auto indexCount = static_cast<std::uint32_t>(list_->indices.size());
    // The clip rectangle matters only while clipping is on; a leftover one does not split a batch.
    const bool same = !batches.empty() && batches.back().texture == texture &&
                      batches.back().material == material && batches.back().clipped == clipped_ &&
                      (!clipped_ || batches.back().clip == clip_);
    if (!same && !batches.empty() && batches.back().firstIndex == indexCount) {
        // The last batch got no triangles: it takes the new state instead.
        UIDrawBatch& empty = batches.back();
        empty.texture = texture;
        empty.material = material;
        empty.clip = clip_;
        empty.clipped = clipped_;
    } else if (!same) {
        // The batch before ends where this one starts.
        Finish();
        UIDrawBatch batch;
        batch.texture = texture;
        batch.material = material;
        batch.clip = clip_;
        batch.clipped = clipped_;
        batch.firstIndex = indexCount;
        batches.push_back(batch);
    }
    return static_cast<std::uint32_t>(list_->vertices.size());
}

void UIGeometry::Finish() {
    if (!list_->batches.empty()) {
        UIDrawBatch& last = list_->batches.back();
        // Recomputed from the totals, so calling it again does no harm: 30 indices with firstIndex
        // 12 give 18.
        last.indexCount = static_cast<std::uint32_t>(list_->indices.size()) - last.firstIndex;
    }
}

void UIGeometry::AddQuad(glm::vec2 min, glm::vec2 max, glm::vec2 uvLowerLeft,
                         glm::vec2 uvUpperRight, const glm::vec4& color) {
    const std::uint32_t a = AddVertex(min, uvLowerLeft, color);
    const std::uint32_t b = AddVertex({max.x, min.y}, {uvUpperRight.x, uvLowerLeft.y}, color);
    const std::uint32_t c = AddVertex(max, uvUpperRight, color);
    const std::uint32_t d = AddVertex({min.x, max.y}, {uvLowerLeft.x, uvUpperRight.y}, color);
    // Both triangles run counter-clockwise (y up) and share the diagonal from lower left to upper
    // right.
    AddTriangle(a, b, c);
    AddTriangle(a, c, d);
}

void UIGeometry::AddRoundedOutline(glm::vec2 min, glm::vec2 max, float radius, float width,
                                   glm::vec2 uv, const glm::vec4& color) {
    constexpr float kHalfPi = 1.57079632679f;
    const glm::vec2 size = max - min;
    // A 40 by 20 rectangle limits the radius to 10. The size must not be negative, as std::clamp
    // needs its upper bound at or above the lower.
    radius = std::clamp(radius, 0.0f, 0.5f * std::min(size.x, size.y));
    // About one segment per three pixels of outer radius: radius 10 and width 2 give 4.
    const int segments = std::clamp(static_cast<int>(std::ceil((radius + width) / 3.0f)), 2, 12);
    // Counter-clockwise from the lower right, matching the growing angle below. Each corner ends
    // in the direction the next one starts with, so joining them forms the straight sides.
    const std::array<glm::vec2, 4> centres = {
        glm::vec2{max.x - radius, min.y + radius}, glm::vec2{max.x - radius, max.y - radius},
        glm::vec2{min.x + radius, max.y - radius}, glm::vec2{min.x + radius, min.y + radius}};
    // Four loops from the inside out, clear, solid, solid, clear: the band
    // fades to nothing over its inner and its outer pixel.
    const std::array<float, 4> reach = {std::max(radius - 0.5f, 0.0f), radius + 0.5f,
                                        radius + width - 0.5f, radius + width + 0.5f};
    // Only alpha drops to zero: colours are not premultiplied, so keeping the RGB avoids a tint in
    // the fade.
    glm::vec4 clear = color;
    clear.a = 0.0f;
    const std::array<const glm::vec4*, 4> colors = {&clear, &color, &color, &clear};
    const auto first = static_cast<std::uint32_t>(list_->vertices.size());
    for (int corner = 0; corner < 4; ++corner) {
        for (int s = 0; s <= segments; ++s) {
            // A quarter turn per corner, from pointing down at the lower right.
            const float angle = kHalfPi * (static_cast<float>(corner) +
                                           static_cast<float>(s) / static_cast<float>(segments));
            const glm::vec2 dir{std::sin(angle), -std::cos(angle)};
            for (std::size_t k = 0; k < reach.size(); ++k) {
                AddVertex(centres[static_cast<std::size_t>(corner)] + dir * reach[k], uv,
                          *colors[k]);
            }
        }
    }
    // Each direction added four vertices, one per loop. With 4 segments there are 20 directions,
    // and the modulo joins the last to the first to close the ring.
    const auto loop = static_cast<std::uint32_t>(4 * (segments + 1));
    for (std::uint32_t i = 0; i < loop; ++i) {
        const std::uint32_t a = first + 4 * i;
        const std::uint32_t b = first + 4 * ((i + 1) % loop);
        for (std::uint32_t k = 0; k < 3; ++k) {
            AddTriangle(a + k, a + k + 1, b + k + 1);
            AddTriangle(a + k, b + k + 1, b + k);
        }
    }
}

}  // namespace gemfall
