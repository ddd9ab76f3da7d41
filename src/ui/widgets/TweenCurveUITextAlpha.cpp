/*
 * Fades a text through its alpha. OnPlay saves the whole colour in origin, OnUpdate changes
 * origin's alpha and writes it to the label, and Rollback writes origin as it then stands.
 */
#include "ui/widgets/TweenCurveUITextAlpha.h"

#include "platform/core/CloneMap.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace gemfall {

void TweenCurveUITextAlpha::Awake() {
    if (!target) {
        target = gameObject().GetComponent<Text>();
    }
}

void TweenCurveUITextAlpha::OnCloned(const CloneMap& map) {
    target = map.Remap(target);
}

void TweenCurveUITextAlpha::Rollback() {
    if (Text* label = target.Get()) {
        label->color = origin;
    }
}

void TweenCurveUITextAlpha::OnUpdate(float factor) {
    if (Text* label = target.Get()) {
        origin.a = (1.0f - factor) * From + factor * To;
        // The whole colour is written, so red, green or blue set elsewhere during the fade is
        // lost.
        label->color = origin;
    }
}

bool TweenCurveUITextAlpha::OnPlay() {
    const Text* label = target.Get();
    if (label == nullptr) {
        return false;
    }
    origin = label->color;
    return true;
}

}  // namespace gemfall
