#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace gemfall {

struct MeshVertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    // Multiplies the material's colour; white leaves it as it is.
    glm::vec4 color{1.0f};
    // v = 0 is the top row of a texture (Texture keeps its rows from the top).
    glm::vec2 uv{0.0f};
};

// Axis-aligned box in the mesh's own space.
struct Bounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};

    glm::vec3 center() const { return (min + max) * 0.5f; }
    glm::vec3 size() const { return max - min; }
    glm::vec3 extents() const { return (max - min) * 0.5f; }
};

// Triangles of a shape, immutable once built and shared between renderers as
// std::shared_ptr<const Mesh>. Seen from outside, a front face's corners a, b,
// c satisfy cross(b - a, c - a) pointing out of the shape in world axes (the
// renderer accounts for the world being left-handed).
class Mesh {
public:
    Mesh(std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices);
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    const std::vector<MeshVertex>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    const Bounds& bounds() const { return bounds_; }
    int triangleCount() const { return static_cast<int>(indices_.size() / 3); }
    // Unique for the process, never reused: the renderer's cache key.
    std::uint64_t id() const { return id_; }

private:
    static inline std::uint64_t nextId = 1;
    std::vector<MeshVertex> vertices_;
    std::vector<std::uint32_t> indices_;
    Bounds bounds_;
    std::uint64_t id_;
};

}  // namespace gemfall
