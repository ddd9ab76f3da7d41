#include "platform/render/MeshRenderer.h"

namespace gemfall {

MeshRenderer::MeshRenderer(std::shared_ptr<const Mesh> mesh, std::shared_ptr<Material> material)
    : mesh_(std::move(mesh)), material_(material), originalMaterial_(std::move(material)) {}

void MeshRenderer::SetMaterial(std::shared_ptr<Material> material) {
    if (!originalMaterial_) {
        originalMaterial_ = material;
    }
    material_ = std::move(material);
}

// The engine disables a component before freeing it; this covers one freed
// without that, so that the list never keeps a dangling entry.
MeshRenderer::~MeshRenderer() {
    list_.Remove(slot_);
}

void MeshRenderer::OnEnable() {
    list_.Add(*this, slot_);
}

void MeshRenderer::OnDisable() {
    list_.Remove(slot_);
}

}  // namespace gemfall
