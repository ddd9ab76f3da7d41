#pragma once

#include <cstdint>
#include <glm/vec2.hpp>

namespace gemfall {

// The graphics side of a camera's target texture: a colour texture the
// interface samples and a depth buffer, drawn into by one camera a frame.
class GLCameraTarget {
public:
    GLCameraTarget() = default;
    ~GLCameraTarget();
    GLCameraTarget(GLCameraTarget&& other) noexcept;
    GLCameraTarget& operator=(GLCameraTarget&& other) noexcept;
    GLCameraTarget(const GLCameraTarget&) = delete;
    GLCameraTarget& operator=(const GLCameraTarget&) = delete;

    // Makes the target, sized `size`, where the draws that follow go (its
    // whole area is the viewport); false, with a log line, when the driver
    // cannot make one.
    bool BeginDrawing(glm::ivec2 size);
    // Drawing goes back to the window.
    void EndDrawing() const;
    // The colour texture, made when missing; cleared to transparent until
    // first drawn.
    unsigned texture(glm::ivec2 size);

    std::int64_t lastUsedFrame = 0;

private:
    bool Make(glm::ivec2 size);
    void Release();

    unsigned framebuffer_ = 0;
    unsigned color_ = 0;
    unsigned depth_ = 0;
    glm::ivec2 size_{0};
    // The driver refused one: not asked again every frame.
    bool refused_ = false;
};

}  // namespace gemfall
