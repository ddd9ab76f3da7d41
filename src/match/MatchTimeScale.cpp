/*
 * Keeps a held flag, a scale and an end time for each hold, and passes every change through Apply
 * to the clock. Update needs the same unscaled time that SetFor was given: scaled time would stop
 * under a hold of 0, and a timed hold would never run out.
 */
#include "match/MatchTimeScale.h"

#include <algorithm>

#include "platform/core/Time.h"

namespace gemfall {

void MatchTimeScale::Set(Hold hold, float scale) {
    held_[Index(hold)] = true;
    scale_[Index(hold)] = std::max(scale, 0.0f);
    // Also turns a timed hold into an open one, which Update leaves alone.
    until_[Index(hold)] = -1.0;
    Apply();
}

void MatchTimeScale::SetFor(Hold hold, float scale, float realSeconds, double now) {
    held_[Index(hold)] = true;
    scale_[Index(hold)] = std::max(scale, 0.0f);
    until_[Index(hold)] = now + static_cast<double>(std::max(realSeconds, 0.0f));
    Apply();
}

void MatchTimeScale::Release(Hold hold) {
    held_[Index(hold)] = false;
    until_[Index(hold)] = -1.0;
    Apply();
}

void MatchTimeScale::ReleaseAll() {
    held_.fill(false);
    until_.fill(-1.0);
    Apply();
}

void MatchTimeScale::Update(double now) {
    for (std::size_t i = 0; i < kCount; ++i) {
        if (held_[i] && until_[i] >= 0.0 && now >= until_[i]) {
            held_[i] = false;
            until_[i] = -1.0;
        }
    }
    Apply();
}

float MatchTimeScale::Current() const {
    // Starting from 1 means a hold can only slow the match: 0.3 and 0.5 give 0.3, and 2 alone
    // gives 1.
    float scale = 1.0f;
    for (std::size_t i = 0; i < kCount; ++i) {
        if (held_[i]) {
            scale = std::min(scale, scale_[i]);
        }
    }
    return scale;
}

void MatchTimeScale::Apply() {
    // Only a change is written: a match that holds nothing leaves the clock
    // to whoever else sets it.
    const float scale = Current();
    if (scale != applied_) {
        applied_ = scale;
        Time::SetTimeScale(scale);
    }
}

}  // namespace gemfall
