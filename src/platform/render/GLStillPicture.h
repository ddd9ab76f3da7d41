#pragma once

#include <cstdint>
#include <glm/vec2.hpp>

namespace gemfall {

// What a camera sees of the things that stand still (MeshRenderer::isStatic),
// colour and depth, kept off screen. A software rasteriser pays for every
// pixel it shades, so a frame copies this picture and draws only what moves
// over it. The picture is redrawn only after the same new view has been seen
// twice in a row: a camera that keeps moving draws directly, as without it.
class GLStillPicture {
public:
    GLStillPicture() = default;
    ~GLStillPicture();
    GLStillPicture(GLStillPicture&& other) noexcept;
    GLStillPicture& operator=(GLStillPicture&& other) noexcept;
    GLStillPicture(const GLStillPicture&) = delete;
    GLStillPicture& operator=(const GLStillPicture&) = delete;

    enum class Use { Copy, Redraw, DrawDirectly };
    // What this frame does with the picture for `view` (a digest of the
    // camera, the light and every still thing in view): copy it, draw it
    // again first (the view was also seen on the frame before), or leave it
    // and draw the still things directly (a view not seen before).
    Use Next(std::uint64_t view);

    // Makes the picture the target of the draws that follow, sized to the
    // window: false, with a log line, when the driver cannot make one.
    bool BeginDrawing(glm::ivec2 size);
    // The picture now shows `view`; drawing goes back to the window.
    void EndDrawing(std::uint64_t view);
    // Copies colour and depth to the window.
    void CopyToWindow() const;

    std::int64_t lastUsedFrame = 0;

private:
    void Release();

    unsigned framebuffer_ = 0;
    unsigned color_ = 0;
    unsigned depth_ = 0;
    glm::ivec2 size_{0};
    // What the picture shows, and the view of the last frame.
    std::uint64_t shown_ = 0;
    std::uint64_t lastSeen_ = 0;
    bool drawn_ = false;
};

}  // namespace gemfall
