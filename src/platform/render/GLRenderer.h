#pragma once

#include <filesystem>
#include <memory>

#include "platform/render/Renderer.h"

namespace gemfall {

// The OpenGL 3.3 core renderer (shaders kept GLSL ES 300 compatible). For each
// enabled camera in depth order: clear, opaque meshes instanced by mesh and
// material (small meshes of one material next to each other in the order in
// one batch), blob shadows, then blended things back to front (transparent
// meshes, sprites, particles, trails; neighbours that draw alike in one
// draw); the interface last, over everything. Needs the GL context of the
// window current on this thread.
class GLRenderer final : public Renderer {
public:
    // Null, with a log line, when the shaders cannot be built.
    static std::unique_ptr<GLRenderer> Create();
    ~GLRenderer() override;
    GLRenderer(const GLRenderer&) = delete;
    GLRenderer& operator=(const GLRenderer&) = delete;

    void Render() override;
    // Draws the last frame again and writes it: after a swap the back buffer
    // holds nothing defined, and the frame's state has not changed since.
    bool SaveScreenshot(const std::filesystem::path& file) override;

    // What the last frame cost the GPU driver.
    struct FrameStats {
        int drawCalls = 0;
        int instances = 0;
        int triangles = 0;
    };
    const FrameStats& lastFrameStats() const;

    // Whether the still things of a camera (MeshRenderer::isStatic) are kept
    // in a picture of their own and copied each frame: on from the start
    // where the driver rasterises in software, which pays for every pixel;
    // a graphics card draws them faster than it copies a whole picture.
    void SetKeepStillPictures(bool keep);
    bool keepsStillPictures() const;

private:
    // Everything GL: programs, buffers, caches and the frame's reused lists
    // (GLRendererState.h, private to the renderer's sources).
    struct State;

    GLRenderer();
    std::unique_ptr<State> state_;
};

}  // namespace gemfall
