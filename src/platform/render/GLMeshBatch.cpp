/*
 * Joins small meshes into one vertex and one index stream and draws them with a single call. Clear
 * starts a batch, Add copies meshes into it on the CPU, and Draw uploads both streams under
 * whatever program and state the caller has set. The GL objects are made by the first Draw that
 * has indices and live until Release, which the destructor does not call: the owner must, while
 * the context is current.
 */
#include "platform/render/GLMeshBatch.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>

#include "platform/render/GLRendererState.h"
#include "platform/render/Mesh.h"

namespace gemfall {

// A mesh's vertex with its instance's data beside it.
struct GLBatchVertex {
    MeshVertex vertex;
    GLInstance instance;
};

namespace {

// Fills `buffer` with `bytes` from `data`, orphaning its storage first so
// that the driver never waits for a draw still reading the old contents.
void UploadStream(GLenum target, unsigned buffer, std::size_t& capacity, const void* data,
                  std::size_t bytes) {
    glBindBuffer(target, buffer);
    // Grows to at least double: from 100 bytes, a need of 120 gives 200 and a need of 500 gives
    // 500. A smaller upload keeps the capacity.
    if (bytes > capacity) {
        capacity = std::max(bytes, capacity * 2);
    }
    glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

}  // namespace

GLMeshBatch::GLMeshBatch() = default;
GLMeshBatch::~GLMeshBatch() = default;

bool GLMeshBatch::Fits(const Mesh& mesh) {
    return mesh.vertices().size() <= kMaxVertices;
}

void GLMeshBatch::Clear() {
    vertices_.clear();
    meshes_ = 0;
    indices_.clear();
}

void GLMeshBatch::Add(const Mesh& mesh, const GLInstance& instance) {
    // A mesh's indices count from its own first vertex: with 24 vertices already in the batch, its
    // index 2 becomes 26.
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    for (const MeshVertex& vertex : mesh.vertices()) {
        vertices_.push_back({vertex, instance});
    }
    for (const std::uint32_t index : mesh.indices()) {
        indices_.push_back(base + index);
    }
    ++meshes_;
}

int GLMeshBatch::Draw() {
    if (indices_.empty()) {
        return 0;
    }
    if (vao_ == 0) {
        SetUp();
    }
    // Bound before the uploads, because the element buffer binding is part of the vertex array;
    // otherwise the index upload would change whichever array was bound last.
    glBindVertexArray(vao_);
    UploadStream(GL_ARRAY_BUFFER, vertexBuffer_, vertexCapacity_, vertices_.data(),
                 vertices_.size() * sizeof(GLBatchVertex));
    UploadStream(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_, indexCapacity_, indices_.data(),
                 indices_.size() * sizeof(std::uint32_t));
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices_.size()), GL_UNSIGNED_INT, nullptr);
    return static_cast<int>(indices_.size() / 3);
}

void GLMeshBatch::SetUp() {
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    // Must be bound before the attributes are set: each pointer call records the array buffer
    // bound at that moment.
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    const auto attribute = [](GLuint location, GLint size, std::size_t offset) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, sizeof(GLBatchVertex),
                              reinterpret_cast<const void*>(offset));
    };
    attribute(kPosition, 3, offsetof(GLBatchVertex, vertex) + offsetof(MeshVertex, position));
    attribute(kNormal, 3, offsetof(GLBatchVertex, vertex) + offsetof(MeshVertex, normal));
    attribute(kColor, 4, offsetof(GLBatchVertex, vertex) + offsetof(MeshVertex, color));
    attribute(kUv, 2, offsetof(GLBatchVertex, vertex) + offsetof(MeshVertex, uv));
    // The instance's data sits beside every vertex, read once per vertex.
    EnableInstanceAttributes(false);
    // The stride is a whole batch vertex, so the instance's data is found again beside each
    // vertex.
    PointInstanceAttributesAt(offsetof(GLBatchVertex, instance), sizeof(GLBatchVertex));
}

void GLMeshBatch::Release() {
    // `vao_` stands for all three objects, which are made and deleted together.
    if (vao_ == 0) {
        return;
    }
    glDeleteVertexArrays(1, &vao_);
    const GLuint buffers[] = {vertexBuffer_, indexBuffer_};
    glDeleteBuffers(2, buffers);
    // The capacities may stay: UploadStream allocates the storage anew at every upload, so buffers
    // made by a later SetUp get their full size.
    vao_ = 0;
}

}  // namespace gemfall
