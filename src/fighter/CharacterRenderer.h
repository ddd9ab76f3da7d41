#pragma once

#include <glm/vec4.hpp>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace gemfall {

class GameObject;
class MeshRenderer;
struct Material;

// The model's renderers with their own materials, so that the spawn
// protection look can be put on and taken off again.
class CharacterRenderer final : public Component {
public:
    struct MaterialInfo {
        ObjectRef<MeshRenderer> renderer;
        // The renderer's own material, given back when the look ends.
        std::shared_ptr<Material> mat;
    };

    std::unique_ptr<Component> Clone() const override {
        auto copy = std::make_unique<CharacterRenderer>(*this);
        copy->matList.clear();
        copy->collected_ = false;
        return copy;
    }

    std::vector<MaterialInfo> matList;

    // The protection material on every collected renderer, or (none) each
    // its own back.
    void SetImmortal(const std::shared_ptr<Material>& protection);
    // The colour every collected renderer shows through walls in (alpha 0:
    // none).
    // `overAll`: seen through other fighters too, not only walls.
    void SetSilhouette(const glm::vec4& color, bool overAll = false);

    // Finds every renderer below the model except shadows and particle
    // systems, once.
    void Collect();

protected:
    void Start() override;

private:
    void CollectFrom(GameObject& node);

    bool collected_ = false;
};

}  // namespace gemfall
