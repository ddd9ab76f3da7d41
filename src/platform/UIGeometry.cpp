#include "platform/UIGeometry.h"

namespace gemfall {

std::uint32_t UIGeometry::Begin(const Texture* texture, UIMaterial material) {
    auto& batches = list_->batches;
    const auto indexCount = static_cast<std::uint32_t>(list_->indices.size());
    const bool same = !batches.empty() && batches.back().texture == texture &&
                      batches.back().material == material && batches.back().clipped == clipped_ &&
                      (!clipped_ || batches.back().clip == clip_);
    if (!same) {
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

std::uint32_t UIGeometry::AddVertex(glm::vec2 position, glm::vec2 uv, glm::vec4 color) {
    list_->vertices.push_back({position, uv, color});
    return static_cast<std::uint32_t>(list_->vertices.size() - 1);
}

void UIGeometry::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    list_->indices.push_back(a);
    list_->indices.push_back(b);
    list_->indices.push_back(c);
    list_->batches.back().indexCount += 3;
}

void UIGeometry::AddQuad(glm::vec2 min, glm::vec2 max, glm::vec2 uvLowerLeft,
                         glm::vec2 uvUpperRight, glm::vec4 color) {
    const std::uint32_t a = AddVertex(min, uvLowerLeft, color);
    const std::uint32_t b = AddVertex({max.x, min.y}, {uvUpperRight.x, uvLowerLeft.y}, color);
    const std::uint32_t c = AddVertex(max, uvUpperRight, color);
    const std::uint32_t d = AddVertex({min.x, max.y}, {uvLowerLeft.x, uvUpperRight.y}, color);
    AddTriangle(a, b, c);
    AddTriangle(a, c, d);
}

}  // namespace gemfall
