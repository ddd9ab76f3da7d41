#pragma once

#include <glm/vec3.hpp>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace gemfall {

class GameObject;

// The look of a gem taken: it leaps from where it was taken in a short arc
// into its collector, shrinking as it goes, and then gives itself back to
// the scene's pool. Only a look: the gem was counted as it was taken.
class GemFlight final : public Component {
public:
    // Height above its own object's origin at which the flight ends inside
    // the collector.
    static constexpr float kChestHeight = 1.0f;

    std::unique_ptr<Component> Clone() const override;

    // Starts at `from` towards `collector`, followed as it moves; `height`
    // is the arc's rise over the straight line, `seconds` its game time.
    void Fly(const glm::vec3& from, GameObject& collector, float height, float seconds);
    bool IsFlying() const { return flying_; }

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    glm::vec3 from_{0.0f};
    // The collector's chest when last seen, kept if it goes.
    glm::vec3 to_{0.0f};
    ObjectRef<GameObject> collector_;
    float height_ = 0.0f;
    float time_ = 0.0f;
    float elapsed_ = 0.0f;
    bool flying_ = false;
    // The object's scale as made, which the flight shrinks from.
    glm::vec3 scale_{1.0f};
};

}  // namespace gemfall
