/*
 * Turns a clip's key lists into a pose: Sample takes one curve and writes its position, rotation
 * and scale at a given time to the node's local transform. The three share one template, which
 * holds the end keys outside their range and blends the two keys around the time inside it.
 * AddEvent keeps the events sorted as they come in.
 */
#include "platform/render/AnimationClip.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace gemfall {

namespace {

// Needs at least one key, which Sample checks, and keys in time order. With keys at 1 s and 3 s,
// time 1.5 gives t = 0.25.
template <class T, class Mix>
T Evaluate(const std::vector<Keyframe<T>>& keys, float time, Mix mix) {
    if (time <= keys.front().time) {
        return keys.front().value;
    }
    if (time >= keys.back().time) {
        return keys.back().value;
    }
    const auto next =
        std::upper_bound(keys.begin(), keys.end(), time,
                         [](float t, const Keyframe<T>& key) { return t < key.time; });
    const auto previous = next - 1;
    const float span = next->time - previous->time;
    const float t = span > 0.0f ? (time - previous->time) / span : 1.0f;
    return mix(previous->value, next->value, t);
}

}  // namespace

void AnimationClip::AddEvent(AnimationEvent event) {
    // The upper bound places an event after those of equal time, so ties keep the order they were
    // added in.
    const auto at =
        std::upper_bound(events.begin(), events.end(), event.time,
                         [](float time, const AnimationEvent& other) { return time < other.time; });
    events.insert(at, std::move(event));
}

bool AnimationClip::HasEvent(std::string_view functionName) const {
    return std::any_of(events.begin(), events.end(), [&](const AnimationEvent& event) {
        return event.functionName == functionName;
    });
}

void AnimationClip::Sample(int curveIndex, Transform& node, float time) const {
    // `curveIndex` must be a valid index into `curves`.
    const TransformCurve& curve = curves[static_cast<std::size_t>(curveIndex)];
    const auto lerp = [](const glm::vec3& a, const glm::vec3& b, float t) {
        return a + (b - a) * t;
    };
    if (!curve.position.empty()) {
        node.SetLocalPosition(Evaluate(curve.position, time, lerp));
    }
    if (!curve.rotation.empty()) {
        node.SetLocalRotation(Evaluate(
            curve.rotation, time,
            [](const glm::quat& a, const glm::quat& b, float t) { return glm::slerp(a, b, t); }));
    }
    if (!curve.scale.empty()) {
        node.SetLocalScale(Evaluate(curve.scale, time, lerp));
    }
}

}  // namespace gemfall
