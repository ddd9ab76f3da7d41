/*
 * Renders small scenes in a real window, saves the frame as a PNG and checks single pixels, whole
 * pictures and the number of draw calls. A test builds its objects, runs a frame, calls
 * SaveScreenshot and loads the file into a Picture, in that order, since the picture shows the
 * last frame run and the statistics belong to that frame too. Colours are mostly chosen so that
 * the expected value follows from simple half-and-half blending. Pixel positions come either from
 * the middle of the 320 by 240 window or from projecting a world point with the main camera.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "EngineFixture.h"
#include "platform/core/Engine.h"
#include "platform/core/FixedStepClock.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/GLRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "platform/window/SdlWindow.h"
#include "platform/window/WindowedFixture.h"

namespace gemfall::test {
namespace {

// Plain ints rather than bytes, so that -1 can stand for a picture that did not load and
// differences do not wrap. Alpha is left out, so no comparison here sees it.
struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
};

// Reads back a written PNG the way any viewer would.
class Picture {
public:
    // Converting to RGBA32 fixes the byte order as r, g, b, a whatever format the file decodes to,
    // which At() relies on. The decoded surface is freed once converted. If loading or converting
    // fails, surface_ stays null and loaded() is false.
    explicit Picture(const std::filesystem::path& file) {
        SDL_Surface* loaded = IMG_Load(file.c_str());
        if (loaded != nullptr) {
            surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(loaded);
        }
    }
    // SDL_FreeSurface does nothing on null, so a picture that failed to load needs no special
    // case.
    ~Picture() { SDL_FreeSurface(surface_); }
    // The surface has one owner; a copy would free it a second time.
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    // Must be checked first: width(), height(), At() and SameAs() go through surface_ without
    // testing it for null.
    bool loaded() const { return surface_ != nullptr; }
    int width() const { return surface_->w; }
    int height() const { return surface_->h; }
    // Every pixel the same.
    bool SameAs(const Picture& other) const {
        // Sizes first, because the loop runs over this picture's size and would otherwise read
        // outside a smaller one. Beyond that the comparison is exact, with no tolerance per
        // channel.
        if (width() != other.width() || height() != other.height()) {
            return false;
        }
        for (int y = 0; y < height(); ++y) {
            for (int x = 0; x < width(); ++x) {
                const Rgb a = At(x, y);
                const Rgb b = other.At(x, y);
                if (a.r != b.r || a.g != b.g || a.b != b.b) {
                    return false;
                }
            }
        }
        return true;
    }
    // x from the left, y from the top, as the file stores rows.
    Rgb At(int x, int y) const {
        // Rows are pitch bytes apart, which may be more than width * 4 because of padding, so the
        // row offset cannot be worked out from the width. Nothing checks the range: x must be
        // below width() and y below height().
        const auto* row = static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch;
        const std::uint8_t* p = row + x * 4;
        return {p[0], p[1], p[2]};
    }

private:
    SDL_Surface* surface_ = nullptr;
};

class GLRendererTest : public WindowedTest {
protected:
    std::filesystem::path file() const { return folder() / "frame.png"; }

    // The main camera at the origin looking along +z over a blue clear colour,
    // and a red box 4 m in front of it.
    MeshRenderer& BuildRedBoxScene() {
        // The tag makes this camera the one Camera::main() returns, which the tests use later to
        // project points. Its blue clear colour shares no channel with the red box, so a pixel
        // tells at once which of the two it shows.
        GameObject& cameraObject = GameObject::Create("Camera");
        cameraObject.SetTag("MainCamera");
        Camera& camera = cameraObject.AddComponent<Camera>();
        camera.clearColor = {0.0f, 0.0f, 1.0f, 1.0f};
        auto red = std::make_shared<Material>();
        red->color = {1.0f, 0.0f, 0.0f, 1.0f};
        GameObject& box = GameObject::Create("Box");
        box.transform().SetPosition({0.0f, 0.0f, 4.0f});
        // The renderer is returned so that a test can change its material, silhouette or static
        // flag, or reach the box's object and transform through it.
        return box.AddComponent<MeshRenderer>(MeshBuilder::Box(), red);
    }
};

TEST_F(GLRendererTest, RedBoxInFrontOfTheCameraOverTheClearColour) {
    BuildRedBoxScene();
    engine().RunFrame();
    ASSERT_TRUE(renderer_->SaveScreenshot(file()));
    const Picture picture(file());
    ASSERT_TRUE(picture.loaded()) << IMG_GetError();
    ASSERT_EQ(picture.width(), 320);
    ASSERT_EQ(picture.height(), 240);

    const Rgb centre = picture.At(160, 120);
    // The red material is not marked unlit, so its brightness depends on shading and gets only a
    // loose lower bound. The corner shows the clear colour, which is not shaded and can be
    // compared exactly.
    EXPECT_GT(centre.r, 60);
    EXPECT_LT(centre.g, 30);
    EXPECT_LT(centre.b, 30);
    const Rgb corner = picture.At(2, 2);
    EXPECT_EQ(corner.r, 0);
    EXPECT_EQ(corner.g, 0);
    EXPECT_EQ(corner.b, 255);
    EXPECT_EQ(renderer_->lastFrameStats().drawCalls, 1);
}

TEST_F(GLRendererTest, BlendedThingsDrawOverTheOpaqueOnes) {
    BuildRedBoxScene();
    GameObject& glass = GameObject::Create("Glass");
    glass.transform().SetPosition({0.0f, 0.0f, 2.0f});
    SpriteRenderer& sprite = glass.AddComponent<SpriteRenderer>();
    // At alpha 0.5 the sprite gives about 128 of green and leaves half of the red behind it. That
    // is why the bound for red below is 30, half of the 60 asked of the bare box.
    sprite.color = {0.0f, 1.0f, 0.0f, 0.5f};
    sprite.size = {0.4f, 0.4f};
    GameObject& sparks = GameObject::Create("Sparks");
    sparks.transform().SetPosition({-1.2f, 0.0f, 4.0f});
    ParticleSystem& particles = sparks.AddComponent<ParticleSystem>();
    // Automatic playing is off and the system stopped, so the three particles emitted by hand are
    // the ones on screen. With no speed they stay at the spot, and with the same white at both
    // ends of their life their age does not change the colour.
    particles.playOnAwake = false;
    particles.Stop();
    particles.startSpeed = {0.0f, 0.0f};
    particles.startSize = {0.8f, 0.8f};
    particles.colorOverLifetime = {{1, 1, 1, 1}, {1, 1, 1, 1}};
    particles.Emit(3);

    engine().RunFrame();
    ASSERT_TRUE(renderer_->SaveScreenshot(file()));
    const Picture picture(file());
    ASSERT_TRUE(picture.loaded());
    const Rgb centre = picture.At(160, 120);
    EXPECT_GT(centre.g, 100) << "half the sprite's green";
    EXPECT_GT(centre.r, 30) << "and some of the box behind it";
    EXPECT_LT(centre.b, 30);
    // The spot's middle, a quarter of the window to the left of the centre.
    const glm::vec3 spot = Camera::main()->WorldToScreenPoint({-1.2f, 0.0f, 4.0f});
    // Screen y grows upwards while the picture's rows are counted from the top, so y is turned
    // over with the window's height: a point at y 180 is in row 60.
    const Rgb white = picture.At(static_cast<int>(spot.x), 240 - static_cast<int>(spot.y));
    EXPECT_GT(white.r, 200);
    EXPECT_GT(white.g, 200);
    EXPECT_GT(white.b, 200);
}

TEST_F(GLRendererTest, BlendedNeighboursThatDrawAlikeAreOneDrawInTheirOrder) {
    GameObject& cameraObject = GameObject::Create("Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.AddComponent<Camera>().clearColor = {0.0f, 0.0f, 0.0f, 1.0f};
    // Made near to far, so that only the sort puts them back to front.
    const struct {
        float z;
        glm::vec4 color;
    } panes[] = {{2.0f, {1, 0, 0, 0.5f}}, {3.0f, {0, 1, 0, 0.5f}}, {4.0f, {0, 0, 1, 0.5f}}};
    for (const auto& pane : panes) {
        GameObject& object = GameObject::Create("Pane");
        object.transform().SetPosition({0.0f, 0.0f, pane.z});
        SpriteRenderer& sprite = object.AddComponent<SpriteRenderer>();
        sprite.color = pane.color;
        // The size grows with the distance, 1 m at z 2 and 2 m at z 4, so the panes look equally
        // large and all three cover the middle pixel.
        sprite.size = {0.5f * pane.z, 0.5f * pane.z};
    }
    // Uses EXPECT because ASSERT returns without a value and cannot stand in a lambda that returns
    // one. If the picture fails to load, the result of -1 in each channel lies far outside the
    // tolerances, so the caller's checks fail as well.
    const auto centre = [this] {
        EXPECT_TRUE(renderer_->SaveScreenshot(file()));
        const Picture picture(file());
        return picture.loaded() ? picture.At(160, 120) : Rgb{-1, -1, -1};
    };

    engine().RunFrame();
    EXPECT_EQ(renderer_->lastFrameStats().drawCalls, 1);
    // Blue, then green over it, then red over both.
    const Rgb alike = centre();
    // Each pane keeps half of what is behind it and adds half of its own colour. Over black, blue
    // gives (0, 0, 128), green over that (0, 128, 64) and red last (128, 64, 32). Drawn in the
    // order they were made, red and blue would change places, so the values prove the sorting as
    // well as the single draw.
    EXPECT_NEAR(alike.r, 128, 3);
    EXPECT_NEAR(alike.g, 64, 3);
    EXPECT_NEAR(alike.b, 32, 3);

    // A glass box between the far pane and the others splits the run there.
    auto glass = std::make_shared<Material>();
    glass->color = {1.0f, 1.0f, 1.0f, 0.5f};
    glass->transparent = true;
    glass->unlit = true;
    GameObject& box = GameObject::Create("Glass");
    // Depth 3.5 puts it after the blue pane at 4 and before the green one at 3. Blue can no longer
    // share a draw with the other two, which leaves three draws: blue, glass, then green and red
    // together.
    box.transform().SetPosition({0.0f, 0.0f, 3.5f});
    box.transform().SetLocalScale({0.2f, 0.2f, 0.01f});
    box.AddComponent<MeshRenderer>(MeshBuilder::Box(), glass);
    engine().RunFrame();
    EXPECT_EQ(renderer_->lastFrameStats().drawCalls, 3);
    const Rgb split = centre();
    // Blue gives (0, 0, 128), the white glass over it (128, 128, 191), green (64, 191, 96) and red
    // (160, 96, 48). Leaving the glass out, or drawing it after the panes, would give other
    // numbers.
    EXPECT_NEAR(split.r, 160, 3);
    EXPECT_NEAR(split.g, 96, 3);
    EXPECT_NEAR(split.b, 48, 3);
}

TEST_F(GLRendererTest, ABlendedThingJoinsAnEarlierDrawOfItsLookOnlyPastThingsItDoesNotMeet) {
    GameObject& cameraObject = GameObject::Create("Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.AddComponent<Camera>().clearColor = {0.0f, 0.0f, 0.0f, 1.0f};
    const auto pane = [](glm::vec3 at, glm::vec4 color) {
        GameObject& object = GameObject::Create("Pane");
        object.transform().SetPosition(at);
        SpriteRenderer& sprite = object.AddComponent<SpriteRenderer>();
        sprite.color = color;
        // Scaled with the distance so that the panes overlap on screen although the same x of -0.6
        // lies nearer the middle for the far one. The pixel sampled later is the near pane's
        // centre, which the far pane also covers.
        sprite.size = {0.3f * at.z, 0.3f * at.z};
    };
    pane({-0.6f, 0.0f, 6.0f}, {1, 0, 0, 0.5f});
    pane({-0.6f, 0.0f, 4.0f}, {0, 1, 0, 0.5f});
    // Between the two panes in the blended order, off to the side.
    auto glass = std::make_shared<Material>();
    glass->color = {1.0f, 1.0f, 1.0f, 0.5f};
    glass->transparent = true;
    glass->unlit = true;
    GameObject& box = GameObject::Create("Glass");
    // On screen this is to the right of the middle while both panes are centred left of it. The
    // glass therefore meets neither, and moving the near pane's draw ahead of it changes no pixel.
    box.transform().SetPosition({1.2f, 0.0f, 5.0f});
    box.transform().SetLocalScale({0.4f, 0.4f, 0.01f});
    box.AddComponent<MeshRenderer>(MeshBuilder::Box(), glass);
    const auto panes = [this] {
        EXPECT_TRUE(renderer_->SaveScreenshot(file()));
        const Picture picture(file());
        const glm::vec3 at = Camera::main()->WorldToScreenPoint({-0.6f, 0.0f, 4.0f});
        return picture.loaded() ? picture.At(static_cast<int>(at.x), 240 - static_cast<int>(at.y))
                                : Rgb{-1, -1, -1};
    };

    engine().RunFrame();
    // One draw for both panes and one for the glass, though the glass lies between them in depth.
    EXPECT_EQ(renderer_->lastFrameStats().drawCalls, 2);
    const Rgb apart = panes();
    // Red over black is (128, 0, 0) and green over that (64, 128, 0). The order within the shared
    // draw still has to be far to near; the other way round red and green would be exchanged.
    EXPECT_NEAR(apart.r, 64, 3) << "green over red";
    EXPECT_NEAR(apart.g, 128, 3);

    // In front of the far pane, the glass is drawn between them again.
    box.transform().SetPosition({-0.6f, 0.0f, 5.0f});
    engine().RunFrame();
    EXPECT_EQ(renderer_->lastFrameStats().drawCalls, 3);
    const Rgb between = panes();
    EXPECT_NEAR(between.r, 96, 3) << "green over the glass over red";
    EXPECT_NEAR(between.g, 191, 3);
    EXPECT_NEAR(between.b, 64, 3);
}

TEST_F(GLRendererTest, AThingBehindAWallShowsThroughInItsSilhouetteColour) {
    MeshRenderer& boxRenderer = BuildRedBoxScene();
    auto grey = std::make_shared<Material>();
    grey->color = {0.5f, 0.5f, 0.5f, 1.0f};
    grey->unlit = true;
    // A wall in front of the box's left half; its right half stays in view.
    GameObject& wall = GameObject::Create("Wall");
    wall.transform().SetPosition({-0.25f, 0.0f, 2.0f});
    wall.transform().SetLocalScale({0.5f, 2.0f, 0.1f});
    wall.AddComponent<MeshRenderer>(MeshBuilder::Box(), grey);
    // Projects a world point to a column and row of the saved picture, with y turned over because
    // rows run downwards.
    const auto pixelOf = [](glm::vec3 point) {
        const glm::vec3 at = Camera::main()->WorldToScreenPoint(point);
        return std::pair{static_cast<int>(at.x), 240 - static_cast<int>(at.y)};
    };

    engine().RunFrame();
    const auto [hiddenX, hiddenY] = pixelOf({-0.25f, 0.0f, 2.0f});
    // A point towards the right side of the box. The line from the camera to it crosses the wall's
    // depth of 2 at x = 0.17, to the right of the wall, which is centred at x = -0.25.
    const auto [seenX, seenY] = pixelOf({0.3f, 0.0f, 3.5f});
    ASSERT_TRUE(renderer_->SaveScreenshot(file()));
    {
        const Picture plain(file());
        ASSERT_TRUE(plain.loaded());
        const Rgb wallOnly = plain.At(hiddenX, hiddenY);
        // The wall is unlit, so its grey of 0.5 arrives as 128 without shading and the tolerance
        // can be small.
        EXPECT_NEAR(wallOnly.r, 128, 3) << "without a silhouette the wall hides the box";
        EXPECT_NEAR(wallOnly.g, 128, 3);
    }

    boxRenderer.silhouette = {0.0f, 1.0f, 0.0f, 0.5f};
    engine().RunFrame();
    ASSERT_TRUE(renderer_->SaveScreenshot(file()));
    const Picture picture(file());
    ASSERT_TRUE(picture.loaded());
    const Rgb through = picture.At(hiddenX, hiddenY);
    // At alpha 0.5 the wall's 128 is halved to 64 in red, while green gets 64 from the wall and
    // 128 from the silhouette, about 191. The box's own red does not come into it: the silhouette
    // lies over the wall's colour.
    EXPECT_NEAR(through.r, 64, 4) << "half the wall";
    EXPECT_NEAR(through.g, 191, 4) << "blended with half the silhouette's green";
    const Rgb seen = picture.At(seenX, seenY);
    EXPECT_GT(seen.r, 60) << "where nothing is in front, the box as it is";
    EXPECT_LT(seen.g, 30);
}

TEST_F(GLRendererTest, SmallMeshesOfOneMaterialAreOneDrawThatLooksAsTheirOwnDraws) {
    MeshRenderer& box = BuildRedBoxScene();
    // The turned box and the unevenly scaled ball give each mesh a transform of its own. A batch
    // that misplaced positions or shaded with wrong normals would then differ from the separate
    // draws.
    box.transform().SetRotation(glm::quat(glm::vec3(0.4f, 0.7f, 0.0f)));
    GameObject& ball = GameObject::Create("Ball");
    ball.transform().SetPosition({0.5f, 0.3f, 3.5f});
    ball.transform().SetLocalScale({0.8f, 1.2f, 0.8f});
    MeshRenderer& sphere =
        ball.AddComponent<MeshRenderer>(MeshBuilder::Sphere(0.5f, 10, 6), box.material());
    engine().RunFrame();
    EXPECT_EQ(renderer_->lastFrameStats().drawCalls, 1);
    ASSERT_TRUE(renderer_->SaveScreenshot(folder() / "batched.png"));

    // The same look in a material of its own: a draw of its own.
    sphere.SetMaterial(std::make_shared<Material>(*box.material()));
    engine().RunFrame();
    EXPECT_EQ(renderer_->lastFrameStats().drawCalls, 2);
    ASSERT_TRUE(renderer_->SaveScreenshot(folder() / "apart.png"));
    const Picture batched(folder() / "batched.png");
    const Picture apart(folder() / "apart.png");
    ASSERT_TRUE(batched.loaded() && apart.loaded());
    EXPECT_TRUE(batched.SameAs(apart));

    // Behind a wall, both silhouettes are one draw too, and both bodies one.
    sphere.SetMaterial(box.material());
    box.silhouette = sphere.silhouette = {0.0f, 1.0f, 0.0f, 0.5f};
    auto grey = std::make_shared<Material>();
    GameObject& wall = GameObject::Create("Wall");
    wall.transform().SetPosition({0.0f, 0.0f, 2.0f});
    wall.transform().SetLocalScale({3.0f, 3.0f, 0.1f});
    wall.AddComponent<MeshRenderer>(MeshBuilder::Box(), grey);
    engine().RunFrame();
    // One draw for the wall, which has its own material, one for the two bodies and one for their
    // two silhouettes.
    EXPECT_EQ(renderer_->lastFrameStats().drawCalls, 3);
}

TEST_F(GLRendererTest, CamerasDrawInDepthOrderWhatTheirMaskLets) {
    BuildRedBoxScene();
    Camera& world = *Camera::main();
    world.depth = 5.0f;
    // Each bit of the mask stands for a draw layer. This clears bit 8 and leaves the rest set, so
    // the world camera draws the box but not the marker on layer 8.
    world.cullingMask = ~(1u << 8);
    // Drawn first, whatever the order they were made in: the world camera
    // clears over it.
    GameObject& underObject = GameObject::Create("Under");
    Camera& under = underObject.AddComponent<Camera>();
    under.depth = -1.0f;
    // Yellow has no blue in it. If this camera cleared after the world camera, the corner would
    // read (255, 255, 0) instead of (0, 0, 255).
    under.clearColor = {1.0f, 1.0f, 0.0f, 1.0f};
    // Drawn last, over the world, keeping its picture: only layer 8.
    GameObject& overlayObject = GameObject::Create("Overlay");
    Camera& overlay = overlayObject.AddComponent<Camera>();
    overlay.depth = 10.0f;
    // Clearing depth lets the overlay draw over nearer parts of the world, while the colour
    // already in the window stays. A colour clear here would wipe out the box and the blue corner.
    overlay.clearFlags = CameraClear::DepthOnly;
    overlay.cullingMask = 1u << 8;
    auto white = std::make_shared<Material>();
    white->unlit = true;
    GameObject& marker = GameObject::Create("Marker");
    marker.SetDrawLayer(8);
    marker.transform().SetPosition({1.5f, 0.0f, 4.0f});
    marker.AddComponent<MeshRenderer>(MeshBuilder::Box({0.5f, 0.5f, 0.5f}), white);

    engine().RunFrame();
    ASSERT_TRUE(renderer_->SaveScreenshot(file()));
    const Picture picture(file());
    ASSERT_TRUE(picture.loaded());
    const Rgb corner = picture.At(2, 2);
    EXPECT_EQ(corner.b, 255) << "the world camera's clear colour, not the first camera's";
    EXPECT_EQ(corner.r, 0);
    // The overlay camera drew the marker, but it was left at the same default place and view as
    // the world camera, so projecting with the world camera finds the same pixel.
    const glm::vec3 at = world.WorldToScreenPoint({1.5f, 0.0f, 4.0f});
    const Rgb mark = picture.At(static_cast<int>(at.x), 240 - static_cast<int>(at.y));
    EXPECT_EQ(mark.r, 255) << "the overlay drew the marker over the world";
    EXPECT_EQ(mark.g, 255);
    EXPECT_EQ(mark.b, 255);
    EXPECT_GT(picture.At(160, 120).r, 60) << "the world camera still drew the box";
    // Hidden under the world camera's clear, the first camera draws nothing:
    // its box would be one more draw.
    under.cullingMask = 1u << 0;
    engine().RunFrame();
    EXPECT_EQ(renderer_->lastFrameStats().drawCalls, 2) << "the box and the marker";
}

TEST_F(GLRendererTest, ATextureIsUploadedAgainWhenItChanges) {
    BuildRedBoxScene();
    auto texture = std::make_shared<Texture>(2, 2);
    // Writes the 2 by 2 pixels in place, four bytes each, and does not call MarkChanged. The test
    // depends on that, as it looks at the frame between the write and the mark.
    const auto fill = [&](std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        for (int i = 0; i < 4; ++i) {
            std::uint8_t* p = texture->pixels() + i * 4;
            p[0] = r;
            p[1] = g;
            p[2] = b;
            p[3] = 255;
        }
    };
    fill(0, 255, 0);
    GameObject& panel = GameObject::Create("Panel");
    panel.transform().SetPosition({0.0f, 0.0f, 2.0f});
    SpriteRenderer& sprite = panel.AddComponent<SpriteRenderer>();
    sprite.texture = texture;
    sprite.size = {0.5f, 0.5f};

    engine().RunFrame();
    ASSERT_TRUE(renderer_->SaveScreenshot(file()));
    {
        const Picture picture(file());
        ASSERT_TRUE(picture.loaded());
        EXPECT_EQ(picture.At(160, 120).g, 255);
        EXPECT_EQ(picture.At(160, 120).r, 0);
    }
    // Magenta is the opposite of green in each channel, so a single pixel tells the old upload
    // from the new one.
    fill(255, 0, 255);
    engine().RunFrame();
    ASSERT_TRUE(renderer_->SaveScreenshot(file()));
    {
        const Picture picture(file());
        ASSERT_TRUE(picture.loaded());
        EXPECT_EQ(picture.At(160, 120).g, 255) << "unchanged version: the upload is kept";
    }
    // Writing through pixels() does not tell the renderer anything; this call is what makes the
    // next frame upload the texture again.
    texture->MarkChanged();
    engine().RunFrame();
    ASSERT_TRUE(renderer_->SaveScreenshot(file()));
    const Picture picture(file());
    ASSERT_TRUE(picture.loaded());
    EXPECT_EQ(picture.At(160, 120).r, 255);
    EXPECT_EQ(picture.At(160, 120).g, 0);
    EXPECT_EQ(picture.At(160, 120).b, 255);
}

// A camera with a target texture draws into it, upright, and not into the
// window; whatever shows the texture shows its picture, clear where nothing
// was drawn.
TEST_F(GLRendererTest, ACameraDrawsIntoItsTargetTextureUprightAndNotIntoTheWindow) {
    // Only the box is switched off. The tagged camera with its blue clear colour stays as the
    // window's camera.
    BuildRedBoxScene().gameObject().SetActive(false);
    const auto box = [](const char* name, glm::vec3 at, glm::vec4 color) {
        auto look = std::make_shared<Material>();
        look->unlit = true;
        look->color = color;
        GameObject& part = GameObject::Create(name);
        part.transform().SetPosition(at);
        part.AddComponent<MeshRenderer>(MeshBuilder::Box({3.0f, 1.8f, 0.5f}), look);
    };
    // Far below the window's camera: red above green.
    box("Top", {0.0f, -500.05f, 4.0f}, {1.0f, 0.0f, 0.0f, 1.0f});
    box("Bottom", {0.0f, -501.95f, 4.0f}, {0.0f, 1.0f, 0.0f, 1.0f});
    GameObject& eye = GameObject::Create("ModelCamera");
    eye.transform().SetPosition({0.0f, -501.0f, 0.0f});
    Camera& view = eye.AddComponent<Camera>();
    // Alpha is 0 too, so parts of the target where nothing is drawn stay transparent and the panel
    // shows the window behind them.
    view.clearColor = glm::vec4(0.0f);
    view.depth = 50.0f;
    // A square target, so the camera's aspect has to be 1 and not the 4 to 3 of the window.
    auto target = std::make_shared<Texture>(64, 64, Texture::CameraTarget{});
    view.targetTexture = target;
    EXPECT_FLOAT_EQ(view.aspect(), 1.0f);
    EXPECT_NE(Camera::main(), &view);

    GameObject& panel = GameObject::Create("Panel");
    panel.transform().SetPosition({0.0f, 0.0f, 2.0f});
    SpriteRenderer& sprite = panel.AddComponent<SpriteRenderer>();
    sprite.texture = target;
    sprite.size = {1.2f, 1.2f};

    // A single frame is enough: although the target's camera has a depth of 50, its picture is
    // ready when the window's camera draws the panel.
    engine().RunFrame();
    ASSERT_TRUE(renderer_->SaveScreenshot(file()));
    const Picture picture(file());
    ASSERT_TRUE(picture.loaded());
    EXPECT_EQ(picture.At(2, 2).b, 255) << "the target's camera left the window alone";
    // Rows are counted from the top, so 120 - 30 is above the middle. A target shown upside down
    // would exchange red and green here.
    const Rgb top = picture.At(160, 120 - 30);
    const Rgb bottom = picture.At(160, 120 + 30);
    EXPECT_GT(top.r, 200) << "red on top";
    EXPECT_LT(top.g, 40);
    EXPECT_GT(bottom.g, 200) << "green below";
    EXPECT_LT(bottom.r, 40);
    const Rgb side = picture.At(160 - 100, 120);
    EXPECT_EQ(side.b, 255) << "the window shows through where the target is clear";
}

// Still things drawn from their kept picture must look exactly as drawn
// directly, hide what moves behind them and show what moves in front, and
// follow a change of their own.
TEST_F(GLRendererTest, StillThingsFromTheirKeptPictureLookAsDrawnDirectly) {
    MeshRenderer& still = BuildRedBoxScene();
    still.isStatic = true;
    const auto addBox = [](const char* name, glm::vec3 at, glm::vec4 color) -> MeshRenderer& {
        auto look = std::make_shared<Material>();
        look->color = color;
        GameObject& box = GameObject::Create(name);
        box.transform().SetPosition(at);
        box.transform().SetLocalScale({0.6f, 0.6f, 0.6f});
        return box.AddComponent<MeshRenderer>(MeshBuilder::Box(), look);
    };
    // One in front of the still box's corner, one hidden right behind it.
    addBox("Front", {0.5f, 0.4f, 3.0f}, {0.0f, 1.0f, 0.0f, 1.0f});
    addBox("Behind", {0.0f, 0.0f, 6.0f}, {1.0f, 1.0f, 0.0f, 1.0f});
    // A camera drawn before, clearing colour and depth as a match's does
    // under the lobby's: the depth of the still things must come with them.
    Camera& under = GameObject::Create("Under").AddComponent<Camera>();
    under.depth = -1.0f;
    // With an empty mask this camera draws no objects, so what it adds to the frame is its
    // clearing before the main camera's turn.
    under.cullingMask = 0;

    // Renders the same scene with kept pictures on or off and returns the path of the screenshot.
    // The names differ, so that both files exist when they are compared.
    const auto frame = [&](bool keep, const char* name) {
        renderer_->SetKeepStillPictures(keep);
        // The first frame of a new view draws directly, the second keeps it,
        // the third copies it.
        engine().RunFrame();
        // All three runs are needed for the kept picture to be the one saved; after a single run
        // both modes would show a direct draw and the comparison would prove nothing.
        engine().RunFrame();
        engine().RunFrame();
        const std::filesystem::path shot = folder() / name;
        EXPECT_TRUE(renderer_->SaveScreenshot(shot));
        return shot;
    };
    {
        const Picture kept(frame(true, "kept.png"));
        const Picture direct(frame(false, "direct.png"));
        ASSERT_TRUE(kept.loaded() && direct.loaded());
        EXPECT_TRUE(kept.SameAs(direct));
        // The hidden box is yellow and the still one red, so green in the middle pixel would mean
        // that the hidden box shows through.
        EXPECT_LT(kept.At(160, 120).g, 30) << "the box behind stays hidden";
    }
    // A kept picture that was not renewed would still have the box in the middle and differ from
    // the direct draw.
    still.transform().SetPosition({-1.0f, 0.0f, 4.0f});
    const Picture kept(frame(true, "moved-kept.png"));
    const Picture direct(frame(false, "moved-direct.png"));
    ASSERT_TRUE(kept.loaded() && direct.loaded());
    EXPECT_TRUE(kept.SameAs(direct)) << "a still thing that moved is drawn where it is";
}

TEST_F(GLRendererTest, AScreenshotThatCannotBeWrittenSaysSo) {
    BuildRedBoxScene();
    engine().RunFrame();
    LogCapture log;
    // The parent folder does not exist and is not created for the caller: the call returns false
    // and leaves a message in the log. The capture starts before the call so that it can see that
    // message.
    EXPECT_FALSE(renderer_->SaveScreenshot(folder() / "no-such-folder" / "frame.png"));
    EXPECT_TRUE(log.Contains("not written"));
}

}  // namespace
}  // namespace gemfall::test
