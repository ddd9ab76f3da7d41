#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"
#include "platform/render/AnimationClip.h"

namespace gemfall {

class GameObject;

// Components that take a clip's events derive from this too; an event
// reaches every enabled receiver on the animated object, which looks at the
// event's function name.
class AnimationEventReceiver {
public:
    virtual ~AnimationEventReceiver() = default;
    virtual void OnAnimationEvent(const AnimationEvent& event) = 0;
};

// One clip known to a player under a name, with its own clock.
struct AnimationState {
    std::shared_ptr<const AnimationClip> clip;
    std::string name;
    // Seconds into the clip.
    float time = 0.0f;
    // Times real speed; 0 holds the pose, below 0 counts as 0.
    float speed = 1.0f;
    float length() const { return clip ? clip->length : 0.0f; }
};

// Plays one clip at a time on its object's tree: the pose is sampled in
// LateUpdate, after the frame's updates, on scaled time, and the events the
// clip passed are sent to the object's receivers right after.
class Animation final : public Component {
public:
    std::unique_ptr<Component> Clone() const override;

    // Played from the start whenever the player is enabled, when set.
    std::string defaultClip;

    // A clip of the same name is replaced.
    void AddClip(std::shared_ptr<const AnimationClip> clip, std::string name);
    void RemoveClip(std::string_view name);
    // Forgets every clip and stops.
    void RemoveAllClips();
    int GetClipCount() const { return static_cast<int>(states_.size()); }
    AnimationState* GetState(std::string_view name);

    // Makes the clip current from its start; false (nothing changes) when the
    // player has no clip of that name.
    bool Play(std::string_view name);
    void Stop();
    bool isPlaying() const { return current_ >= 0; }
    bool IsPlaying(std::string_view name) const;
    // The state of the clip playing, or null.
    AnimationState* currentState();
    // Poses the tree as the current clip has it now, without moving time.
    void Sample();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    struct Entry {
        AnimationState state;
        // The animated node of each curve; resolved when first needed, again
        // when one was destroyed.
        std::vector<ObjectRef<GameObject>> nodes;
    };

    int Find(std::string_view name) const;
    void Pose(Entry& entry);
    // Collects the events of `clip` within (from, to], or [from, to] for the
    // first step of a play, so that events at 0 fire.
    void Collect(const AnimationClip& clip, float from, float to, bool includeFrom);
    void Dispatch();

    std::vector<Entry> states_;
    int current_ = -1;
    // The current clip has not advanced since Play.
    bool fresh_ = false;
    // Counts plays, so that a receiver starting another clip ends the batch.
    unsigned playSerial_ = 0;
    std::vector<const AnimationEvent*> pending_;
    std::vector<Component*> receivers_;
};

}  // namespace gemfall
