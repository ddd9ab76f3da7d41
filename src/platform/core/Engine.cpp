#include "platform/core/Engine.h"

#include <cstdlib>

#include "platform/core/FixedStepClock.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace gemfall {

Engine::Engine(EngineOptions options)
    : runId_(++runCount_),
      clock_(options.clock ? std::move(options.clock) : std::make_unique<FixedStepClock>()),
      wallClock_(options.wallClock ? std::move(options.wallClock)
                                   : std::make_unique<SystemWallClock>()),
      window_(std::move(options.window)),
      renderer_(options.renderer ? std::move(options.renderer) : std::make_unique<NullRenderer>()),
      audio_(options.audio ? std::move(options.audio) : std::make_unique<NullAudioDevice>()),
      physics_(std::make_unique<PhysicsWorld>()) {
    if (current_ != nullptr) {
        Log::Error("A second engine was made while one runs");
        std::abort();
    }
    current_ = this;
    Random::InitState(options.seed);
}

Engine::~Engine() {
    Shutdown();
    current_ = nullptr;
}

Engine& Engine::Current() {
    if (current_ == nullptr) {
        Log::Error("The engine was used before it was made");
        std::abort();
    }
    return *current_;
}

// The frame, in order. Each phase sees everything the phases above it did.
void Engine::RunFrame() {
    // Frame times first: every phase below reads this frame's deltas.
    time_.BeginFrame(clock_->NextFrameDelta());

    // Input next: everything below reacts to what the player did since the
    // last frame. Pointer events, and the keys that move and press the menus'
    // focus, reach interface elements before any Update; Updates read the
    // same keys, which is why a match keeps the navigation Off or Overlay.
    input_.BeginFrame();
    if (window_) {
        window_->PollEvents(input_, *this);
    }
    ui_.DispatchInput(input_);
    // A modal screen (an advertisement) keeps the frame's keys from the game.
    ui_.ApplyModal(input_);

    // All Starts before any Update, so an Update may rely on the Start of
    // every component that was there when the frame began.
    components_.RunStarts();
    components_.RunUpdates();

    // HTTP transfers that ended on the client's thread finish their
    // requests here, so the routines that wait on them see them done.
    http_.Poll();

    // Routines resume after Update: they see the state the frame's Updates left.
    routines_.Resume(RoutineScheduler::Point::AfterUpdate);

    // Physics after the frame's moves: bodies advance, contacts that began are
    // delivered to both objects' components.
    physics_->Step(Time::deltaTime());

    // LateUpdate follows everything that moves things this frame (cameras
    // follow their targets here).
    components_.RunLateUpdates();

    // The interface is laid out on the final state, then the frame is drawn.
    audio_->Update();
    ui_.Layout();
    renderer_->Render();
    if (window_) {
        window_->Present();
    }

    // EndOfFrame routines: after the frame is drawn, before the sweep.
    routines_.Resume(RoutineScheduler::Point::EndOfFrame);

    // Destruction last, so nothing in the frame saw a half-destroyed object;
    // a requested scene then replaces the active one, and the memory of all
    // that was destroyed is freed.
    FlushDestroyQueue();
    scenes_.ApplyPendingLoad();
    FreeDestroyed();
}

std::int64_t Engine::Run(std::int64_t frames) {
    std::int64_t ran = 0;
    while (!quitRequested_ && (frames < 0 || ran < frames)) {
        RunFrame();
        ++ran;
    }
    return ran;
}

void Engine::Shutdown() {
    if (shutDown_) {
        return;
    }
    shutDown_ = true;
    quitting_ = true;
    components_.BroadcastQuit();
    routines_.StopEverything();
    scenes_.DestroyAll();
    FlushDestroyQueue();
    FreeDestroyed();
}

void Engine::SetTargetFrameRate(int framesPerSecond) {
    if (clock_) {
        clock_->SetTargetFrameRate(framesPerSecond);
    }
}

void Engine::SetApplicationPaused(bool paused) {
    if (paused == paused_) {
        return;
    }
    paused_ = paused;
    Log::Info(paused ? "Application goes to the background" : "Application comes back");
    components_.BroadcastPause(paused);
}

void Engine::QueueDestroy(Object& object) {
    destroyQueue_.emplace_back(&object);
}

void Engine::Bury(std::unique_ptr<GameObject> object) {
    buriedObjects_.push_back(std::move(object));
}

void Engine::Bury(std::unique_ptr<Component> component) {
    buriedComponents_.push_back(std::move(component));
}

void Engine::FlushDestroyQueue() {
    // OnDestroy may queue more destruction; the index walk picks that up too.
    for (std::size_t i = 0; i < destroyQueue_.size(); ++i) {
        Object* object = destroyQueue_[i].Get();
        if (auto* gameObject = dynamic_cast<GameObject*>(object)) {
            Object::DestroyImmediate(*gameObject);
        } else if (auto* component = dynamic_cast<Component*>(object)) {
            Object::DestroyImmediate(*component);
        }
    }
    destroyQueue_.clear();
}

void Engine::FreeDestroyed() {
    components_.Compact();
    buriedComponents_.clear();
    buriedObjects_.clear();
}

}  // namespace gemfall
