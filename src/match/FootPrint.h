#pragma once

#include <functional>
#include <glm/vec4.hpp>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace gemfall {

class SpriteRenderer;
class TweenCurveSpriteColor;

// A decal a moving fighter leaves on the ground: fully visible for a while,
// then fading out through its sprite's colour tween, then handed back to the
// match's footprint pool.
class FootPrint final : public Component {
public:
    // Seconds a footprint stays fully visible before it fades.
    static constexpr float kVisibleSeconds = 5.0f;

    // The object's own sprite when left empty.
    ObjectRef<SpriteRenderer> sprite;
    // The sprite's colour when the footprint woke up.
    glm::vec4 initColor{1.0f};
    // Takes the faded footprint back; the match's pool sets it. Without one
    // the footprint only hides.
    std::function<void(FootPrint&)> releaseFootPrint;

    std::unique_ptr<Component> Clone() const override;

    // Shows a footprint that has just been placed.
    void StartActive();

protected:
    void Awake() override;
    void OnCloned(const CloneMap& map) override;
    void Update() override;

private:
    void Release();
    TweenCurveSpriteColor* Tween() const;

    float shownFor_ = 0.0f;
    bool waiting_ = false;
};

}  // namespace gemfall
