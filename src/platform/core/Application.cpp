#include "platform/core/Application.h"

#include "platform/core/Engine.h"
#include "platform/window/Window.h"

namespace gemfall {

void Application::Quit(int exitCode) {
    Engine::Current().RequestQuit(exitCode);
}
bool Application::isQuitting() {
    return !Engine::HasCurrent() || Engine::Current().isQuitting();
}
bool Application::isPaused() {
    return Engine::HasCurrent() && Engine::Current().isApplicationPaused();
}
void Application::SetTargetFrameRate(int framesPerSecond) {
    if (Engine::HasCurrent()) {
        Engine::Current().SetTargetFrameRate(framesPerSecond);
    }
}
void Application::SetScreenSleepAllowed(bool allowed) {
    if (Engine::HasCurrent()) {
        if (Window* window = Engine::Current().window()) {
            window->SetScreenSaverAllowed(allowed);
        }
    }
}

}  // namespace gemfall
