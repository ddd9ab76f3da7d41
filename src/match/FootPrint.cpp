/*
 * Runs a ground mark through its visible time, its fade and its release. StartActive resets the
 * colour and the timer, Update waits for kVisibleSeconds and then starts the colour tween, and the
 * tween's stop callback calls Release. An object without a tween is released as soon as the wait
 * is over.
 */
#include "match/FootPrint.h"

#include "platform/core/CloneMap.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/SpriteRenderer.h"
#include "ui/widgets/TweenCurveSpriteColor.h"

namespace gemfall {

std::unique_ptr<Component> FootPrint::Clone() const {
    auto copy = std::make_unique<FootPrint>(*this);
    copy->shownFor_ = 0.0f;
    copy->waiting_ = false;
    return copy;
}

void FootPrint::Awake() {
    if (!sprite) {
        sprite = gameObject().GetComponent<SpriteRenderer>();
    }
    if (SpriteRenderer* renderer = sprite.Get()) {
        // Taken once here, before a fade can change the sprite; StartActive and the tween both go
        // back to this colour.
        initColor = renderer->color;
    } else {
        Log::Warning("FootPrint ", gameObject().name(), " has no sprite");
    }
}

void FootPrint::OnCloned(const CloneMap& map) {
    sprite = map.Remap(sprite);
}

TweenCurveSpriteColor* FootPrint::Tween() const {
    return gameObject().GetComponent<TweenCurveSpriteColor>();
}

void FootPrint::StartActive() {
    gameObject().SetActive(true);
    if (SpriteRenderer* renderer = sprite.Get()) {
        renderer->color = initColor;
    }
    if (TweenCurveSpriteColor* tween = Tween(); tween != nullptr && tween->isPlay()) {
        // A footprint placed again while it faded starts over, without a release.
        tween->stopCallBack = nullptr;
        tween->Stop(false);
    }
    shownFor_ = 0.0f;
    waiting_ = true;
}

void FootPrint::Update() {
    if (!waiting_) {
        return;
    }
    shownFor_ += Time::deltaTime();
    if (shownFor_ < kVisibleSeconds) {
        return;
    }
    // Cleared before the fade starts, so that later frames do not start it again.
    waiting_ = false;
    TweenCurveSpriteColor* tween = Tween();
    if (tween == nullptr) {
        Release();
        return;
    }
    tween->From = initColor;
    // Only alpha changes: (0.2, 0.1, 0, 0.8) fades to (0.2, 0.1, 0, 0), so the mark thins out
    // without shifting its hue.
    tween->To = glm::vec4(initColor.r, initColor.g, initColor.b, 0.0f);
    tween->SetStopCallback([this] { Release(); });
    tween->Play(true);
}

void FootPrint::Release() {
    if (releaseFootPrint) {
        releaseFootPrint(*this);
    } else {
        gameObject().SetActive(false);
    }
}

}  // namespace gemfall
