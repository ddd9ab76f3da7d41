/*
 * Keeps the renderer in list_ while it is enabled, with slot_ as the key for leaving, and tracks
 * its current and original materials.
 */
#include "platform/MeshRenderer.h"

namespace gemfall {

MeshRenderer::MeshRenderer(std::shared_ptr<const Mesh> mesh, std::shared_ptr<Material> material)
    : mesh_(std::move(mesh)), material_(material), originalMaterial_(std::move(material)) {}

void MeshRenderer::SetMaterial(std::shared_ptr<Material> material) {
    // The first non-null material becomes the original; later swaps leave it alone.
    if (!originalMaterial_) {
        originalMaterial_ = material;
    }
    material_ = std::move(material);
}

void MeshRenderer::OnEnable() {
    list_.Add(*this, slot_);
}

void MeshRenderer::OnDisable() {
    list_.Remove(slot_);
}

}  // namespace gemfall
