#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace gemfall {

class Mesh;
struct GLInstance;
struct GLBatchVertex;

// Small meshes of one look drawn in one call where each would otherwise be a
// draw of its own (the parts of fighters of different models). Their
// vertices are copied into one stream, each beside its instance's model
// matrix and colour, which the mesh programs then read per vertex instead of
// per instance: the programs, and so the picture, are those of an instanced
// draw. Private to the GL renderer; needs its GL context.
class GLMeshBatch {
public:
    // Larger meshes cost more to copy each frame than their draw saves.
    static constexpr std::size_t kMaxVertices = 1024;
    static bool Fits(const Mesh& mesh);

    GLMeshBatch();
    ~GLMeshBatch();
    GLMeshBatch(const GLMeshBatch&) = delete;
    GLMeshBatch& operator=(const GLMeshBatch&) = delete;

    // Starts a batch; what is added is drawn in the order it was added.
    void Clear();
    void Add(const Mesh& mesh, const GLInstance& instance);
    std::size_t meshCount() const { return meshes_; }
    // Uploads the batch and draws it with the program, uniforms and state
    // that are current; the triangles drawn.
    int Draw();
    void Release();

private:
    void SetUp();

    unsigned vao_ = 0;
    unsigned vertexBuffer_ = 0;
    unsigned indexBuffer_ = 0;
    std::size_t vertexCapacity_ = 0;
    std::size_t indexCapacity_ = 0;
    // Kept between frames: once grown, a batch allocates nothing.
    std::vector<GLBatchVertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::size_t meshes_ = 0;
};

}  // namespace gemfall
