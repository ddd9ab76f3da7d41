#pragma once

#include <glm/vec4.hpp>

#include "platform/core/CloneMap.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectRef.h"
#include "ui/widgets/TweenCurve.h"

namespace gemfall {

// Blends the colour of a `Target` component: From × (1 − f) + To × f, not
// clamped, so a curve that overshoots overshoots the colour too. Subclasses
// say where the target keeps its colour.
template <class Target>
class TweenCurveColor : public TweenCurve {
public:
    // The object's own `Target` when left empty.
    ObjectRef<Target> target;
    glm::vec4 From{1.0f};
    glm::vec4 To{1.0f};
    // The colour at Play.
    glm::vec4 origin{1.0f};

protected:
    // The colour blended, or none while the target has none.
    virtual glm::vec4* ColourOf(Target& painted) const = 0;

    void Awake() override {
        if (!target) {
            target = this->gameObject().template GetComponent<Target>();
        }
    }
    void OnCloned(const CloneMap& map) override { target = map.Remap(target); }
    void Rollback() override {
        if (glm::vec4* colour = Colour()) {
            *colour = origin;
        }
    }
    void OnUpdate(float factor) override {
        if (glm::vec4* colour = Colour()) {
            *colour = From * (1.0f - factor) + To * factor;
        }
    }
    bool OnPlay() override {
        Target* painted = target.Get();
        if (painted == nullptr) {
            return false;
        }
        const glm::vec4* colour = ColourOf(*painted);
        origin = colour != nullptr ? *colour : glm::vec4(1.0f);
        return true;
    }
    void OnStop() override {}

private:
    glm::vec4* Colour() const {
        Target* painted = target.Get();
        return painted != nullptr ? ColourOf(*painted) : nullptr;
    }
};

}  // namespace gemfall
