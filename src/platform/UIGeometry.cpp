/*
 * Groups interface triangles into batches that share texture, material and clip. Begin picks the
 * batch before geometry is added, and Finish closes the last one, so it must also run after the
 * last element.
 */
#include "platform/UIGeometry.h"

namespace gemfall {

std::uint32_t UIGeometry::Begin(const Texture* texture, UIMaterial material) {
    auto& batches = list_->batches;
    const auto indexCount = static_cast<std::uint32_t>(list_->indices.size());
    // The rectangle matters only while clipping, so unclipped batches merge whatever their
    // rectangles.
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
        // Marks where the batch starts in the shared index list; its length stays open until
        // Finish.
        batch.firstIndex = indexCount;
        batches.push_back(batch);
    }
    return static_cast<std::uint32_t>(list_->vertices.size());
}

void UIGeometry::Finish() {
    if (!list_->batches.empty()) {
        UIDrawBatch& last = list_->batches.back();
        // A batch that starts at index 30 in a list of 42 gets 12 indices, or four triangles.
        last.indexCount = static_cast<std::uint32_t>(list_->indices.size()) - last.firstIndex;
    }
}

void UIGeometry::AddQuad(glm::vec2 min, glm::vec2 max, glm::vec2 uvLowerLeft,
                         glm::vec2 uvUpperRight, const glm::vec4& color) {
    const std::uint32_t a = AddVertex(min, uvLowerLeft, color);
    const std::uint32_t b = AddVertex({max.x, min.y}, {uvUpperRight.x, uvLowerLeft.y}, color);
    const std::uint32_t c = AddVertex(max, uvUpperRight, color);
    const std::uint32_t d = AddVertex({min.x, max.y}, {uvLowerLeft.x, uvUpperRight.y}, color);
    // Both triangles share the diagonal from min to max and run the same way round, so four
    // vertices serve six indices.
    AddTriangle(a, b, c);
    AddTriangle(a, c, d);
}

}  // namespace gemfall
