/*
 * Checks the camera's conversions between world, screen, viewport and ray, its clip-space depth
 * range and the choice of the main camera. The first test sends points through one conversion and
 * back through its inverse, so it needs no pixels worked out by hand; the second pins the
 * directions, which a round trip alone could leave mirrored. Cameras come from the fixture's
 * helper and are destroyed at the end of each loop pass, because they share one engine with its
 * window size and its set of cameras.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/render/Camera.h"
#include "platform/window/Screen.h"

namespace gemfall::test {
namespace {

class CameraTest : public EngineTest {
protected:
    // The camera belongs to the object made here, so the reference returned is good only until
    // that object is destroyed. Callers reach the object through gameObject() to destroy, tag or
    // deactivate it.
    Camera& MakeCamera(glm::vec3 position, glm::vec3 euler, bool orthographic = false) {
        GameObject& object = GameObject::Create("Camera");
        object.transform().SetPosition(position);
        object.transform().SetEulerAngles(euler);
        Camera& camera = object.AddComponent<Camera>();
        camera.orthographic = orthographic;
        return camera;
    }
};

// Takes away the part of toPoint that runs along the ray and measures what is left. This needs a
// unit direction: with length 2 the part taken away would be four times too long. It measures to
// the whole line, so a point behind the origin can also give 0, and the caller tests the side
// separately.
float DistanceFromRay(const Ray& ray, glm::vec3 point) {
    const glm::vec3 toPoint = point - ray.origin;
    return glm::length(toPoint - ray.direction * glm::dot(toPoint, ray.direction));
}

TEST_F(CameraTest, ScreenPointsRoundTripAndRaysPassThroughThem) {
    struct Case {
        std::string name;
        glm::vec3 position;
        glm::vec3 euler;
        bool orthographic;
        glm::ivec2 window;
    };
    const std::vector<Case> cases = {
        {"perspective at rest", {0, 0, 0}, {0, 0, 0}, false, {1280, 720}},
        {"perspective looking down on the arena", {0, 14, -15}, {45, 0, 0}, false, {1280, 720}},
        {"perspective turned and rolled", {3, 2, -1}, {10, 130, 20}, false, {800, 600}},
        {"orthographic at rest", {0, 0, -10}, {0, 0, 0}, true, {1280, 720}},
        {"orthographic from above", {2, 20, 1}, {90, 30, 0}, true, {720, 1280}},
    };
    // In the camera's own axes, with z above 0 throughout, so that no point lies on or behind the
    // camera's plane, where a perspective projection has no usable answer.
    const std::vector<glm::vec3> offsets = {{0, 0, 5}, {1.5f, -0.7f, 8}, {-2, 1, 3}, {0.2f, 2, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the conversions, since pixel results scale with the window: viewport 0.5 is
        // pixel 640 in a window 1280 wide but 400 in one 800 wide.
        engine().input().windowSize = c.window;
        Camera& camera = MakeCamera(c.position, c.euler, c.orthographic);
        for (const glm::vec3& offset : offsets) {
            // A point in front of the camera, placed in its own axes.
            const glm::vec3 world = camera.transform().TransformPoint(offset);
            const glm::vec3 screen = camera.WorldToScreenPoint(world);
            EXPECT_NEAR(screen.z, offset.z, 1e-3f) << "z is the distance in front";
            const glm::vec3 back = camera.ScreenToWorldPoint(screen);
            EXPECT_NEAR(glm::distance(back, world), 0.0f, 1e-3f);

            const Ray ray = camera.ScreenPointToRay(glm::vec2(screen));
            EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
            EXPECT_NEAR(DistanceFromRay(ray, world), 0.0f, 1e-3f);
            EXPECT_GT(glm::dot(world - ray.origin, ray.direction), 0.0f) << "ahead, not behind";

            const glm::vec3 viewport = camera.WorldToViewportPoint(world);
            EXPECT_NEAR(viewport.x * static_cast<float>(c.window.x), screen.x, 1e-2f);
            EXPECT_NEAR(viewport.y * static_cast<float>(c.window.y), screen.y, 1e-2f);
        }
        // A point straight ahead lands in the middle of the view whatever the position, rotation
        // or projection, and its z is the plain distance of 7.
        const glm::vec3 ahead = camera.WorldToViewportPoint(camera.transform().position() +
                                                            camera.transform().forward() * 7.0f);
        EXPECT_NEAR(ahead.x, 0.5f, 1e-5f);
        EXPECT_NEAR(ahead.y, 0.5f, 1e-5f);
        EXPECT_NEAR(ahead.z, 7.0f, 1e-4f);
        // Removed at once, so the next case does not run with this camera still in the scene.
        Object::DestroyImmediate(camera.gameObject());
    }
}

TEST_F(CameraTest, WorldAxesShowRightUpAndAway) {
    for (const bool orthographic : {false, true}) {
        SCOPED_TRACE(orthographic ? "orthographic" : "perspective");
        Camera& camera = MakeCamera({0, 0, 0}, {0, 0, 0}, orthographic);
        const glm::vec3 centre = camera.WorldToScreenPoint({0, 0, 10});
        EXPECT_NEAR(centre.x, Screen::width() * 0.5f, 1e-3f);
        EXPECT_NEAR(centre.y, Screen::height() * 0.5f, 1e-3f);
        EXPECT_GT(camera.WorldToScreenPoint({1, 0, 10}).x, centre.x) << "+x is right";
        EXPECT_GT(camera.WorldToScreenPoint({0, 1, 10}).y, centre.y) << "+y is up";
        EXPECT_GT(camera.WorldToScreenPoint({0, 0, 20}).z, centre.z) << "+z is away";
        if (!orthographic) {
            // In perspective x shrinks with depth: the same 1 m to the side gives half the offset
            // from the centre at z 20 that it gives at z 10. An orthographic camera gives equal
            // offsets, hence the condition.
            EXPECT_LT(camera.WorldToScreenPoint({1, 0, 20}).x,
                      camera.WorldToScreenPoint({1, 0, 10}).x)
                << "farther things look smaller";
        }
        // GL's clip space: the near plane maps to depth -1, the far one to +1.
        const glm::vec4 nearClip =
            camera.viewProjectionMatrix() * glm::vec4(0, 0, camera.nearClipPlane, 1);
        const glm::vec4 farClip =
            camera.viewProjectionMatrix() * glm::vec4(0, 0, camera.farClipPlane, 1);
        // Depth is z divided by w; before that division a perspective result is not yet in the
        // range from -1 to 1.
        EXPECT_NEAR(nearClip.z / nearClip.w, -1.0f, 1e-4f);
        EXPECT_NEAR(farClip.z / farClip.w, 1.0f, 1e-3f);
        Object::DestroyImmediate(camera.gameObject());
    }
}

TEST_F(CameraTest, MainIsTheTaggedEnabledCameraElseTheFirst) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& first = MakeCamera({0, 0, 0}, {0, 0, 0});
    Camera& tagged = MakeCamera({0, 0, 0}, {0, 0, 0});
    EXPECT_EQ(Camera::main(), &first);
    tagged.gameObject().SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), &tagged);
    tagged.SetEnabled(false);
    EXPECT_EQ(Camera::main(), &first);
    // The tagged camera is still disabled here, so with the first one's object inactive no
    // candidate is left and main() is null.
    first.gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    tagged.SetEnabled(true);
    EXPECT_EQ(Camera::main(), &tagged);
    // The first camera still exists but its object is inactive, so after the step main() is null
    // and allCameras() is empty: that list leaves out cameras of inactive objects.
    Object::Destroy(tagged.gameObject());
    Step();
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_TRUE(Camera::allCameras().empty());
}

}  // namespace
}  // namespace gemfall::test
