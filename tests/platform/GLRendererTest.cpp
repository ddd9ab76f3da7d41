/*
 * Renders one frame of a small scene in a real window, saves it as a PNG and checks a few pixels
 * of the decoded file. The fixture builds window, renderer and engine in that order and hands the
 * first two to the engine, keeping a raw renderer pointer for screenshots and frame statistics.
 * The test creates its scene objects once the engine exists, runs a frame and reads the result
 * back from disk, so drawing, read-back and encoding are checked together.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/FixedStepClock.h"
#include "platform/GLRenderer.h"
#include "platform/GameObject.h"
#include "platform/Material.h"
#include "platform/MeshBuilder.h"
#include "platform/MeshRenderer.h"
#include "platform/SdlWindow.h"

namespace gemfall::test {
namespace {

struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
};

// Reads back a written PNG the way any viewer would.
class Picture {
public:
    explicit Picture(const std::filesystem::path& file) {
        SDL_Surface* loaded = IMG_Load(file.c_str());
        if (loaded != nullptr) {
            // Whatever layout the PNG decodes to, RGBA32 stores the bytes as R, G, B, A on any
            // machine, which At relies on. A failed conversion gives null and shows up in loaded()
            // like a failed load.
            surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(loaded);
        }
    }
    // SDL_FreeSurface accepts null, so a picture that failed to load needs no special case. Copies
    // are deleted because two owners would free one surface twice.
    ~Picture() { SDL_FreeSurface(surface_); }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    bool loaded() const { return surface_ != nullptr; }
    // Dereferences the surface, as height() and At() do, so check loaded() first.
    int width() const { return surface_->w; }
    int height() const { return surface_->h; }
    // x from the left, y from the top, as the file stores rows.
    Rgb At(int x, int y) const {
        // Rows lie pitch bytes apart, which can be more than width * 4. At(160, 120) reads from
        // byte 120 * pitch + 640.
        const auto* row = static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch;
        const std::uint8_t* p = row + x * 4;
        return {p[0], p[1], p[2]};
    }

private:
    SDL_Surface* surface_ = nullptr;
};

// A real window and GL renderer under the test's display (Xvfb in CI).
class GLRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) {
            GTEST_SKIP() << "no DISPLAY: run under xvfb-run for the windowed tests";
        }
        SdlWindowOptions windowOptions;
        windowOptions.size = {320, 240};
        auto window = SdlWindow::Create(windowOptions);
        ASSERT_TRUE(window) << "no window on this display";
        auto renderer = GLRenderer::Create();
        ASSERT_TRUE(renderer);
        // Taken before ownership moves away; the pointer must not be used once engine_ is reset.
        renderer_ = renderer.get();
        EngineOptions options;
        options.seed = 7;
        options.clock = std::make_unique<FixedStepClock>();
        options.window = std::move(window);
        options.renderer = std::move(renderer);
        engine_ = std::make_unique<Engine>(std::move(options));
        // The process id keeps test processes running side by side from sharing one file.
        file_ = std::filesystem::path(testing::TempDir()) /
                ("gemfall-render-" + std::to_string(getpid()) + ".png");
    }
    // GoogleTest also calls this after a skipped SetUp, when engine_ is null and file_ is empty;
    // both steps then do nothing.
    void TearDown() override {
        engine_.reset();
        std::filesystem::remove(file_);
    }

    std::unique_ptr<Engine> engine_;
    GLRenderer* renderer_ = nullptr;
    std::filesystem::path file_;
};

TEST_F(GLRendererTest, RedBoxInFrontOfTheCameraOverTheClearColour) {
    GameObject& cameraObject = GameObject::Create("Camera");
    cameraObject.SetTag("MainCamera");
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.clearColor = {0.0f, 0.0f, 1.0f, 1.0f};

    auto red = std::make_shared<Material>();
    red->color = {1.0f, 0.0f, 0.0f, 1.0f};
    GameObject& box = GameObject::Create("Box");
    box.transform().SetPosition({0.0f, 0.0f, 4.0f});
    box.AddComponent<MeshRenderer>(MeshBuilder::Box(), red);

    engine_->RunFrame();
    ASSERT_TRUE(renderer_->SaveScreenshot(file_));
    const Picture picture(file_);
    ASSERT_TRUE(picture.loaded()) << IMG_GetError();
    ASSERT_EQ(picture.width(), 320);
    ASSERT_EQ(picture.height(), 240);

    // The middle of the 320 x 240 picture falls on the box. The red bound is loose to leave room
    // for shading, while green and blue must stay low.
    const Rgb centre = picture.At(160, 120);
    EXPECT_GT(centre.r, 60);
    EXPECT_LT(centre.g, 30);
    EXPECT_LT(centre.b, 30);
    // No geometry reaches the corner, so the clear colour must come back exactly, 1.0 as 255.
    const Rgb corner = picture.At(2, 2);
    EXPECT_EQ(corner.r, 0);
    EXPECT_EQ(corner.g, 0);
    EXPECT_EQ(corner.b, 255);
    EXPECT_EQ(renderer_->lastFrameStats().drawCalls, 1);
}

}  // namespace
}  // namespace gemfall::test
