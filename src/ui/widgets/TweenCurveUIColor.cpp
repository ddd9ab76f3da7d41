#include "ui/widgets/TweenCurveUIColor.h"

#include "platform/CloneMap.h"
#include "platform/GameObject.h"
#include "platform/Image.h"

namespace gemfall {

void TweenCurveUIColor::Awake() {
    if (!target) {
        target = gameObject().GetComponent<Image>();
    }
}

void TweenCurveUIColor::OnCloned(const CloneMap& map) {
    target = map.Remap(target);
}

void TweenCurveUIColor::Rollback() {
    if (Image* painted = target.Get()) {
        painted->color = origin;
    }
}

void TweenCurveUIColor::OnUpdate(float factor) {
    if (Image* painted = target.Get()) {
        painted->color = From * (1.0f - factor) + To * factor;
    }
}

bool TweenCurveUIColor::OnPlay() {
    Image* painted = target.Get();
    if (painted == nullptr) {
        return false;
    }
    origin = painted->color;
    return true;
}

}  // namespace gemfall
