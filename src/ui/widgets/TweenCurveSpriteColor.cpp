#include "ui/widgets/TweenCurveSpriteColor.h"

#include "platform/CloneMap.h"
#include "platform/GameObject.h"
#include "platform/SpriteRenderer.h"

namespace gemfall {

void TweenCurveSpriteColor::Awake() {
    if (!target) {
        target = gameObject().GetComponent<SpriteRenderer>();
    }
}

void TweenCurveSpriteColor::OnCloned(const CloneMap& map) {
    target = map.Remap(target);
}

void TweenCurveSpriteColor::Rollback() {
    if (SpriteRenderer* sprite = target.Get()) {
        sprite->color = origin;
    }
}

void TweenCurveSpriteColor::OnUpdate(float factor) {
    if (SpriteRenderer* sprite = target.Get()) {
        sprite->color = From * (1.0f - factor) + To * factor;
    }
}

bool TweenCurveSpriteColor::OnPlay() {
    SpriteRenderer* sprite = target.Get();
    if (sprite == nullptr) {
        return false;
    }
    origin = sprite->color;
    return true;
}

}  // namespace gemfall
