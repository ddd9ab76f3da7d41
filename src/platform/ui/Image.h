#pragma once

#include <cstdint>
#include <memory>

#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"

namespace gemfall {

// A coloured or pictured rectangle: plain, rounded, nine-sliced, or filled
// partly (bars and the cooldown pie).
class Image : public Graphic {
public:
    enum class Type : std::uint8_t { Simple, Sliced, Filled };
    enum class FillMethod : std::uint8_t { Horizontal, Vertical, Radial360 };
    // Where filling starts: Horizontal left/right, Vertical bottom/top,
    // Radial360 bottom/right/top/left.
    enum FillOrigin : int {
        kOriginLeft = 0,
        kOriginRight = 1,
        kOriginBottom = 0,
        kOriginTop = 1,
        kRadialBottom = 0,
        kRadialRight = 1,
        kRadialTop = 2,
        kRadialLeft = 3,
    };

    std::unique_ptr<Component> Clone() const override { return std::make_unique<Image>(*this); }

    // No texture: the colour alone (sampling the atlas' white patch, so it
    // batches with text).
    Sprite sprite;
    // Rounded corners in canvas units, with an antialiased edge (Simple type).
    float cornerRadius = 0.0f;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    // 0..1.
    float fillAmount = 1.0f;
    bool fillClockwise = true;

    void Populate(UIGeometry& geometry, const RectTransform& rect) override;

private:
    void AddRounded(UIGeometry& geometry, glm::vec2 min, glm::vec2 max, float radius,
                    glm::vec4 color);
    void AddSliced(UIGeometry& geometry, glm::vec2 min, glm::vec2 max, glm::vec2 pixelScale,
                   glm::vec4 color);
    void AddFilled(UIGeometry& geometry, glm::vec2 min, glm::vec2 max, glm::vec4 color);
    void AddRadial(UIGeometry& geometry, glm::vec2 min, glm::vec2 max, glm::vec4 color);
    // The sprite's uv at a point of the rectangle.
    glm::vec2 UvAt(glm::vec2 point, glm::vec2 min, glm::vec2 max) const;

    // Without a sprite: the white texel's place, for this Populate.
    glm::vec2 whiteUv_{0.0f};
};

}  // namespace gemfall
