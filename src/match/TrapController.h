#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace gemfall {

class GameObject;

// The two layouts of a trap and its damage, as a designer set them.
class TrapController final : public Component {
public:
    ObjectRef<GameObject> TypeVertical;
    ObjectRef<GameObject> TypeHorizontal;
    int Damage = 0;

    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<TrapController>(*this);
    }

protected:
    void OnCloned(const CloneMap& map) override;
};

}  // namespace gemfall
