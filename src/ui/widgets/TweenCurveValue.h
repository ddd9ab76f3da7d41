#pragma once

#include <glm/common.hpp>
#include <type_traits>

#include "platform/core/CloneMap.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectRef.h"
#include "ui/widgets/TweenCurve.h"

namespace gemfall {

// Moves a value of a `Target` in a straight line from From to To; the factor
// is clamped, so an overshooting curve stops at the ends. The value at Play
// is put back by Rollback. Subclasses say where the target keeps the value.
template <class Target, class Value>
class TweenCurveValue : public TweenCurve {
public:
    // The object itself (or its own `Target`) when left empty.
    ObjectRef<Target> target;
    Value From{0.0f};
    Value To{0.0f};
    // The value at Play.
    Value origin{0.0f};

    void SetTarget(Target& moved) { target = ObjectRef<Target>(&moved); }

protected:
    virtual Value Read(Target& moved) const = 0;
    virtual void Write(Target& moved, const Value& value) const = 0;

    void Awake() override {
        if (target) {
            return;
        }
        if constexpr (std::is_same_v<Target, GameObject>) {
            target = ObjectRef<Target>(&this->gameObject());
        } else {
            target = ObjectRef<Target>(this->gameObject().template GetComponent<Target>());
        }
    }
    void OnCloned(const CloneMap& map) override { target = map.Remap(target); }
    void Rollback() override {
        if (Target* moved = target.Get()) {
            Write(*moved, origin);
        }
    }
    void OnUpdate(float factor) override {
        if (Target* moved = target.Get()) {
            Write(*moved, glm::mix(From, To, glm::clamp(factor, 0.0f, 1.0f)));
        }
    }
    bool OnPlay() override {
        Target* moved = target.Get();
        if (moved == nullptr) {
            return false;
        }
        origin = Read(*moved);
        return true;
    }
    void OnStop() override {}
};

}  // namespace gemfall
