/*
 * Paints the HUD's small pictures from formulas instead of loading image files. A painter takes a
 * point whose x and y run from -1 to 1, y upwards, and returns the colour there; Paint turns it
 * into a sprite of the given pixel size. Shapes are signed distances, negative inside, so std::min
 * joins shapes, std::max intersects them, and a negated shape cuts a hole. Get and ForPath keep
 * their results in static maps, so later callers share the same sprite.
 */
#include "content/HudPictures.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <map>

#include "content/PictureShapes.h"
#include "platform/render/Sprite.h"

namespace gemfall {

namespace {

using namespace PictureShapes;

constexpr int kIconSize = 64;
// One pixel of a 64-pixel picture in painter units: 2 / 64 = 0.03125. In a 128-pixel picture the
// same width covers two pixels.
constexpr float kPixel = 2.0f / kIconSize;

glm::vec4 AliveSign(glm::vec2 p) {
    const float head = Disc(p, {0.0f, 0.38f}, 0.3f);
    // The second term cuts the shoulders' disc off flat below y = -0.8.
    const float body = std::max(Disc(p, {0.0f, -0.62f}, 0.62f), -p.y - 0.8f);
    return Ink(std::min(head, body), kPixel);
}

glm::vec4 KillSign(glm::vec2 p) {
    const float skull =
        std::min(Disc(p, {0.0f, 0.12f}, 0.62f), Box(p, {0.0f, -0.5f}, {0.34f, 0.3f}, 0.08f));
    const float eyes = std::min(Disc(p, {-0.25f, 0.08f}, 0.17f), Disc(p, {0.25f, 0.08f}, 0.17f));
    const float nose = Box(p, {0.0f, -0.22f}, {0.05f, 0.08f}, 0.03f);
    const float teeth = std::min(Box(p, {-0.13f, -0.68f}, {0.035f, 0.14f}, 0.0f),
                                 Box(p, {0.13f, -0.68f}, {0.035f, 0.14f}, 0.0f));
    // The joined holes are negated before std::max, which takes them out of the skull and leaves
    // them transparent.
    return Ink(std::max(skull, -std::min({eyes, nose, teeth})), kPixel);
}

glm::vec4 BladesSign(glm::vec2 p) {
    const float a = Segment(p, {-0.7f, -0.7f}, {0.65f, 0.65f}, 0.1f);
    const float b = Segment(p, {0.7f, -0.7f}, {-0.65f, 0.65f}, 0.1f);
    const float guards = std::min(Segment(p, {-0.62f, -0.28f}, {-0.28f, -0.62f}, 0.08f),
                                  Segment(p, {0.62f, -0.28f}, {0.28f, -0.62f}, 0.08f));
    return Ink(std::min({a, b, guards}), kPixel, {1.0f, 0.85f, 0.45f, 1.0f});
}

glm::vec4 GemSign(glm::vec2 p) {
    // A cut gem: a diamond with a lighter crown.
    const float diamond = (std::abs(p.x) * 0.9f + std::abs(p.y - 0.05f) * 0.75f) - 0.72f;
    const glm::vec4 body{0.25f, 0.85f, 0.95f, 1.0f};
    const glm::vec4 crown{0.75f, 0.98f, 1.0f, 1.0f};
    const glm::vec4 fill = p.y > 0.2f ? crown : body;
    // Negative where diamond lies between -0.09 and 0.01, so the outline is a thin band that sits
    // almost wholly inside the gem's edge.
    const float outline = std::abs(diamond + 0.04f) - 0.05f;
    return Over(Ink(outline, kPixel, {0.05f, 0.25f, 0.4f, 1.0f}), Ink(diamond, kPixel, fill));
}

glm::vec4 HurtFlash(glm::vec2 p) {
    // Strongest in the corners, nothing in the middle third.
    const float edge = std::max(std::abs(p.x), std::abs(p.y));
    const float round = glm::length(p) / 1.414f;
    // Clear up to 0.7 of the way out, then rising to the border. Squaring softens the start: at
    // 0.85 t is 0.5 and the alpha 0.15, against 0.6 at the border.
    const float t = glm::clamp((std::max(edge, round) - 0.7f) / 0.3f, 0.0f, 1.0f);
    return {0.95f, 0.08f, 0.05f, t * t * 0.6f};
}

glm::vec4 Spark(glm::vec2 p) {
    const float r = glm::length(p);
    const float core = glm::clamp(1.0f - r / 0.35f, 0.0f, 1.0f);
    const float glow = glm::clamp(1.0f - r, 0.0f, 1.0f);
    // The larger of core and squared glow gives a bright centre with a faint halo: at r = 0.5 the
    // core is gone and the alpha is 0.25.
    return {1.0f, 0.95f - 0.2f * (1.0f - core), 0.55f + 0.45f * core, std::max(core, glow * glow)};
}

Painter Medal(glm::vec4 metal) {
    // Captures the colour by value, since the painter runs after Medal has returned.
    return [metal](glm::vec2 p) {
        const float disc = Disc(p, {0.0f, 0.0f}, 0.85f);
        // The absolute value turns the disc's edge into a ring, 0.05 to either side of radius
        // 0.68.
        const float rim = std::abs(Disc(p, {0.0f, 0.0f}, 0.68f)) - 0.05f;
        const glm::vec4 dark{metal.r * 0.6f, metal.g * 0.6f, metal.b * 0.6f, 1.0f};
        return Over(Ink(rim, kPixel, dark), Ink(disc, kPixel, metal));
    };
}

glm::vec4 AimFan(glm::vec2 p) {
    // A wedge pointing up from the bottom centre, fading towards its tip.
    const glm::vec2 from{0.0f, -0.95f};
    const glm::vec2 d = p - from;
    // x comes first, so the angle is measured from straight up and is zero along the fan's axis.
    const float angle = std::atan2(d.x, d.y);
    const float reach = glm::length(d);
    // Inside means within 0.35 radians of the axis, about 20 degrees to each side, and no further
    // than 1.8 from the origin.
    const float inside = std::max(std::abs(angle) - 0.35f, reach - 1.8f);
    const float fade = glm::clamp(1.0f - reach / 1.9f, 0.0f, 1.0f);
    return Ink(inside * 0.5f, kPixel, {1.0f, 1.0f, 1.0f, 0.25f + 0.5f * fade});
}

Painter Portrait(std::size_t seed) {
    const glm::vec4 colors[] = {{0.92f, 0.45f, 0.35f, 1.0f}, {0.35f, 0.62f, 0.95f, 1.0f},
                                {0.45f, 0.8f, 0.45f, 1.0f},  {0.85f, 0.65f, 0.25f, 1.0f},
                                {0.7f, 0.45f, 0.9f, 1.0f},   {0.3f, 0.78f, 0.78f, 1.0f}};
    // The remainder keeps any seed within the six colours: seed 8 picks index 2. Different seeds
    // can share a tone.
    const glm::vec4 tone = colors[seed % std::size(colors)];
    return [tone](glm::vec2 p) {
        // Reuses the person sign, shrunk by 1.3 and moved slightly down. Its alpha is turned back
        // into an inside or outside value so that Ink can colour it anew.
        const glm::vec4 face =
            Ink(AliveSign(p * 1.3f + glm::vec2(0.0f, 0.1f)).a > 0.5f ? -1.0f : 1.0f, kPixel,
                {1.0f, 1.0f, 1.0f, 0.9f});
        return Over(face, Ink(Disc(p, {0.0f, 0.0f}, 0.92f), kPixel, tone));
    };
}

}  // namespace

std::shared_ptr<Sprite> HudPictures::Get(Kind kind) {
    // Each picture is drawn once and shared.
    static std::map<Kind, std::shared_ptr<Sprite>> made;
    if (auto found = made.find(kind); found != made.end()) {
        return found->second;
    }
    std::shared_ptr<Sprite> sprite;
    switch (kind) {
        case Kind::Alive:
            sprite = Paint(kIconSize, AliveSign);
            break;
        case Kind::Kill:
            sprite = Paint(kIconSize, KillSign);
            break;
        case Kind::Blades:
            sprite = Paint(kIconSize, BladesSign);
            break;
        case Kind::Gem:
            sprite = Paint(kIconSize, GemSign);
            break;
        case Kind::HurtFlash:
            sprite = Paint(128, HurtFlash);
            break;
        case Kind::Spark:
            sprite = Paint(kIconSize, Spark);
            break;
        case Kind::GoldMedal:
            sprite = Paint(kIconSize, Medal({1.0f, 0.8f, 0.2f, 1.0f}));
            break;
        case Kind::SilverMedal:
            sprite = Paint(kIconSize, Medal({0.82f, 0.85f, 0.9f, 1.0f}));
            break;
        case Kind::BronzeMedal:
            sprite = Paint(kIconSize, Medal({0.85f, 0.55f, 0.3f, 1.0f}));
            break;
    }
    made[kind] = sprite;
    return sprite;
}

std::shared_ptr<Sprite> HudPictures::ForPath(const std::string& path) {
    static std::map<std::string, std::shared_ptr<Sprite>> made;
    if (auto found = made.find(path); found != made.end()) {
        return found->second;
    }
    std::shared_ptr<Sprite> sprite;
    // rfind with position 0 matches only at the start of the path, so this is a prefix test.
    if (path.rfind("UI/Aim/", 0) == 0) {
        sprite = Paint(128, AimFan);
    } else if (path.rfind("UI/Character/", 0) == 0) {
        sprite = Paint(kIconSize, Portrait(std::hash<std::string>{}(path)));
    }
    // An unknown path is stored too, as null, so it isn't tested again.
    made[path] = sprite;
    return sprite;
}

Sprite HudPictures::SpriteForPath(const std::string& path) {
    const std::shared_ptr<Sprite> sprite = ForPath(path);
    return sprite != nullptr ? *sprite : Sprite{};
}

}  // namespace gemfall
