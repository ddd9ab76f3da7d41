/*
 * Owns the framebuffer, colour texture and depth buffer that a camera draws into instead of the
 * window. BeginDrawing and texture both go through Make, which builds the three when missing or
 * when the size changes, so either may be called first. BeginDrawing leaves the framebuffer bound
 * until EndDrawing puts the window's back.
 */
#include "platform/render/GLCameraTarget.h"

#include <epoxy/gl.h>

#include <utility>

#include "platform/core/Log.h"

namespace gemfall {

GLCameraTarget::~GLCameraTarget() {
    Release();
}

GLCameraTarget::GLCameraTarget(GLCameraTarget&& other) noexcept {
    *this = std::move(other);
}

GLCameraTarget& GLCameraTarget::operator=(GLCameraTarget&& other) noexcept {
    // Releasing first on a self-move would delete the very names about to be kept.
    if (this != &other) {
        Release();
        // Zeroed in `other`, so that its destructor deletes nothing that now belongs here.
        framebuffer_ = std::exchange(other.framebuffer_, 0u);
        color_ = std::exchange(other.color_, 0u);
        depth_ = std::exchange(other.depth_, 0u);
        size_ = other.size_;
        refused_ = other.refused_;
        lastUsedFrame = other.lastUsedFrame;
    }
    return *this;
}

bool GLCameraTarget::Make(glm::ivec2 size) {
    if (framebuffer_ != 0 && size == size_) {
        return true;
    }
    // Once refused, no other size is tried either.
    if (refused_) {
        return false;
    }
    Release();
    glGenTextures(1, &color_);
    glBindTexture(GL_TEXTURE_2D, color_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter reads mipmaps; with only level 0 filled, the texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    size_ = size;
    // The check and the clear below act on the bound framebuffer, so both come before the
    // unbinding.
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete) {
        // Transparent until a camera draws: the interface shows through.
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        Log::Warning("The renderer cannot draw a camera into a texture: it shows nothing");
        // Drops the half-built objects, which leaves `color_` at 0 for texture to return.
        Release();
        refused_ = true;
    }
    return complete;
}

bool GLCameraTarget::BeginDrawing(glm::ivec2 size) {
    if (!Make(size)) {
        return false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, size.x, size.y);
    return true;
}

void GLCameraTarget::EndDrawing() const {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Gives 0 after a refusal. A rebuild here binds the window's framebuffer, so a new size must not
// be asked for between BeginDrawing and EndDrawing.
unsigned GLCameraTarget::texture(glm::ivec2 size) {
    Make(size);
    return color_;
}

// Needs the GL context whenever something was made; the zeroed names make a second call do
// nothing.
void GLCameraTarget::Release() {
    if (framebuffer_ != 0) {
        glDeleteFramebuffers(1, &framebuffer_);
    }
    if (color_ != 0) {
        glDeleteTextures(1, &color_);
    }
    if (depth_ != 0) {
        glDeleteRenderbuffers(1, &depth_);
    }
    framebuffer_ = color_ = depth_ = 0;
    size_ = {0, 0};
}

}  // namespace gemfall
