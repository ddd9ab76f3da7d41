/*
 * Plays one clip at a time on the tree below its object and sends the clip's events to the
 * components beside it. Play picks an entry and poses it at once; LateUpdate then moves its time,
 * gathers the events passed, poses the nodes and dispatches, in that order. current_ is an index
 * into states_, or -1 when nothing plays, so code that removes entries must keep it in step. Event
 * receivers may call back into this component, which is why the playing state is settled before
 * they run.
 */
#include "platform/render/Animation.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace gemfall {

std::unique_ptr<Component> Animation::Clone() const {
    auto copy = std::make_unique<Animation>(*this);
    // A copy animates its own tree; it finds its nodes when it first plays.
    for (Entry& entry : copy->states_) {
        // The lists keep their length, which Pose relies on; just the references are emptied.
        std::fill(entry.nodes.begin(), entry.nodes.end(), ObjectRef<GameObject>());
    }
    copy->current_ = -1;
    return copy;
}

void Animation::AddClip(std::shared_ptr<const AnimationClip> clip, std::string name) {
    if (!clip) {
        return;
    }
    Entry entry;
    entry.state.clip = std::move(clip);
    entry.state.name = std::move(name);
    // One slot for each curve: Pose uses the same index for both.
    entry.nodes.resize(entry.state.clip->curves.size());
    if (const int existing = Find(entry.state.name); existing >= 0) {
        // Replaced in place, so the indices of the other clips and current_ stay valid. If this
        // clip was playing, the new one takes over with a new state.
        states_[static_cast<std::size_t>(existing)] = std::move(entry);
        return;
    }
    states_.push_back(std::move(entry));
}

void Animation::RemoveClip(std::string_view name) {
    const int index = Find(name);
    if (index < 0) {
        return;
    }
    if (index == current_) {
        current_ = -1;
    } else if (index < current_) {
        // Later entries move down by one: with current_ at 2, removing entry 0 makes it 1.
        --current_;
    }
    states_.erase(states_.begin() + index);
}

void Animation::RemoveAllClips() {
    states_.clear();
    current_ = -1;
}

// Changing time or speed through the pointer steers the playback. It points into states_, so don't
// keep it across calls that add or remove clips.
AnimationState* Animation::GetState(std::string_view name) {
    const int index = Find(name);
    return index >= 0 ? &states_[static_cast<std::size_t>(index)].state : nullptr;
}

// Starts from 0 even if the clip is already playing. An unknown name returns false and leaves the
// current clip running.
bool Animation::Play(std::string_view name) {
    const int index = Find(name);
    if (index < 0) {
        return false;
    }
    current_ = index;
    // Lets the next LateUpdate include events at the very start, which its range would otherwise
    // leave out.
    fresh_ = true;
    ++playSerial_;
    Entry& entry = states_[static_cast<std::size_t>(index)];
    entry.state.time = 0.0f;
    Pose(entry);
    return true;
}

// Leaves the nodes in their last pose. It does not change playSerial_, so a receiver that calls it
// does not cut short the events of the current batch.
void Animation::Stop() {
    current_ = -1;
}

bool Animation::IsPlaying(std::string_view name) const {
    return current_ >= 0 && states_[static_cast<std::size_t>(current_)].state.name == name;
}

AnimationState* Animation::currentState() {
    return current_ >= 0 ? &states_[static_cast<std::size_t>(current_)].state : nullptr;
}

// Poses at the state's present time without moving it or sending events, for instance after the
// time was set by hand.
void Animation::Sample() {
    if (current_ >= 0) {
        Pose(states_[static_cast<std::size_t>(current_)]);
    }
}

void Animation::Awake() {
    // Room for a clip's events and the object's components, so that the
    // first event of a match allocates nothing.
    pending_.reserve(8);
    receivers_.reserve(8);
}

void Animation::OnEnable() {
    if (!defaultClip.empty()) {
        Play(defaultClip);
    }
}

void Animation::OnDisable() {
    current_ = -1;
}

void Animation::LateUpdate() {
    if (current_ < 0) {
        return;
    }
    Entry& entry = states_[static_cast<std::size_t>(current_)];
    AnimationState& state = entry.state;
    const AnimationClip& clip = *state.clip;
    const float from = state.time;
    // A negative speed counts as 0: the clip holds still and does not run backwards.
    const float to = from + Time::deltaTime() * std::max(state.speed, 0.0f);
    const bool includeFrom = fresh_;
    fresh_ = false;
    pending_.clear();
    bool ended = false;
    // A clip without length is handled here whatever its wrap mode; in the loop branch,
    // subtracting a length of 0 would never end.
    if (to < clip.length || clip.length <= 0.0f) {
        Collect(clip, from, to, includeFrom);
        state.time = clip.length <= 0.0f ? 0.0f : to;
        ended = clip.length <= 0.0f && clip.wrapMode == WrapMode::Once;
    } else if (clip.wrapMode == WrapMode::Loop) {
        // Every pass through the loop's end, then the start of the next lap.
        Collect(clip, from, clip.length, includeFrom);
        // With length 1, going from 0.9 to 2.25 gathers events after 0.9 up to 1, then one whole
        // lap as lapTime falls from 1.25 to 0.25, then 0 to 0.25, where the clip goes on.
        float lapTime = to - clip.length;
        while (lapTime >= clip.length) {
            Collect(clip, 0.0f, clip.length, true);
            lapTime -= clip.length;
        }
        Collect(clip, 0.0f, lapTime, true);
        state.time = lapTime;
    } else {
        Collect(clip, from, clip.length, includeFrom);
        state.time = clip.length;
        ended = true;
    }
    // Before the events, so receivers see the nodes where this frame puts them, and a clip that
    // ends is left in its last pose.
    Pose(entry);
    // Kept alive through the receivers, which may remove or replace the clip
    // whose events are pending.
    const std::shared_ptr<const AnimationClip> playing = state.clip;
    if (ended) {
        // Before Dispatch: a receiver may call Play, and clearing current_ afterwards would stop
        // the clip it started.
        current_ = -1;
    }
    Dispatch();
}

int Animation::Find(std::string_view name) const {
    for (std::size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].state.name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void Animation::Pose(Entry& entry) {
    const AnimationClip& clip = *entry.state.clip;
    for (std::size_t i = 0; i < clip.curves.size(); ++i) {
        GameObject* node = entry.nodes[i].Get();
        // Looked up by path on first use and again when the reference no longer yields an object.
        // A path that isn't found skips its curve and is tried again at the next pose.
        if (node == nullptr) {
            Transform* found = transform().FindPath(clip.curves[i].path);
            if (found == nullptr) {
                continue;
            }
            node = &found->gameObject();
            entry.nodes[i] = ObjectRef<GameObject>(node);
        }
        clip.Sample(static_cast<int>(i), node->transform(), entry.state.time);
    }
}

void Animation::Collect(const AnimationClip& clip, float from, float to, bool includeFrom) {
    for (const AnimationEvent& event : clip.events) {
        // The start is left out because the previous step took it: an event at 0.5 is sent by the
        // step from 0.4 to 0.5, not again by the one from 0.5 to 0.6.
        const bool after = includeFrom ? event.time >= from : event.time > from;
        if (after && event.time <= to) {
            pending_.push_back(&event);
        }
    }
}

void Animation::Dispatch() {
    if (pending_.empty()) {
        return;
    }
    const unsigned serial = playSerial_;
    receivers_.clear();
    // The list is taken once for the batch, so components added by a receiver hear nothing of it.
    // Those destroyed or disabled meanwhile are skipped below.
    gameObject().GetComponents(receivers_);
    for (const AnimationEvent* event : pending_) {
        for (Component* component : receivers_) {
            auto* receiver = dynamic_cast<AnimationEventReceiver*>(component);
            if (receiver != nullptr && !component->IsDestroyed() &&
                component->isActiveAndEnabled()) {
                receiver->OnAnimationEvent(*event);
            }
        }
        // A receiver started another clip (or this one again): the rest of
        // the batch belongs to a clip no longer playing from here.
        if (playSerial_ != serial || IsDestroyed()) {
            break;
        }
    }
}

}  // namespace gemfall
