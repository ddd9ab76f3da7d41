#pragma once

#include <filesystem>

namespace gemfall {

// Draws a frame: what every active camera sees, then the interface. The GL
// backend draws; the headless one keeps every transform and projection and
// draws nothing.
class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void Render() = 0;
    // Writes the frame last drawn as PNG; false (and a log line) when it cannot.
    virtual bool SaveScreenshot(const std::filesystem::path& file) = 0;
};

class NullRenderer final : public Renderer {
public:
    void Render() override {}
    bool SaveScreenshot(const std::filesystem::path&) override { return false; }
};

}  // namespace gemfall
