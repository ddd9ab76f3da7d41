#include "platform/render/Mesh.h"

#include <glm/common.hpp>

#include "platform/core/Log.h"

namespace gemfall {

Mesh::Mesh(std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices)
    : vertices_(std::move(vertices)), indices_(std::move(indices)), id_(nextId++) {
    // A stray index would make the GPU read outside the vertex buffer: drop
    // the broken tail rather than draw it.
    std::size_t valid = indices_.size() - indices_.size() % 3;
    for (std::size_t i = 0; i < valid; ++i) {
        if (indices_[i] >= vertices_.size()) {
            valid = i - i % 3;
            break;
        }
    }
    if (valid != indices_.size()) {
        Log::Warning("Mesh with ", indices_.size(), " indices over ", vertices_.size(),
                     " vertices: kept the first ", valid / 3, " whole triangles");
        indices_.resize(valid);
    }
    if (!vertices_.empty()) {
        bounds_.min = bounds_.max = vertices_.front().position;
        for (const MeshVertex& v : vertices_) {
            bounds_.min = glm::min(bounds_.min, v.position);
            bounds_.max = glm::max(bounds_.max, v.position);
        }
    }
}

}  // namespace gemfall
