#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace gemfall {

class WeaponThrow;

// The damaging collider of a thrown weapon (also of traps and thrown items):
// what it touches is told to its weapon as a fighter hit or a wall.
class WeaponDamage final : public Component {
public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<WeaponDamage>(*this);
    }

    ObjectRef<WeaponThrow> weapon;
    // Whose weapon it is: that fighter is never hit by it.
    int playerIndex = -1;

    void SetInfo(WeaponThrow* throwMain, int index);

protected:
    void OnTriggerEnter(Collider& other) override;
    void OnCollisionEnter(const Collision& collision) override;
    void OnCloned(const CloneMap& map) override;

private:
    void Touch(Collider& other);
};

}  // namespace gemfall
