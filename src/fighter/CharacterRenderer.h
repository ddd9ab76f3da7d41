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
// protection look can be put on and taken off again, and a hit can flash
// them.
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
        copy->flashLeft_ = 0.0f;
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
    // Lays `color` (its alpha the strength) over every collected renderer,
    // fading to nothing over `seconds` of scaled time; a new hit starts it
    // again. The materials stay as they are.
    void Flash(const glm::vec4& color, float seconds);
    bool IsFlashing() const { return flashLeft_ > 0.0f; }

    // Finds every renderer below the model except shadows and particle
    // systems, once.
    void Collect();

protected:
    void Start() override;
    void Update() override;
    // A model put away mid-flash comes back without it.
    void OnDisable() override;

private:
    void CollectFrom(GameObject& node);
    void SetFlash(const glm::vec4& flash);

    bool collected_ = false;
    glm::vec4 flashColor_{0.0f};
    // Seconds of the current flash, and how many are left.
    float flashTime_ = 0.0f;
    float flashLeft_ = 0.0f;
};

}  // namespace gemfall
