#include "platform/core/Application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <thread>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/window/Window.h"

extern char** environ;

namespace gemfall {

namespace {

std::string& OpenURLProgram() {
    static std::string program = "xdg-open";
    return program;
}
// A program was set on purpose (a test's): it runs headless too.
bool& OpenURLProgramSet() {
    static bool set = false;
    return set;
}

bool IsWebAddress(const std::string& url) {
    return url.starts_with("http://") || url.starts_with("https://");
}

// The address without its query and fragment, which may carry a player's
// identifiers or tokens that have no place in a log.
std::string AddressForLog(const std::string& url) {
    return url.substr(0, url.find_first_of("?#"));
}

}  // namespace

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

bool Application::OpenURL(const std::string& url) {
    if (!IsWebAddress(url)) {
        Log::Warning("Refused to open an address that is not http or https");
        return false;
    }
    const bool windowed = Engine::HasCurrent() && Engine::Current().window() != nullptr;
    if (!windowed && !OpenURLProgramSet()) {
        Log::Info("No browser without a window: not opening ", AddressForLog(url));
        return false;
    }
    // The address is one argument of its own and no shell ever reads it, so
    // nothing in it can change what runs.
    std::string program = OpenURLProgram();
    std::string argument = url;
    std::vector<char*> argv{program.data(), argument.data(), nullptr};
    pid_t child = 0;
    const int error = posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (error != 0) {
        Log::Error("Could not start ", program, " to open an address: error ", error);
        return false;
    }
    Log::Info("Opening ", AddressForLog(url), " with ", program);
    // Reaped beside the frame loop: the opener may take its time, and a
    // child nobody waits for would linger as a zombie.
    std::thread([child] { waitpid(child, nullptr, 0); }).detach();
    return true;
}

void Application::SetOpenURLProgram(std::string program) {
    OpenURLProgramSet() = !program.empty();
    OpenURLProgram() = program.empty() ? "xdg-open" : std::move(program);
}

}  // namespace gemfall
