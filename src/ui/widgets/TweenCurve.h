#pragma once

#include <functional>

#include "platform/core/Component.h"
#include "ui/widgets/AnimationCurve.h"

namespace gemfall {

// Animates one property of a target from a start value to an end value along
// a curve. Subclasses say which property and how a blend factor is applied;
// the game starts and stops tweens and listens for their end.
class TweenCurve : public Component {
public:
    // Not read by any tween: the curve's wrap mode decides what follows the end.
    enum class Style { Once = 0, Loop = 1, PingPong = 2 };

    // Puts the property back to its value at Play when the tween ends or stops.
    bool rollbackOrigin = false;
    // Plays as soon as the component starts.
    bool autoPlay = false;
    // Curve time per second of frame time.
    float curveSpeed = 1.0f;
    // Curve time to blend factor.
    AnimationCurve animationCurve = AnimationCurve::Linear01();
    // Called when a playing tween stops, by itself or through Stop.
    std::function<void()> stopCallBack;
    bool playing = false;
    // Curve time elapsed: seconds times curveSpeed.
    float time = 0.0f;

    // Ignored while playing unless `overlay`, which restarts from the beginning
    // and takes the present state as the new origin.
    void Play(bool overlay);
    void Stop(bool rollback);
    void SetStopCallback(std::function<void()> callback) { stopCallBack = std::move(callback); }
    bool isPlay() const { return playing; }

protected:
    // Restores the state saved by OnPlay.
    virtual void Rollback() = 0;
    virtual void OnUpdate(float factor) = 0;
    // Saves the origin; false when there is nothing to animate.
    virtual bool OnPlay() = 0;
    virtual void OnStop() = 0;

    void Start() override;
    void Update() override;

private:
    // Playing ended: the hook, the callback, then the rollback if asked.
    void Finish(bool rollback);
};

}  // namespace gemfall
