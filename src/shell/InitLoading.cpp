#include "shell/InitLoading.h"

#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"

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
