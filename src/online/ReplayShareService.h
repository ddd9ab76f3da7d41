#pragma once

#include <memory>

#include "core/SceneSingleton.h"

namespace gemfall {

// Recording a match and sharing the video. The result screen shows its share
// button only when this is ready; on this desktop it never is.
class ReplayShareService final : public SceneSingleton<ReplayShareService> {
public:
    // Sharing is possible on this device; false until Setup finds it is.
    bool ready = false;
    // A recording was started (only while ready).
    bool startRecording = false;

    // Decides whether this device can share videos. The desktop has no
    // sharing service, so it stays not ready.
    void Setup();
    bool IsReady() const { return ready; }
    void StartRecording();
    void StopRecording() {}
    void Share() {}

    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<ReplayShareService>(*this);
    }
};

}  // namespace gemfall
