/*
 * Runs a tween's clock. Play resets it and asks OnPlay to save the origin, Update hands the
 * curve's value to OnUpdate, and Stop or the curve's end calls OnStop, the callback, then Rollback
 * if asked.
 */
#include "ui/widgets/TweenCurve.h"

#include "platform/core/Time.h"

namespace gemfall {

void TweenCurve::Start() {
    if (autoPlay) {
        Play(true);
    }
}

void TweenCurve::Play(bool overlay) {
    if (playing && !overlay) {
        return;
    }
    time = 0.0f;
    playing = true;
    // playing is already true here, so a refused start still reaches OnStop and the callback
    // through Stop.
    if (!OnPlay()) {
        Stop(false);
    }
}

void TweenCurve::Stop(bool rollback) {
    time = 0.0f;
    if (playing) {
        playing = false;
        OnStop();
        if (stopCallBack) {
            stopCallBack();
        }
    }
    if (rollbackOrigin || rollback) {
        Rollback();
    }
}

void TweenCurve::Update() {
    if (!playing || animationCurve.keys.empty()) {
        return;
    }
    time += Time::deltaTime() * curveSpeed;
    OnUpdate(animationCurve.Evaluate(time));
    if (animationCurve.holdsAtEnd() && time > animationCurve.endTime()) {
        time = 0.0f;
        // Cleared before the callback, or a Play(false) made there would be ignored.
        playing = false;
        OnStop();
        // The callback may play the tween again or hand its object back.
        if (stopCallBack) {
            stopCallBack();
        }
        if (rollbackOrigin) {
            Rollback();
        }
    }
}

}  // namespace gemfall
