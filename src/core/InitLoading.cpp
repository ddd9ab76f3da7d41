/*
 * Waits one frame after its start, then logs the time since startup and loads the scene with index
 * 1.
 */
#include "core/InitLoading.h"

#include "platform/Log.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"

namespace gemfall {

void InitLoading::Start() {
    StartRoutine(GameInit());
}

Routine InitLoading::GameInit() {
    co_await NextFrame();
    Log::Info("CloseBanner Start ", Time::realtimeSinceStartup());
    SceneManager::LoadScene(1);
}

}  // namespace gemfall
