/*
 * Marks replay sharing as unavailable in Setup, after which StartRecording ignores calls for as
 * long as ready stays false.
 */
#include "online/ReplayShareService.h"

#include "platform/core/Log.h"

namespace gemfall {

void ReplayShareService::Setup() {
    ready = false;
    Log::Info("Replay sharing: not available on this desktop");
}

void ReplayShareService::StartRecording() {
    if (ready) {
        startRecording = true;
    }
}

}  // namespace gemfall
