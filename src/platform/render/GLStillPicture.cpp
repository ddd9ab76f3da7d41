/*
 * Keeps the GL objects of an off-screen picture and the state that tells when it can be reused.
 * Next picks the frame's action; a redraw runs between BeginDrawing and EndDrawing, after which
 * CopyToWindow can put the result in framebuffer 0. drawn_ links these steps: it is cleared when
 * drawing starts and set when it ends, so a half-made picture is not offered for copying. The GL
 * context must be current wherever objects are made, used or deleted, the destructor included.
 */
#include "platform/render/GLStillPicture.h"

#include <epoxy/gl.h>

#include <utility>

#include "platform/core/Log.h"

namespace gemfall {
namespace {

// Bits of the window's own buffer `attachment` (GL_DEPTH, GL_STENCIL); 0 when
// it has none.
GLint WindowBits(GLenum attachment, GLenum size) {
    // Leaves framebuffer 0 bound, so a caller must bind its own target afterwards.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    GLint type = GL_NONE;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment,
                                          GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
    GLint bits = 0;
    // Asking for the size of an attachment that does not exist is a GL error, hence the type
    // first.
    if (type != GL_NONE) {
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment, size, &bits);
    }
    return bits;
}

// The depth format of the window's depth buffer: a copy of depth needs the
// same on both sides.
GLenum WindowDepthFormat() {
    const GLint depth = WindowBits(GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE);
    if (WindowBits(GL_STENCIL, GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE) > 0) {
        return GL_DEPTH24_STENCIL8;
    }
    return depth > 24   ? GL_DEPTH_COMPONENT32
           : depth > 16 ? GL_DEPTH_COMPONENT24
                        : GL_DEPTH_COMPONENT16;
}

}  // namespace

GLStillPicture::~GLStillPicture() {
    Release();
}

// The members start at their defaults, so the Release inside the assignment finds nothing to
// delete.
GLStillPicture::GLStillPicture(GLStillPicture&& other) noexcept {
    *this = std::move(other);
}

GLStillPicture& GLStillPicture::operator=(GLStillPicture&& other) noexcept {
    if (this != &other) {
        Release();
        // Zeroing the source's names leaves one owner, so its destructor deletes nothing.
        framebuffer_ = std::exchange(other.framebuffer_, 0u);
        color_ = std::exchange(other.color_, 0u);
        depth_ = std::exchange(other.depth_, 0u);
        size_ = other.size_;
        shown_ = other.shown_;
        lastSeen_ = other.lastSeen_;
        drawn_ = std::exchange(other.drawn_, false);
        lastUsedFrame = other.lastUsedFrame;
    }
    return *this;
}

GLStillPicture::Use GLStillPicture::Next(std::uint64_t view) {
    // Compared before lastSeen_ is overwritten. Views 5, 5, 5 give DrawDirectly, Redraw and, once
    // EndDrawing(5) has run, Copy; a 7 then draws directly, and a return to 5 copies at once.
    const bool settled = view == lastSeen_;
    lastSeen_ = view;
    if (drawn_ && view == shown_) {
        return Use::Copy;
    }
    return settled ? Use::Redraw : Use::DrawDirectly;
}

bool GLStillPicture::BeginDrawing(glm::ivec2 size) {
    if (framebuffer_ == 0 || size != size_) {
        Release();
        const GLenum depthFormat = WindowDepthFormat();
        glGenRenderbuffers(1, &color_);
        glBindRenderbuffer(GL_RENDERBUFFER, color_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorage(GL_RENDERBUFFER, depthFormat, size.x, size.y);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glGenFramebuffers(1, &framebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
        // A packed depth and stencil format belongs on the combined attachment point.
        glFramebufferRenderbuffer(
            GL_FRAMEBUFFER,
            depthFormat == GL_DEPTH24_STENCIL8 ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
            GL_RENDERBUFFER, depth_);
        size_ = size;
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            Log::Warning("The renderer cannot keep still pictures: everything is drawn each frame");
            Release();
            return false;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    drawn_ = false;
    return true;
}

void GLStillPicture::EndDrawing(std::uint64_t view) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    shown_ = view;
    drawn_ = true;
}

void GLStillPicture::CopyToWindow() const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Apart: a software driver copies both at once on a slower path.
    glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, size_.x, size_.y, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    // A depth blit is valid only with GL_NEAREST and matching depth formats, which
    // WindowDepthFormat provides for.
    glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, size_.x, size_.y, GL_DEPTH_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GLStillPicture::Release() {
    if (framebuffer_ != 0) {
        glDeleteFramebuffers(1, &framebuffer_);
    }
    if (color_ != 0) {
        glDeleteRenderbuffers(1, &color_);
    }
    if (depth_ != 0) {
        glDeleteRenderbuffers(1, &depth_);
    }
    framebuffer_ = color_ = depth_ = 0;
    size_ = glm::ivec2(0);
    drawn_ = false;
}

}  // namespace gemfall
