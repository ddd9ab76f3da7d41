#pragma once

#include <memory>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace gemfall {

class Animation;
class CharacterController;

// A figure of the showcase that strolls about: it walks the way it faces,
// falls under gravity, turns somewhere else when it bumps into a wall, a
// pillar or another figure or when it has walked long enough, and now and
// then stops to throw.
class ShowcaseWalker final : public Component {
public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<ShowcaseWalker>(*this);
    }

    // Metres a second.
    float speed = 2.5f;
    // Multiplies the speed of every walker (the showcase's slider sets it).
    static inline float speedScale = 1.0f;

protected:
    void Awake() override;
    void Update() override;

private:
    void TurnSomewhere();
    void Show(std::string_view clip);

    ObjectRef<CharacterController> controller_;
    // The model's clip player, on the figure's first child.
    ObjectRef<Animation> model_;
    // Degrees about y, 0 along +z.
    float heading_ = 0.0f;
    float fallSpeed_ = 0.0f;
    // Seconds until the next change of mind.
    float untilTurn_ = 0.0f;
    // Seconds until the next throw, and left of the throw under way.
    float untilThrow_ = 0.0f;
    float throwing_ = 0.0f;
};

}  // namespace gemfall
