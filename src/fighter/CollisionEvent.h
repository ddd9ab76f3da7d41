#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace gemfall {

class ICollider;

// Sits on a trigger and hands whatever enters it to a component elsewhere in
// the tree (an item's body, a fighter), so the trigger can be shaped apart
// from the object that reacts.
class CollisionEvent final : public Component {
public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<CollisionEvent>(*this);
    }

    // `base` must be a component (or object) as well; it is held weakly, so a
    // destroyed receiver is never called.
    void SetBase(ICollider* base);
    ICollider* GetBase() const;

protected:
    void OnTriggerEnter(Collider& other) override;
    void OnCloned(const CloneMap& map) override;

private:
    ObjectRef<Object> colliderBase;
};

}  // namespace gemfall
