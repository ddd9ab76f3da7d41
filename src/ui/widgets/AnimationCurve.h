#pragma once

#include <vector>

namespace gemfall {

// One key of a curve: its value at a time and the slopes on either side.
struct CurveKey {
    float time = 0.0f;
    float value = 0.0f;
    float inSlope = 0.0f;
    float outSlope = 0.0f;
};

// What a curve does past its last key.
enum class CurveWrapMode {
    // Keeps the first or last key's value.
    Once,
    ClampForever,
    // Starts over from the first key.
    Loop,
    // Runs back and forth between the first and the last key.
    PingPong
};

// A value over time through keys joined by cubic Hermite segments, so each key's
// slopes shape the segments beside it.
class AnimationCurve {
public:
    std::vector<CurveKey> keys;
    CurveWrapMode wrapMode = CurveWrapMode::Once;

    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<CurveKey> curveKeys,
                            CurveWrapMode mode = CurveWrapMode::Once)
        : keys(std::move(curveKeys)), wrapMode(mode) {}

    // A straight ramp from 0 at time 0 to 1 at time 1.
    static AnimationCurve Linear01();

    // 0 without keys.
    float Evaluate(float time) const;
    // Once and ClampForever hold the end value; the others repeat.
    bool holdsAtEnd() const {
        return wrapMode == CurveWrapMode::Once || wrapMode == CurveWrapMode::ClampForever;
    }
    // Time of the last key, 0 without keys.
    float endTime() const { return keys.empty() ? 0.0f : keys.back().time; }
};

}  // namespace gemfall
