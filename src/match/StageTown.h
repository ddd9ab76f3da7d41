#pragma once

#include <glm/vec3.hpp>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace gemfall {

class GameObject;

// The town between steps: a healer and an ability stand whose labels follow
// them on screen. Touching the objects tagged "TownHealer", "TownAbility"
// and "TownGate" is the fighter's business.
class StageTown final : public Component {
public:
    ObjectRef<GameObject> healer;
    ObjectRef<GameObject> abilityHelper;

    // Screen points 3 units above each, as of this frame's LateUpdate, for
    // the labels of the interface.
    glm::vec3 healerScreenPosition{0.0f};
    glm::vec3 abilityScreenPosition{0.0f};

    std::unique_ptr<Component> Clone() const override { return std::make_unique<StageTown>(*this); }

protected:
    void LateUpdate() override;
    void OnCloned(const CloneMap& map) override;
};

}  // namespace gemfall
