/*
 * Finds a curve's value at a time. A repeating curve first folds the time into the span of its
 * keys; times at or outside the ends give the end values, and the rest blend the two keys around
 * them. Keys must be in ascending order of time, as nothing here sorts them.
 */
#include "ui/widgets/AnimationCurve.h"

#include <cmath>

namespace gemfall {

AnimationCurve AnimationCurve::Linear01() {
    return AnimationCurve({{0.0f, 0.0f, 0.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 0.0f}});
}

float AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) {
        return 0.0f;
    }
    const CurveKey& first = keys.front();
    const CurveKey& last = keys.back();
    const float span = last.time - first.time;
    if (span > 0.0f && !holdsAtEnd() && (time < first.time || time > last.time)) {
        float local = std::fmod(time - first.time, span);
        if (local < 0.0f) {
            local += span;
        }
        if (wrapMode == CurveWrapMode::PingPong) {
            // With keys at 0 and 1, time 1.25 gives local 0.25 in round 1, which is odd, so it
            // turns into 0.75.
            const float round = std::floor((time - first.time) / span);
            if (static_cast<long>(round) % 2 != 0) {
                local = span - local;
            }
        }
        time = first.time + local;
    }
    if (time <= first.time) {
        return first.value;
    }
    if (time >= last.time) {
        return last.value;
    }
    std::size_t next = 1;
    while (keys[next].time < time) {
        ++next;
    }
    const CurveKey& a = keys[next - 1];
    const CurveKey& b = keys[next];
    const float width = b.time - a.time;
    if (width <= 0.0f) {
        return b.value;
    }
    const float t = (time - a.time) / width;
    const float t2 = t * t;
    const float t3 = t2 * t;
    const float h00 = 2.0f * t3 - 3.0f * t2 + 1.0f;
    const float h10 = t3 - 2.0f * t2 + t;
    const float h01 = -2.0f * t3 + 3.0f * t2;
    const float h11 = t3 - t2;
    // Slopes are per unit of time while t runs from 0 to 1, hence the factor width.
    return h00 * a.value + h10 * width * a.outSlope + h01 * b.value + h11 * width * b.inSlope;
}

}  // namespace gemfall
