#pragma once

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace gemfall {

class Transform;

// A moment of a clip that calls the receivers of the animated object by name
// (an attack's release, a clip's end).
struct AnimationEvent {
    float time = 0.0f;
    std::string functionName;
    float floatParameter = 0.0f;
    int intParameter = 0;
    std::string stringParameter;
};

enum class WrapMode : std::uint8_t {
    // Plays to its end, stays on its last pose and stops.
    Once,
    Loop,
};

template <class T>
struct Keyframe {
    float time = 0.0f;
    T value{};
};

// How one node of the animated tree moves: the node is found by its path of
// child names below the animated object ("" is the object itself,
// "Body/ArmL" a grandchild). Empty key lists leave that property alone.
struct TransformCurve {
    std::string path;
    std::vector<Keyframe<glm::vec3>> position;
    std::vector<Keyframe<glm::quat>> rotation;
    std::vector<Keyframe<glm::vec3>> scale;
};

// Key-framed motion of an object tree with events, shared between the
// players that use it (std::shared_ptr<const AnimationClip> once built).
class AnimationClip {
public:
    std::string name;
    // Seconds; the events' and keys' times lie in [0, length].
    float length = 1.0f;
    WrapMode wrapMode = WrapMode::Once;
    std::vector<TransformCurve> curves;
    // Kept in time order by AddEvent.
    std::vector<AnimationEvent> events;

    void AddEvent(AnimationEvent event);
    void AddEvent(float time, std::string functionName) {
        AnimationEvent event;
        event.time = time;
        event.functionName = std::move(functionName);
        AddEvent(std::move(event));
    }
    bool HasEvent(std::string_view functionName) const;

    // Poses `node` as curve `curveIndex` has it at `time` (clamped to the keys).
    void Sample(int curveIndex, Transform& node, float time) const;
};

}  // namespace gemfall
