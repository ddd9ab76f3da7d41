#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderList.h"

namespace gemfall {

// Draws a mesh with a material at its object's transform while active and
// enabled.
class MeshRenderer final : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<const Mesh> mesh, std::shared_ptr<Material> material);

    ~MeshRenderer() override;
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<MeshRenderer>(*this);
    }

    const std::shared_ptr<const Mesh>& mesh() const { return mesh_; }
    void SetMesh(std::shared_ptr<const Mesh> mesh) { mesh_ = std::move(mesh); }

    const std::shared_ptr<Material>& material() const { return material_; }
    // Swaps the material (a hit flash); the first material given stays known
    // as the original, for RestoreMaterial.
    void SetMaterial(std::shared_ptr<Material> material);
    const std::shared_ptr<Material>& originalMaterial() const { return originalMaterial_; }
    void RestoreMaterial() { material_ = originalMaterial_; }

    // A soft dark disc on the ground (y = 0) under the object.
    bool castShadow = false;
    // Radius of that disc; 0 takes it from the mesh's bounds and the scale.
    float shadowRadius = 0.0f;
    // Where a wall or anything else drawn hides it, it shows through in this
    // colour (blended by its alpha), so a fighter behind a wall is not lost;
    // alpha 0: hidden things stay hidden.
    glm::vec4 silhouette{0.0f};
    // The silhouette also shows through other things with a silhouette (a
    // crowd in front of the one fighter that must never be lost).
    bool silhouetteOverAll = false;
    // A colour laid over the lit surface, rgb mixed in by alpha (a hit's
    // white flash); per renderer, so that it costs no material and no draw
    // of its own. Alpha 0: none.
    glm::vec4 flash{0.0f};
    // Never moves and keeps its look (scenery): a renderer that pays for
    // every pixel keeps such things in a picture of their own and redraws it
    // only when one of them, the camera or the light changes (see
    // GLStillPicture). Without a silhouette only.
    bool isStatic = false;

    // Every renderer drawn this frame, in no particular order.
    static const std::vector<MeshRenderer*>& enabledRenderers() { return list_.items(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static inline RenderList<MeshRenderer> list_;
    RenderListSlot slot_;
    std::shared_ptr<const Mesh> mesh_;
    std::shared_ptr<Material> material_;
    std::shared_ptr<Material> originalMaterial_;
};

}  // namespace gemfall
