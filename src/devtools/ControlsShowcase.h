#pragma once

#include <memory>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace gemfall {

class FighterBuilder;
class PlayCharacter;

// `gemfall --showcase controls`: the player's fighter on the first arena
// with the stick, the attack button and the follow camera. For its first
// seconds a scripted finger pulls the stick up and to the right, so that a
// screenshot shows the knob pulled and the fighter walking; then the player
// steers with the mouse, the keys or a game controller.
class ControlsShowcase final : public Component {
public:
    static constexpr std::string_view kName = "controls";
    // The scripted finger: its id, when it lands, and when it lifts.
    static constexpr int kDemoFinger = 9;
    static constexpr float kDemoStart = 0.3f;
    static constexpr float kDemoEnd = 4.0f;

    std::unique_ptr<Component> Clone() const override;

    ObjectRef<PlayCharacter> fighter;

protected:
    void Start() override;
    void Update() override;

private:
    std::shared_ptr<FighterBuilder> builder_;
    float time_ = 0.0f;
    bool fingerDown_ = false;
    bool demoDone_ = false;
};

// Builds the showcase's scene.
void BuildControlsShowcase();

}  // namespace gemfall
