#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/FrameClock.h"
#include "platform/core/ObjectRef.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/WallClock.h"
#include "platform/input/InputState.h"
#include "platform/net/HttpClient.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UISystem.h"
#include "platform/window/Window.h"

namespace gemfall {

struct EngineOptions {
    std::uint64_t seed = 1;
    // Null: the headless fixed step.
    std::unique_ptr<FrameClock> clock;
    // Null: the system clock.
    std::unique_ptr<WallClock> wallClock;
    // Null for all three: headless (no window, nothing drawn, no sound).
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<AudioDevice> audio;
};

// The running engine: scene graph, frame loop, routines, clocks. One exists at
// a time; the static façades (Time, SceneManager, Object, Application) reach it
// through Current().
class Engine {
public:
    explicit Engine(EngineOptions options = {});
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    // Shuts down if that has not happened yet.
    ~Engine();

    static Engine& Current();
    static bool HasCurrent() { return current_ != nullptr; }

    // One frame of the game; see the definition for the order of its phases.
    void RunFrame();
    // Runs `frames` frames, or until a quit is requested when negative.
    // Returns the number of frames run.
    std::int64_t Run(std::int64_t frames);

    void RequestQuit(int exitCode = 0) {
        quitRequested_ = true;
        exitCode_ = exitCode;
    }
    bool quitRequested() const { return quitRequested_; }
    // What the program should exit with, as the quit asked.
    int exitCode() const { return exitCode_; }
    // Tells every component the application quits, then destroys everything.
    void Shutdown();
    bool isQuitting() const { return quitting_; }
    // Counts engines made in this process: state kept per type (singletons)
    // uses it to tell a new run from the one it belongs to.
    int runId() const { return runId_; }

    // The application goes to the background (true) or comes back (false).
    void SetApplicationPaused(bool paused);
    bool isApplicationPaused() const { return paused_; }

    Time& time() { return time_; }
    SceneManager& scenes() { return scenes_; }
    ComponentRegistry& components() { return components_; }
    RoutineScheduler& routines() { return routines_; }
    const WallClock& wallClock() const { return *wallClock_; }
    InputState& input() { return input_; }
    PhysicsWorld& physics() { return *physics_; }
    UISystem& ui() { return ui_; }
    Renderer& renderer() { return *renderer_; }
    AudioDevice& audio() { return *audio_; }
    HttpClient& http() { return http_; }
    // Null when headless.
    Window* window() { return window_.get(); }
    void SetWallClock(std::unique_ptr<WallClock> clock) { wallClock_ = std::move(clock); }
    void SetFrameClock(std::unique_ptr<FrameClock> clock) { clock_ = std::move(clock); }
    void SetTargetFrameRate(int framesPerSecond);

    // Destruction bookkeeping (Object::Destroy and DestroyImmediate).
    void QueueDestroy(Object& object);
    // Keeps a destroyed object's memory until the end of the frame, so that a
    // caller up the stack never holds a dangling pointer.
    void Bury(std::unique_ptr<GameObject> object);
    void Bury(std::unique_ptr<Component> component);

private:
    void FlushDestroyQueue();
    // Nothing of the frame can still hold the destroyed: free their memory.
    void FreeDestroyed();

    static inline Engine* current_ = nullptr;
    static inline int runCount_ = 0;

    int runId_;
    std::unique_ptr<FrameClock> clock_;
    std::unique_ptr<WallClock> wallClock_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<AudioDevice> audio_;
    Time time_;
    InputState input_;
    std::unique_ptr<PhysicsWorld> physics_;
    // Before the routines and the scenes: what they hold of it goes first.
    HttpClient http_;
    UISystem ui_;
    SceneManager scenes_;
    ComponentRegistry components_;
    RoutineScheduler routines_;
    std::vector<ObjectRef<Object>> destroyQueue_;
    std::vector<std::unique_ptr<GameObject>> buriedObjects_;
    std::vector<std::unique_ptr<Component>> buriedComponents_;
    bool quitRequested_ = false;
    int exitCode_ = 0;
    bool quitting_ = false;
    bool shutDown_ = false;
    bool paused_ = false;
};

}  // namespace gemfall
