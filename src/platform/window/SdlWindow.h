#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <glm/vec2.hpp>
#include <memory>
#include <string>

#include "platform/input/InputState.h"
#include "platform/window/Window.h"

struct SDL_Window;
struct _SDL_GameController;

namespace gemfall {

struct SdlWindowOptions {
    std::string title = "Gemfall";
    // Size of the window when not fullscreen, in pixels.
    glm::ivec2 size{1280, 720};
    // Borderless fullscreen on the desktop's resolution.
    bool fullscreen = false;
    // F12 writes its pictures here (made when the first one is written).
    std::filesystem::path screenshots;
};

// The desktop window with its OpenGL 3.3 core context, and the event pump that
// turns SDL's events into the engine's InputState. Made before the renderer,
// whose GL calls need the context this window makes current.
class SdlWindow final : public Window {
public:
    // Null, with a log line saying why, when there is no display or no GL 3.3.
    static std::unique_ptr<SdlWindow> Create(const SdlWindowOptions& options);
    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    void PollEvents(InputState& input, Engine& engine) override;
    void Present() override;
    // The drawable size in pixels.
    glm::ivec2 size() const override;
    void SetTextInputActive(bool active, glm::ivec2 caret) override;
    void SetScreenSaverAllowed(bool allowed) override;

    // The driver honours the swap interval: presenting waits for the display,
    // so no frame limiter of our own is needed.
    bool vsync() const { return vsync_; }
    bool fullscreen() const { return fullscreen_; }
    void SetFullscreen(bool fullscreen);
    bool textInputActive() const { return textInputActive_; }
    // Frames shown so far.
    std::int64_t presentedFrames() const { return presentedFrames_; }

    // Where the next F12 picture goes: gemfall-YYYYMMDD-HHMMSS.png, with a
    // number added when that name is taken.
    std::filesystem::path NextScreenshotPath() const;

private:
    static constexpr int kMaxControllers = 8;
    static constexpr int kMaxFingers = InputState::kMaxPointers;

    struct Finger {
        std::int64_t sdlId = 0;
        bool used = false;
    };

    explicit SdlWindow(const SdlWindowOptions& options);
    void HandleKey(InputState& input, Engine& engine, int scancode, bool down, bool repeat,
                   std::uint16_t modifiers);
    void UpdatePause(Engine& engine);
    void ReadControllers(InputState& input);
    void AddController(int deviceIndex);
    void RemoveController(std::int32_t instanceId);
    // Pixels from the bottom left for a position SDL gives in window points.
    glm::vec2 ToPixels(int x, int y) const;
    int FingerSlot(std::int64_t sdlId, bool create);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    std::filesystem::path screenshots_;
    std::array<_SDL_GameController*, kMaxControllers> controllers_{};
    std::array<Finger, kMaxFingers> fingers_{};
    bool vsync_ = false;
    bool fullscreen_ = false;
    bool focused_ = true;
    bool minimised_ = false;
    bool textInputActive_ = false;
    // Controller buttons held at the last read, one bit each (ReadControllers).
    std::uint32_t buttonsWereHeld_ = 0;
    std::int64_t presentedFrames_ = 0;
};

}  // namespace gemfall
