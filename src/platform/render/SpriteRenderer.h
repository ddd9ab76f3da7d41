#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/RenderList.h"

namespace gemfall {

class Texture;

// A flat picture in the world: a quad in its object's local x-y plane,
// centred, seen from both sides, drawn blended with the transparent things
// (footprints on the floor lie there by turning the object 90° about x).
class SpriteRenderer final : public Component {
public:
    // Straight RGBA; multiplies the texture.
    glm::vec4 color{1.0f};
    // Null draws the colour alone.
    std::shared_ptr<Texture> texture;
    // In local units, before the transform's scale.
    glm::vec2 size{1.0f};

    ~SpriteRenderer() override;
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<SpriteRenderer>(*this);
    }

    static const std::vector<SpriteRenderer*>& enabledRenderers() { return list_.items(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static inline RenderList<SpriteRenderer> list_;
    RenderListSlot slot_;
};

}  // namespace gemfall
