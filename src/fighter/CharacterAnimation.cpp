/*
 * Lets callers play a model's clips by number while the Animation player underneath knows them by
 * name. Awake rebuilds the player's clips from the template list and fills animList, and the other
 * methods turn an index into a clip there and use its name to reach the player. Play and
 * ChangeAnimation also record the index in currrentAnimIndex, which SetSpeed relies on. A missing
 * player, a gap or a bad index makes a call do nothing or return a neutral value.
 */
#include "fighter/CharacterAnimation.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Animation.h"
#include "platform/render/AnimationClip.h"

namespace gemfall {

void CharacterAnimation::Awake() {
    Animation* player = Player();
    if (player == nullptr) {
        Log::Warning("Model ", gameObject().name(), " has no animation player");
        return;
    }
    // The player's old clips go first, so that only the clips added below answer to their names.
    player->RemoveAllClips();
    animList.clear();
    animList.reserve(animation.size());
    for (const auto& source : animation) {
        if (!source) {
            // The gap keeps later clips at their numbers: attack stays at 3 even if jump is null.
            animList.push_back(nullptr);
            continue;
        }
        std::shared_ptr<const AnimationClip> clip = source;
        // A clip that already has the event is used as it is, without a copy.
        if (!source->HasEvent(kEndEvent)) {
            // A copy: the template's clips are shared by every model of its kind.
            auto withEnd = std::make_shared<AnimationClip>(*source);
            withEnd->AddEvent(withEnd->length, kEndEvent);
            clip = std::move(withEnd);
        }
        player->AddClip(clip, clip->name);
        animList.push_back(std::move(clip));
    }
    // The player had started its default clip before the list was rebuilt.
    if (!player->defaultClip.empty() && player->isActiveAndEnabled()) {
        player->Play(player->defaultClip);
    }
}

Animation* CharacterAnimation::Player() const {
    return gameObject().GetComponent<Animation>();
}

// Null for a gap, for an index outside the list, and for every index before Awake has filled
// animList.
const AnimationClip* CharacterAnimation::Clip(int animIndex) const {
    if (animIndex < 0 || animIndex >= static_cast<int>(animList.size())) {
        return nullptr;
    }
    return animList[static_cast<std::size_t>(animIndex)].get();
}

void CharacterAnimation::Play(int animIndex, float speed) {
    const AnimationClip* clip = Clip(animIndex);
    Animation* player = Player();
    if (clip == nullptr || player == nullptr) {
        return;
    }
    currrentAnimIndex = animIndex;
    // The current state is touched only when the player accepted the clip; the index above is
    // recorded either way.
    if (player->Play(clip->name)) {
        player->currentState()->speed = speed;
    }
}

void CharacterAnimation::ChangeAnimation(int animIndex, float prevTime) {
    const AnimationClip* clip = Clip(animIndex);
    Animation* player = Player();
    if (clip == nullptr || player == nullptr) {
        return;
    }
    currrentAnimIndex = animIndex;
    if (player->Play(clip->name)) {
        // Sets only the time and leaves the speed alone. A time from GetAnimCurrentTime can be
        // passed in to carry a pose on.
        player->currentState()->time = prevTime;
    }
}

void CharacterAnimation::SetSpeed(float speed) {
    // Acts on the clip last asked for, or clip 0 if none was, whether or not it is still playing.
    const AnimationClip* clip = Clip(currrentAnimIndex);
    Animation* player = Player();
    if (clip == nullptr || player == nullptr) {
        return;
    }
    if (AnimationState* state = player->GetState(clip->name)) {
        state->speed = speed;
    }
}

float CharacterAnimation::GetAnimCurrentTime(int animIndex) {
    const AnimationClip* clip = Clip(animIndex);
    Animation* player = Player();
    if (clip == nullptr || player == nullptr) {
        return 0.0f;
    }
    const AnimationState* state = player->GetState(clip->name);
    // Zero also stands for a missing clip or state, so it doesn't prove that the clip is at its
    // start.
    return state != nullptr ? state->time : 0.0f;
}

int CharacterAnimation::GetPlayingIndex() const {
    const Animation* player = Player();
    if (player == nullptr) {
        return -1;
    }
    for (int i = 0; i < static_cast<int>(animList.size()); ++i) {
        const auto& clip = animList[static_cast<std::size_t>(i)];
        // Matched by name, so if two entries share a name the lower index is returned.
        if (clip && player->IsPlaying(clip->name)) {
            return i;
        }
    }
    return -1;
}

}  // namespace gemfall
