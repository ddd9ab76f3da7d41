/*
 * Builds the touch controls and the play camera in code, including the control pictures, which are
 * painted texel by texel. Each sprite method hands PaintControl a function from a point to a
 * colour; inside it, shapes are distances that InkCover turns into coverage and Layered stacks.
 * BuildPlayController puts sticks, attack button, reload disc and guides below one root and fills
 * PlayController's references to them. BuildCamera hangs the camera below a base that carries the
 * shake, so the shake adds to the camera's own placement. The two builders do not depend on each
 * other.
 */
#include "content/ControlsBuilder.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "controls/MobileInputController.h"
#include "controls/PlayCameraController.h"
#include "controls/PlayController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/LayerMask.h"
#include "platform/render/Animation.h"
#include "platform/render/AnimationClip.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace gemfall {

namespace {

constexpr int kTextureSize = 128;
// Draws the controls above the play screen's other layers.
constexpr int kControlsSortingOrder = 10;
constexpr const char* kShakeClip = "CameraShake";

// A picture from a colour function over a square of -1..1 with y up;
// colours are straight alpha.
std::shared_ptr<Sprite> PaintControl(const std::function<glm::vec4(glm::vec2)>& shade) {
    // Calls shade once for each of the 128 * 128 texels, so this is work for setting up, not for
    // every frame.
    auto texture = std::make_shared<Texture>(kTextureSize, kTextureSize);
    std::uint8_t* out = texture->pixels();
    for (int y = 0; y < kTextureSize; ++y) {
        for (int x = 0; x < kTextureSize; ++x) {
            // Samples the texel's centre. Column 0 gives x = 0.5 / 128 * 2 - 1, about -0.996; row
            // 0 gives y of about +0.996, so rows are written from the top down.
            const glm::vec2 p{(static_cast<float>(x) + 0.5f) / kTextureSize * 2.0f - 1.0f,
                              1.0f - (static_cast<float>(y) + 0.5f) / kTextureSize * 2.0f};
            // Without the clamp a channel above 1 would wrap in the byte: 1.2 becomes 306, which
            // is stored as 50.
            const glm::vec4 c = glm::clamp(shade(p), glm::vec4(0.0f), glm::vec4(1.0f));
            for (int i = 0; i < 4; ++i) {
                *out++ = static_cast<std::uint8_t>(std::lround(c[i] * 255.0f));
            }
        }
    }
    // The pixels were written through a raw pointer, so the texture has to be told that they
    // changed.
    texture->MarkChanged();
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = std::move(texture);
    return sprite;
}

// 1 inside a signed distance, 0 outside, with a soft edge about a texel wide.
float InkCover(float distance, float softness = 2.0f / kTextureSize) {
    // A distance of 0 gives one half. The default softness is one texel, as the square is 2 wide
    // over 128 texels: half a texel inside (-0.0078) gives 1, half a texel outside gives 0.
    return glm::clamp(0.5f - distance / softness, 0.0f, 1.0f);
}

// Distance from p to the segment from a to b. Taking a radius off the result gives a bar with
// round ends.
float ControlSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 ab = b - a;
    // t is where p falls along the segment, held to its ends: for a segment from (0, 0) to (1, 0)
    // and p at (2, 0), t is 2, held to 1, and the distance is 1. The points a and b must differ,
    // or this divides by zero.
    const float t = glm::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::length(p - a - ab * t);
}

// Paints `top` over `bottom`.
glm::vec4 Layered(glm::vec4 bottom, glm::vec4 top) {
    // Combined opacity: two layers of 0.5 give 0.5 + 0.5 * 0.5 = 0.75.
    const float a = top.a + bottom.a * (1.0f - top.a);
    // Two fully clear layers would make the division below 0 by 0.
    if (a <= 0.0f) {
        return glm::vec4(0.0f);
    }
    // Each colour is weighted by the opacity it contributes, then divided by the total, so the
    // result is straight alpha again and can be the bottom of the next layer.
    const glm::vec3 rgb =
        (glm::vec3(top) * top.a + glm::vec3(bottom) * bottom.a * (1.0f - top.a)) / a;
    return {rgb, a};
}

RectTransform& MakeRect(Transform& parent, const char* name, glm::vec2 anchor, glm::vec2 position,
                        glm::vec2 size) {
    GameObject& object = GameObject::Create(name, &parent);
    auto& rect = object.AddComponent<RectTransform>();
    rect.SetAnchors(anchor);
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return rect;
}

Image& MakeImage(Transform& parent, const char* name, glm::vec2 anchor, glm::vec2 position,
                 glm::vec2 size, std::shared_ptr<Sprite> sprite) {
    RectTransform& rect = MakeRect(parent, name, anchor, position, size);
    auto& image = rect.gameObject().AddComponent<Image>();
    // A null sprite is allowed and leaves a plain image, which MakeStick uses for its touch area.
    if (sprite) {
        image.sprite = *sprite;
    }
    return image;
}

// A stick: its touch area, the base at rest in it and the knob on the base.
MobileInputController& MakeStick(Transform& parent, const char* name, glm::vec2 anchor,
                                 glm::vec2 areaSize, glm::vec2 restOffset) {
    Image& area = MakeImage(parent, name, anchor, glm::vec2(0.0f), areaSize, nullptr);
    // Invisible, but it takes the fingers.
    area.color = glm::vec4(0.0f);
    auto& stick = area.gameObject().AddComponent<MobileInputController>();
    // Uses the same anchor inside the area as the area has on the screen, so restOffset is
    // measured from the same corner; for the right stick its x is negative.
    Image& base =
        MakeImage(area.transform(), "Background", anchor, restOffset,
                  glm::vec2(ControlsBuilder::kStickBaseSize), ControlsBuilder::StickBaseSprite());
    // Base and knob let touches through, so that a finger landing on them still reaches the area,
    // whose object carries the input component.
    base.raycastTarget = false;
    Image& knob =
        MakeImage(base.transform(), "Knob", glm::vec2(0.5f), glm::vec2(0.0f),
                  glm::vec2(ControlsBuilder::kStickKnobSize), ControlsBuilder::StickKnobSprite());
    knob.raycastTarget = false;
    stick.Background = ObjectRef<RectTransform>(base.gameObject().GetComponent<RectTransform>());
    stick.Knob = ObjectRef<RectTransform>(knob.gameObject().GetComponent<RectTransform>());
    return stick;
}

std::shared_ptr<const AnimationClip> ShakeClip() {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = kShakeClip;
    clip->length = 0.3f;
    TransformCurve curve;
    curve.path = "";
    // Starts and ends at zero, so the base returns to its rest position. The swings change sides
    // and shrink, on x from 0.35 over -0.3, 0.22 and -0.12 to 0.05. The last key has to match the
    // clip's length of 0.3.
    curve.position = {{0.0f, {0.0f, 0.0f, 0.0f}},      {0.04f, {0.35f, 0.12f, -0.2f}},
                      {0.09f, {-0.3f, -0.1f, 0.25f}},  {0.14f, {0.22f, 0.06f, -0.12f}},
                      {0.2f, {-0.12f, -0.03f, 0.08f}}, {0.25f, {0.05f, 0.0f, -0.03f}},
                      {0.3f, {0.0f, 0.0f, 0.0f}}};
    clip->curves.push_back(std::move(curve));
    return clip;
}

}  // namespace

std::shared_ptr<Sprite> ControlsBuilder::StickBaseSprite() {
    return PaintControl([](glm::vec2 p) {
        const float r = glm::length(p);
        // A dark, see-through disc inside a soft white ring.
        glm::vec4 c{0.08f, 0.1f, 0.16f, 0.32f * InkCover(r - 0.9f)};
        // A bell curve around radius 0.9: full there, about 0.37 at 0.84 and 0.96. The cover in
        // the next line cuts it off at 0.99, so the glow stays inside the picture.
        const float ring = std::exp(-std::pow((r - 0.9f) / 0.06f, 2.0f));
        c = Layered(c, {1.0f, 1.0f, 1.0f, 0.75f * ring * InkCover(r - 0.99f)});
        // Four small marks show the directions.
        for (int i = 0; i < 4; ++i) {
            // Quarter turns in radians: right, up, left, down. The mark is worked out in its own
            // frame, with dir pointing outwards and side across it, so one formula serves all
            // four.
            const float a = static_cast<float>(i) * 1.5707964f;
            const glm::vec2 dir{std::cos(a), std::sin(a)};
            const glm::vec2 side{-dir.y, dir.x};
            const glm::vec2 q = p - dir * 0.72f;
            const float along = glm::dot(q, dir);
            const float across = std::abs(glm::dot(q, side));
            // A blunt arrow head pointing outwards: it reaches from -0.06 to 0.06 along dir, and
            // its half width is 0.07 - 0.9 * along, which shrinks from 0.124 at the inner end to
            // 0.016 at the outer one. The inner end is cut in the next line.
            const float tri = std::max(along - 0.06f, across + along * 0.9f - 0.07f);
            c = Layered(c, {1.0f, 1.0f, 1.0f, 0.6f * InkCover(std::max(tri, -along - 0.06f))});
        }
        return c;
    });
}

std::shared_ptr<Sprite> ControlsBuilder::StickKnobSprite() {
    return PaintControl([](glm::vec2 p) {
        const float r = glm::length(p);
        // Lit from the upper left, with a darker rim.
        const float light =
            glm::clamp(0.85f + 0.25f * glm::dot(p, glm::vec2(-0.6f, 0.6f)), 0.0f, 1.0f);
        // The rim colour begins to mix in at radius 0.75 and has fully replaced the lit colour
        // from 0.95 on, just before the knob ends at 0.96.
        const float rim = glm::smoothstep(0.75f, 0.95f, r);
        const glm::vec3 rgb =
            glm::mix(glm::vec3(0.96f, 0.97f, 1.0f) * light, glm::vec3(0.55f, 0.62f, 0.75f), rim);
        return glm::vec4(rgb, 0.92f * InkCover(r - 0.96f));
    });
}

std::shared_ptr<Sprite> ControlsBuilder::AttackButtonSprite() {
    return PaintControl([](glm::vec2 p) {
        const float r = glm::length(p);
        const float light = 0.9f + 0.15f * glm::dot(p, glm::vec2(-0.5f, 0.6f));
        glm::vec4 c{glm::vec3(0.93f, 0.36f, 0.24f) * light, InkCover(r - 0.96f)};
        // The absolute value turns the disc's distance into a band: 0.04 to either side of 0.88 is
        // a ring from 0.84 to 0.92.
        c = Layered(c, {1.0f, 0.85f, 0.7f, 0.8f * InkCover(std::abs(r - 0.88f) - 0.04f)});
        // A thrown blade: a long diagonal edge with a guard and a grip.
        const float blade = ControlSegment(p, {-0.22f, -0.22f}, {0.42f, 0.42f}) - 0.09f;
        // Crosses the blade at a right angle, with its middle on the blade's lower end at (-0.22,
        // -0.22). The 0.06 is half the thickness.
        const float guard = ControlSegment(p, {-0.38f, -0.06f}, {-0.06f, -0.38f}) - 0.06f;
        const float grip = ControlSegment(p, {-0.3f, -0.3f}, {-0.48f, -0.48f}) - 0.06f;
        // The smallest of the distances joins the three parts into one shape, so their overlaps
        // are painted once and show no seams.
        c = Layered(c, {1.0f, 1.0f, 1.0f, InkCover(std::min({blade, guard, grip}))});
        return c;
    });
}

std::shared_ptr<Sprite> ControlsBuilder::DiscSprite() {
    // Plain white, so that the colour of the Image showing it sets the tint, as the reload disc
    // does.
    return PaintControl(
        [](glm::vec2 p) { return glm::vec4(1.0f, 1.0f, 1.0f, InkCover(glm::length(p) - 0.96f)); });
}

std::shared_ptr<Sprite> ControlsBuilder::GuideArrowsSprite() {
    return PaintControl([](glm::vec2 p) {
        // A dashed ring around the control: "use this".
        const float r = glm::length(p);
        const float angle = std::atan2(p.y, p.x);
        // Twelve dashes and twelve gaps of 15 degrees each. The whole number of waves keeps the
        // pattern unbroken at 180 degrees, where atan2 jumps from pi to -pi.
        const float dash = std::sin(angle * 12.0f) > 0.0f ? 1.0f : 0.0f;
        return glm::vec4(1.0f, 0.95f, 0.6f, 0.85f * dash * InkCover(std::abs(r - 0.9f) - 0.04f));
    });
}

PlayController& ControlsBuilder::BuildPlayController() {
    GameObject& canvasObject = GameObject::Create("PlayControls");
    canvasObject.AddComponent<Canvas>().sortingOrder = kControlsSortingOrder;
    canvasObject.AddComponent<RectTransform>();

    GameObject& root = GameObject::Create("PlayController", &canvasObject.transform());
    root.AddComponent<RectTransform>().SetStretch();
    // The touch mode's tap area; it takes no fingers in the pad mode.
    auto& tapArea = root.AddComponent<Image>();
    tapArea.color = glm::vec4(0.0f);
    tapArea.raycastTarget = false;

    // The bottom left corner, as far as the left thumb reaches.
    MobileInputController& left =
        MakeStick(root.transform(), "LeftPad", {0.0f, 0.0f}, {520.0f, 400.0f}, {70.0f, 60.0f});
    left.dragAdjust = false;
    MobileInputController& right =
        MakeStick(root.transform(), "RightPad", {1.0f, 0.0f}, {520.0f, 400.0f}, {-70.0f, 60.0f});

    Image& attack = MakeImage(root.transform(), "ButtonAttack", {1.0f, 0.0f}, {-80.0f, 70.0f},
                              glm::vec2(kAttackButtonSize), AttackButtonSprite());
    auto& button = attack.gameObject().AddComponent<Button>();
    // A dark disc over the button, in the button's size and below it in the tree, so it moves and
    // hides with it. It starts at a fill of 0, which shows nothing; 0.25 would cover a quarter,
    // measured from the top. It takes no touches, or it would keep presses from the button.
    Image& reload = MakeImage(attack.transform(), "RightPadState", glm::vec2(0.5f), glm::vec2(0.0f),
                              glm::vec2(kAttackButtonSize), DiscSprite());
    reload.color = {0.05f, 0.05f, 0.1f, 0.55f};
    reload.type = Image::Type::Filled;
    reload.fillMethod = Image::FillMethod::Radial360;
    reload.fillOrigin = Image::kRadialTop;
    reload.fillAmount = 0.0f;
    reload.raycastTarget = false;

    // The guide is 40 larger than the stick base, so it moves 20 towards the corner on both axes
    // to share the base's centre: 70 and 60 become 50 and 40. Change these with the stick's rest
    // offset.
    Image& leftGuide =
        MakeImage(left.transform(), "LeftGuide", {0.0f, 0.0f}, {70.0f - 20.0f, 60.0f - 20.0f},
                  glm::vec2(kStickBaseSize + 40.0f), GuideArrowsSprite());
    leftGuide.raycastTarget = false;
    leftGuide.gameObject().SetActive(false);
    // Shifted by the same 20 against the attack button. It hangs on the root, not on the right
    // stick, so hiding that stick does not hide it; the left guide does vanish with its stick.
    Image& rightGuide = MakeImage(root.transform(), "RightGuide", {1.0f, 0.0f}, {-60.0f, 50.0f},
                                  glm::vec2(kAttackButtonSize + 40.0f), GuideArrowsSprite());
    rightGuide.raycastTarget = false;
    rightGuide.gameObject().SetActive(false);

    auto& controller = root.AddComponent<PlayController>();
    controller.m_inpul_left = ObjectRef<GameObject>(&left.gameObject());
    controller.m_inpul_Right = ObjectRef<GameObject>(&right.gameObject());
    controller.ButtonAttack = ObjectRef<Button>(&button);
    controller.leftGuide = ObjectRef<GameObject>(&leftGuide.gameObject());
    controller.rightGuide = ObjectRef<GameObject>(&rightGuide.gameObject());
    controller.rightPadState = ObjectRef<Image>(&reload);
    // The fields are set after the wake-up: hide the sticks as it would have.
    left.gameObject().SetActive(false);
    right.gameObject().SetActive(false);
    // The listener keeps a reference that it checks at each click instead of a bare pointer, so a
    // click after the controller is gone does nothing.
    ObjectRef<PlayController> self(&controller);
    button.onClick.AddListener([self] {
        if (PlayController* c = self.Get()) {
            c->OnAttack();
        }
    });
    return controller;
}

PlayCameraController& ControlsBuilder::BuildCamera() {
    GameObject& base = GameObject::Create("CameraBase");
    auto& shake = base.AddComponent<Animation>();
    // The clip is registered under the same name that defaultClip gets below; the two must stay
    // equal for the default to be found.
    shake.AddClip(ShakeClip(), kShakeClip);
    // Set after the player's first enable, so the shake waits for a hit.
    shake.defaultClip = kShakeClip;

    GameObject& cameraObject = GameObject::Create("Main Camera", &base.transform());
    cameraObject.SetTag("MainCamera");
    // Height, distance and pitch are relative to the base, which itself stays at the origin here.
    cameraObject.transform().SetLocalPosition({0.0f, kCameraHeight, kCameraDistanceZ});
    cameraObject.transform().SetLocalEulerAngles({kCameraPitch, 0.0f, 0.0f});
    auto& view = cameraObject.AddComponent<Camera>();
    view.fieldOfView = kCameraFieldOfView;
    view.clearColor = {0.55f, 0.75f, 0.92f, 1.0f};
    // The interface's 3D things (the lobby's stand and fighter) have cameras
    // of their own.
    view.cullingMask = LayerMask::kAll & ~LayerMask::Bit(LayerMask::NameToLayer("UI"));
    auto& follow = cameraObject.AddComponent<PlayCameraController>();
    follow.cameraBase = ObjectRef<GameObject>(&base);
    // The same distance as in the starting position above, so the controller begins with the
    // offset the camera already has.
    follow.DistanceZ = kCameraDistanceZ;
    follow.SmoothTime = kCameraSmoothTime;
    return follow;
}

}  // namespace gemfall
