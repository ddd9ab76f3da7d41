#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace gemfall {

class StageItem;

// A designer's placement tool: a press of the primary button on a stage item
// picks it up, and it then follows the pointer over the ground on whole
// units. There is no release; the next press picks another.
class StageManager final : public Component {
public:
    ObjectRef<StageItem> selectItem;

    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<StageManager>(*this);
    }

protected:
    void Update() override;
};

}  // namespace gemfall
