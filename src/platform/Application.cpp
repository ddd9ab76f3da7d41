/*
 * Forwards quit requests and state queries to the current engine; with no engine, the application
 * counts as quitting and not paused.
 */
#include "platform/Application.h"

#include "platform/Engine.h"

namespace gemfall {

void Application::Quit() {
    Engine::Current().RequestQuit();
}
bool Application::isQuitting() {
    return !Engine::HasCurrent() || Engine::Current().isQuitting();
}
bool Application::isPaused() {
    return Engine::HasCurrent() && Engine::Current().isApplicationPaused();
}

}  // namespace gemfall
