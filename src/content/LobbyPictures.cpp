/*
 * Draws the lobby's signs, badges and stage landscapes pixel by pixel and keeps each finished
 * sprite for later calls. A shape function returns a signed distance, negative inside, for a point
 * whose axes run from -1 to 1 with y up; the smaller of two distances joins shapes, the larger
 * intersects them, and the larger of one and another's negative cuts the second out. Ink turns a
 * distance into colour with an edge of a given width, and Over lays one such layer on those before
 * it, so picture functions paint from back to front. The public getters pick or clamp a key, look
 * in a static cache and call Paint only when that slot is still empty.
 */
#include "content/LobbyPictures.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>
#include <map>
#include <memory>

#include "content/PictureShapes.h"

namespace gemfall {

namespace {

using namespace PictureShapes;

constexpr int kLobbyIconSize = 64;
// One pixel's width in picture units, as the picture spans 2 units: 2 / 64 = 0.03125. Used as the
// edge width, it softens outlines over about a pixel; it has to follow the size passed to Paint.
constexpr float kLobbyPixel = 2.0f / kLobbyIconSize;

glm::vec4 CrossSign(glm::vec2 p) {
    return Ink(std::min(Segment(p, {-0.6f, -0.6f}, {0.6f, 0.6f}, 0.16f),
                        Segment(p, {-0.6f, 0.6f}, {0.6f, -0.6f}, 0.16f)),
               kLobbyPixel);
}

// The keyhole is cut out last, after body and shackle are joined, so that it pierces the finished
// outline.
glm::vec4 LockSign(glm::vec2 p) {
    const float body = Box(p, {0.0f, -0.3f}, {0.62f, 0.5f}, 0.14f);
    // Only the part of the ring above y = 0.18 is kept. The body's top is at -0.3 + 0.5 = 0.2, so
    // the two overlap by 0.02 and no seam shows.
    const float shackle = std::max(Ring(p, {0.0f, 0.22f}, 0.38f, 0.11f), -(p.y - 0.18f));
    const float keyhole =
        std::min(Disc(p, {0.0f, -0.22f}, 0.13f), Box(p, {0.0f, -0.42f}, {0.05f, 0.16f}, 0.02f));
    return Ink(std::max(std::min(body, shackle), -keyhole), kLobbyPixel);
}

// Both strokes share the end point (-0.18, -0.45), which closes the corner of the tick.
glm::vec4 CheckSign(glm::vec2 p) {
    return Ink(std::min(Segment(p, {-0.62f, 0.02f}, {-0.18f, -0.45f}, 0.15f),
                        Segment(p, {-0.18f, -0.45f}, {0.65f, 0.5f}, 0.15f)),
               kLobbyPixel);
}

glm::vec4 ArrowDownSign(glm::vec2 p) {
    const float head = Triangle(p, {-0.7f, 0.0f}, {0.7f, 0.0f}, {0.0f, -0.8f});
    // The shaft reaches down to 0.4 - 0.45 = -0.05, just past the head's base at y = 0, so that
    // the two parts merge.
    const float shaft = Box(p, {0.0f, 0.4f}, {0.24f, 0.45f}, 0.06f);
    return Ink(std::min(head, shaft), kLobbyPixel);
}

// --- The buttons' signs ----------------------------------------------------

constexpr int kSignSize = 128;
constexpr float kSignPixel = 2.0f / kSignSize;

// A white sign over a soft shadow a little below it, so that it reads on any
// face colour.
glm::vec4 WhiteSign(float (*shape)(glm::vec2), glm::vec2 p) {
    // Adding to the sample point moves the drawn shape the other way: the shadow lands 0.02 to the
    // left and 0.07 below. Its edge width of 0.1, against about 0.016 for the sign, is what makes
    // it soft.
    const glm::vec4 shadow =
        Ink(shape(p + glm::vec2(0.02f, 0.07f)), 0.1f, {0.04f, 0.05f, 0.12f, 0.4f});
    return Over(Ink(shape(p), kSignPixel), shadow);
}

// One sword pointing up and to the right.
float SwordShape(glm::vec2 p) {
    const glm::vec2 q = Turn(p, {0.0f, 0.0f}, 45.0f);
    // The parts overlap along the sword's axis so that their union has no gaps: the blade ends at
    // 0.18 + 0.5 = 0.68 while its point starts at 0.66, and guard, grip and pommel run into each
    // other likewise.
    const float blade = std::min(Box(q, {0.0f, 0.18f}, {0.1f, 0.5f}, 0.02f),
                                 Triangle(q, {-0.1f, 0.66f}, {0.1f, 0.66f}, {0.0f, 0.9f}));
    const float guard = Box(q, {0.0f, -0.36f}, {0.3f, 0.06f}, 0.04f);
    const float grip = Box(q, {0.0f, -0.56f}, {0.06f, 0.16f}, 0.02f);
    const float pommel = Disc(q, {0.0f, -0.78f}, 0.09f);
    return std::min({blade, guard, grip, pommel});
}

float SwordsShape(glm::vec2 p) {
    const float front = SwordShape(p);
    // Flipping the sign of x mirrors the same sword, so a change to SwordShape alters both.
    const float back = SwordShape({-p.x, p.y});
    // A gap where the front sword crosses the back one.
    return std::min(front, std::max(back, -(front - 0.07f)));
}

// Draws the figure in its own unit size around `at`. The result is multiplied by `size` again
// because dividing the point shrank the distances too; without that, edge widths and the gap in
// PeopleShape would vary with the figure's size.
float PersonShape(glm::vec2 p, glm::vec2 at, float size) {
    const glm::vec2 q = (p - at) / size;
    const float head = Disc(q, {0.0f, 0.45f}, 0.32f);
    // The disc is cut flat below y = -0.62, which leaves rounded shoulders. The next line also
    // keeps the body 0.12 away from the head, so a neck gap shows between them.
    const float body = std::max(Disc(q, {0.0f, -0.55f}, 0.62f), -(q.y + 0.62f));
    return std::min(head, std::max(body, -(head - 0.12f))) * size;
}

float PeopleShape(glm::vec2 p) {
    const float front = PersonShape(p, {0.16f, -0.12f}, 0.95f);
    const float back = PersonShape(p, {-0.34f, 0.08f}, 0.75f);
    // The back figure is dropped wherever it comes within 0.08 of the front one, so the two stay
    // apart though both are the same white.
    return std::min(front, std::max(back, -(front - 0.08f)));
}

float CardShape(glm::vec2 p, float degrees) {
    // The pivot lies below the card, whose lower edge is at 0.05 - 0.5 = -0.45, so different
    // angles spread the cards like a hand held at the bottom.
    const glm::vec2 q = Turn(p, {0.0f, -0.75f}, degrees);
    return Box(q, {0.0f, 0.05f}, {0.33f, 0.5f}, 0.08f);
}

float CardsShape(glm::vec2 p) {
    const float front = std::max(CardShape(p, 0.0f), -Star(p, {0.0f, 0.05f}, 0.2f, 0.45f));
    // The side cards are cut by the whole front card, not by `front` with its star hole; otherwise
    // they would show through the star.
    const float left = std::max(CardShape(p, -24.0f), -(CardShape(p, 0.0f) - 0.07f));
    const float right = std::max(CardShape(p, 24.0f), -(CardShape(p, 0.0f) - 0.07f));
    return std::min({front, left, right});
}

float BagShape(glm::vec2 p) {
    const float body = Box(p, {0.0f, -0.25f}, {0.6f, 0.5f}, 0.14f);
    const float handle = std::max(Ring(p, {0.0f, 0.3f}, 0.3f, 0.07f), -(p.y - 0.28f));
    // The coin mark is a ring with a bar in it, cut out of the body as a hole; on a button the
    // face colour shows through.
    const float coin = std::min(Ring(p, {0.0f, -0.28f}, 0.22f, 0.06f),
                                Box(p, {0.0f, -0.28f}, {0.04f, 0.12f}, 0.02f));
    return std::min(std::max(body, -coin), handle);
}

float TrophyShape(glm::vec2 p) {
    // The lower half of a disc: everything above y = 0.66 is cut off, which makes the flat rim.
    const float bowl = std::max(Disc(p, {0.0f, 0.66f}, 0.56f), p.y - 0.66f);
    // Folding x to its absolute value lets one ring on the right stand for both handles.
    const glm::vec2 side{std::abs(p.x), p.y};
    const float handles = std::max(Ring(side, {0.5f, 0.46f}, 0.18f, 0.06f), 0.44f - side.x);
    const float stem = Box(p, {0.0f, -0.12f}, {0.08f, 0.2f}, 0.02f);
    const float plinth = Box(p, {0.0f, -0.4f}, {0.24f, 0.08f}, 0.03f);
    const float base = Box(p, {0.0f, -0.6f}, {0.4f, 0.1f}, 0.04f);
    const float cup = std::max(bowl, -Star(p, {0.0f, 0.4f}, 0.17f, 0.45f));
    return std::min({cup, handles, stem, plinth, base});
}

float GearShape(glm::vec2 p) {
    float gear = Disc(p, {0.0f, 0.0f}, 0.56f);
    for (int i = 0; i < 8; ++i) {
        // Turning the point rather than the tooth puts the same box at eight places, 45 degrees
        // apart. Each tooth starts at 0.66 - 0.16 = 0.5, inside the disc's radius of 0.56, so it
        // grows out of the body.
        const glm::vec2 q = Turn(p, {0.0f, 0.0f}, 45.0f * static_cast<float>(i));
        gear = std::min(gear, Box(q, {0.0f, 0.66f}, {0.13f, 0.16f}, 0.04f));
    }
    return std::max(gear, -Disc(p, {0.0f, 0.0f}, 0.24f));
}

float PencilShape(glm::vec2 p) {
    const glm::vec2 q = Turn(p, {0.0f, 0.0f}, -45.0f);
    const float body = Box(q, {0.0f, 0.08f}, {0.16f, 0.46f}, 0.02f);
    const float tip = Triangle(q, {-0.16f, -0.44f}, {0.16f, -0.44f}, {0.0f, -0.82f});
    const float rubber = Box(q, {0.0f, 0.7f}, {0.16f, 0.1f}, 0.06f);
    // Tip, body and rubber are kept 0.06 apart, so that thin lines divide the pencil in a
    // one-colour sign.
    return std::min({std::max(body, -(rubber - 0.06f)), rubber, std::max(tip, -(body - 0.06f))});
}

float KeyShape(glm::vec2 p) {
    const glm::vec2 q = Turn(p, {0.0f, 0.0f}, 35.0f);
    const float head = Ring(q, {-0.45f, 0.0f}, 0.24f, 0.1f);
    const float shaft = Box(q, {0.2f, 0.0f}, {0.46f, 0.08f}, 0.02f);
    // Both teeth begin inside the shaft, whose lower edge is at -0.08, and differ in length: they
    // end at -0.28 and -0.23.
    const float teeth = std::min(Box(q, {0.56f, -0.16f}, {0.06f, 0.12f}, 0.02f),
                                 Box(q, {0.36f, -0.14f}, {0.05f, 0.09f}, 0.02f));
    return std::min({head, shaft, teeth});
}

// A gold coin, lit from the top, with a star struck in it.
glm::vec4 CoinPicture(glm::vec2 p) {
    const float edge = Disc(p, {0.0f, 0.0f}, 0.92f);
    // Brightest towards the upper left: at (-0.5, 0.5) the sum is 0.35 + 0.15 = 0.5, giving a
    // light of 0.75.
    const float light = 0.5f + 0.5f * glm::clamp(p.y * 0.7f - p.x * 0.3f, -1.0f, 1.0f);
    const glm::vec3 dark{0.92f, 0.6f, 0.12f};
    const glm::vec3 bright{1.0f, 0.92f, 0.45f};
    glm::vec4 c = Ink(edge, kSignPixel, {0.45f, 0.24f, 0.04f, 1.0f});
    c = Over(Ink(edge + 0.07f, kSignPixel, glm::vec4(glm::mix(dark, bright, light), 1.0f)), c);
    c = Over(Ink(Ring(p, {0.0f, 0.0f}, 0.64f, 0.035f), kSignPixel, {0.72f, 0.4f, 0.06f, 1.0f}), c);
    const float star = Star(p, {0.0f, -0.03f}, 0.42f, 0.48f);
    c = Over(Ink(star, kSignPixel, {0.75f, 0.42f, 0.05f, 1.0f}), c);
    // Adding 0.05 to a distance shrinks the shape by that much, so the darker star painted before
    // stays visible as a rim.
    c = Over(
        Ink(star + 0.05f, kSignPixel, glm::vec4(glm::mix(bright, glm::vec3(1.0f), 0.3f), 1.0f)), c);
    // A gleam on the upper left.
    const float gleam = Disc(p, {-0.38f, 0.42f}, 0.16f);
    // The gleam's opacity is scaled by the coin's own, so that its wide soft edge cannot tint
    // pixels outside the coin.
    return Over(Ink(gleam, 0.2f, {1.0f, 1.0f, 0.95f, 0.55f * c.a}), c);
}

glm::vec4 BarPicture(glm::vec2 p) {
    // Measured in heights: the bar is four times as wide as it is high.
    const glm::vec2 q{p.x * 4.0f, p.y};
    // With the corner radius equal to the half height of 0.94, the ends become half circles.
    const float bar = Box(q, {0.0f, 0.0f}, {3.96f, 0.94f}, 0.94f);
    const float shade = 0.82f + 0.18f * glm::clamp(q.y, -1.0f, 1.0f);
    glm::vec4 c = Ink(bar, 2.0f / 32.0f, glm::vec4(glm::vec3(shade), 1.0f));
    // Taking the larger distance clips the gloss to the bar's outline.
    const float gloss = std::max(Box(q, {0.0f, 0.42f}, {3.6f, 0.2f}, 0.2f), bar);
    return Over(Ink(gloss, 2.0f / 32.0f, {1.0f, 1.0f, 1.0f, 0.45f}), c);
}

glm::vec4 SparklePicture(glm::vec2 p) {
    // Each term is a thin diamond along one axis. With the limit of 0.2 below, an arm is 0.2 wide
    // to either side at the middle but would reach 0.2 / 0.18 = 1.11 along its axis, so it tapers
    // right up to the picture's edge.
    const float along =
        std::min(std::abs(p.x) * 0.18f + std::abs(p.y), std::abs(p.x) + std::abs(p.y) * 0.18f);
    const float twinkle = along - 0.2f;
    const float core = glm::length(p) - 0.28f;
    return Ink(std::min(twinkle, core), 0.08f, {1.0f, 1.0f, 1.0f, 1.0f});
}

// --- Grade badges ------------------------------------------------------------

constexpr int kBadgeSize = 160;
constexpr float kBadgePixel = 2.0f / kBadgeSize;

// The metal of each tier: bronze, silver, gold, emerald, sapphire, amethyst,
// ruby, diamond, obsidian and the last, flame.
constexpr std::array<glm::vec3, LobbyPictures::kGradeTiers> kTierMetal{{
    {0.8f, 0.5f, 0.28f},
    {0.72f, 0.76f, 0.82f},
    {1.0f, 0.76f, 0.22f},
    {0.22f, 0.78f, 0.46f},
    {0.25f, 0.52f, 1.0f},
    {0.66f, 0.38f, 0.95f},
    {0.95f, 0.26f, 0.32f},
    {0.55f, 0.92f, 1.0f},
    {0.3f, 0.26f, 0.38f},
    {1.0f, 0.45f, 0.15f},
}};

// A heater shield: two circles meeting in a point, cut flat at the top,
// drawn a little smaller than the picture so that wings fit beside it.
constexpr float kShieldScale = 0.84f;

// As in PersonShape, the distance is scaled back, so the fixed borders in ShieldPicture keep their
// width whatever kShieldScale is.
float ShieldShape(glm::vec2 p) {
    const glm::vec2 q = p / kShieldScale;
    const float left = Disc(q, {0.6f, 0.38f}, 1.42f);
    const float right = Disc(q, {-0.6f, 0.38f}, 1.42f);
    return std::max({left, right, Box(q, {0.0f, 0.0f}, {1.0f, 0.78f}, 0.14f)}) * kShieldScale;
}

// Three feathers on either side, sweeping up and out.
float WingShape(glm::vec2 p) {
    const glm::vec2 side{std::abs(p.x), p.y};
    // Starts as a distance well outside, so the first feather replaces it.
    float wing = 1.0f;
    for (int i = 0; i < 3; ++i) {
        const float f = static_cast<float>(i);
        // Each lower feather sits 0.24 further down, is turned 14 degrees more and is 0.04 shorter
        // in its half length. The inner ends lie behind the shield, which is painted later.
        const glm::vec2 at{0.74f + 0.02f * f, 0.42f - 0.24f * f};
        const glm::vec2 q = Turn(side, at, -(28.0f + 14.0f * f));
        wing = std::min(wing, Box(q, at, {0.24f - 0.04f * f, 0.075f}, 0.07f));
    }
    return wing;
}

// Expects a tier from 0 to 9, as it indexes kTierMetal unchecked; GradeShield clamps it first.
// Ornaments add up with the tier: a star crest from 3, wings from 6 and gold trim from 7. The
// wings come first so that the shield covers their roots, and the crest last so that it sits on
// top.
glm::vec4 ShieldPicture(int tier, glm::vec2 p) {
    const glm::vec3 metal = kTierMetal[static_cast<std::size_t>(tier)];
    const glm::vec3 trim = tier >= 7 ? glm::vec3(1.0f, 0.82f, 0.3f) : metal * 0.55f;
    const glm::vec4 outline{0.08f, 0.07f, 0.12f, 1.0f};
    glm::vec4 c{0.0f};
    if (tier >= 6) {
        const float wings = WingShape(p);
        c = Over(Ink(wings - 0.035f, kBadgePixel, outline), c);
        c = Over(Ink(wings, kBadgePixel, glm::vec4(glm::mix(trim, glm::vec3(1.0f), 0.35f), 1.0f)),
                 c);
    }
    const float shield = ShieldShape(p);
    const float light = glm::clamp(0.55f + 0.45f * p.y, 0.0f, 1.0f);
    c = Over(Ink(shield - 0.04f, kBadgePixel, outline), c);
    c = Over(Ink(shield, kBadgePixel, glm::vec4(trim * (0.8f + 0.3f * light), 1.0f)), c);
    const glm::vec3 face = glm::mix(metal * 0.62f, glm::mix(metal, glm::vec3(1.0f), 0.25f), light);
    // The growing offsets nest the shield inside itself: an outline 0.04 outside, a trim band 0.07
    // wide, then metal as far as 0.19, where the enamel begins.
    c = Over(Ink(shield + 0.07f, kBadgePixel, glm::vec4(face, 1.0f)), c);
    // Dark enamel in the middle, where the grade's number stands.
    const glm::vec3 enamel =
        glm::mix(glm::vec3(0.07f, 0.08f, 0.18f), metal * 0.45f, 0.35f + 0.2f * light);
    c = Over(Ink(shield + 0.19f, kBadgePixel, glm::vec4(enamel, 1.0f)), c);
    // A gloss over the upper left half.
    const float gloss = std::max(shield + 0.09f, p.x * 0.6f - p.y + 0.1f);
    c = Over(Ink(gloss, kBadgePixel, {1.0f, 1.0f, 1.0f, 0.16f}), c);
    if (tier >= 3) {
        const float crest = Star(p, {0.0f, 0.7f}, 0.2f, 0.5f);
        c = Over(Ink(crest - 0.035f, kBadgePixel, outline), c);
        c = Over(Ink(crest, kBadgePixel, {1.0f, 0.88f, 0.4f, 1.0f}), c);
    }
    return c;
}

glm::vec4 StarsPicture(int count, glm::vec2 p) {
    // The strip is five times as wide as high: measured in heights.
    const glm::vec2 q{p.x * 5.0f, p.y};
    glm::vec4 c{0.0f};
    constexpr float kPixelInHeights = 2.0f / 40.0f;
    for (int i = 0; i < count; ++i) {
        // Centres the row whatever the count: two stars stand at -0.95 and 0.95, five from -3.8 to
        // 3.8. With radius 0.92 and outline 0.12 the outermost reaches 4.84, just inside the
        // strip's half width of 5.
        const float x = (static_cast<float>(i) - static_cast<float>(count - 1) * 0.5f) * 1.9f;
        const float star = Star(q, {x, -0.06f}, 0.92f, 0.5f);
        c = Over(Ink(star - 0.12f, kPixelInHeights, {0.1f, 0.08f, 0.12f, 0.9f}), c);
        const float light = glm::clamp(0.6f + 0.4f * q.y, 0.0f, 1.0f);
        c = Over(Ink(star, kPixelInHeights,
                     glm::vec4(glm::mix(glm::vec3(0.95f, 0.6f, 0.1f), glm::vec3(1.0f, 0.95f, 0.6f),
                                        light),
                               1.0f)),
                 c);
    }
    return c;
}

// The look of a stage's land: sky, far hills and near ground.
struct StageLook {
    glm::vec3 skyTop;
    glm::vec3 skyLow;
    glm::vec3 hills;
    glm::vec3 ground;
};

// Picked by stage number, so the order matters: the first entry is stage 1. PaintStage wraps by
// the array's size, so entries can be added at the end without other changes.
constexpr std::array kStageLooks{
    StageLook{
        {0.35f, 0.62f, 0.95f}, {0.75f, 0.88f, 1.0f}, {0.4f, 0.62f, 0.45f}, {0.62f, 0.78f, 0.4f}},
    StageLook{{0.3f, 0.6f, 0.9f}, {0.7f, 0.9f, 0.95f}, {0.25f, 0.55f, 0.3f}, {0.4f, 0.75f, 0.3f}},
    StageLook{
        {0.45f, 0.55f, 0.7f}, {0.8f, 0.8f, 0.8f}, {0.5f, 0.48f, 0.45f}, {0.68f, 0.64f, 0.58f}},
    StageLook{
        {0.95f, 0.6f, 0.3f}, {1.0f, 0.85f, 0.55f}, {0.75f, 0.55f, 0.3f}, {0.92f, 0.78f, 0.5f}},
    StageLook{
        {0.55f, 0.75f, 0.95f}, {0.88f, 0.95f, 1.0f}, {0.7f, 0.82f, 0.92f}, {0.9f, 0.96f, 1.0f}},
    StageLook{{0.3f, 0.08f, 0.05f}, {0.8f, 0.3f, 0.1f}, {0.25f, 0.12f, 0.1f}, {0.95f, 0.4f, 0.1f}},
    StageLook{{0.2f, 0.35f, 0.8f}, {0.65f, 0.8f, 1.0f}, {0.95f, 0.97f, 1.0f}, {0.6f, 0.62f, 0.7f}},
    StageLook{
        {0.12f, 0.1f, 0.25f}, {0.35f, 0.3f, 0.5f}, {0.12f, 0.25f, 0.18f}, {0.2f, 0.35f, 0.22f}},
    StageLook{
        {0.2f, 0.22f, 0.3f}, {0.5f, 0.52f, 0.6f}, {0.35f, 0.37f, 0.45f}, {0.55f, 0.57f, 0.62f}},
    StageLook{
        {0.25f, 0.05f, 0.12f}, {0.6f, 0.2f, 0.25f}, {0.3f, 0.1f, 0.12f}, {0.45f, 0.15f, 0.12f}},
};

std::shared_ptr<Sprite> PaintStage(int number) {
    // Numbers of 1 and below take the first look, and those past the end start over: stage 11 gets
    // the look of stage 1.
    const StageLook& look =
        kStageLooks[static_cast<std::size_t>(std::max(number - 1, 0)) % kStageLooks.size()];
    // Shifts the waves of hills and ground, so stages that share a look still differ in outline.
    const float phase = static_cast<float>(number) * 1.7f;
    return Paint(144, 104, [look, phase](glm::vec2 p) {
        const float sky = (p.y + 1.0f) * 0.5f;
        glm::vec3 color = glm::mix(look.skyLow, look.skyTop, sky);
        // A sun low in the sky.
        const float sun = Cover(Disc(p, {0.5f, 0.45f}, 0.16f), 0.04f);
        color = glm::mix(color, glm::vec3(1.0f, 0.97f, 0.85f), sun * 0.85f);
        const float hill = -0.05f + 0.18f * std::sin(p.x * 2.3f + phase) +
                           0.08f * std::sin(p.x * 5.1f + phase * 2.0f);
        color = glm::mix(color, look.hills, Cover(p.y - hill, 0.03f));
        // The ground never rises above -0.42 + 0.06 = -0.36, while the hills never sink below
        // -0.05 - 0.26 = -0.31, so a strip of hills remains in view for every phase.
        const float land = -0.42f + 0.06f * std::sin(p.x * 3.0f - phase);
        color = glm::mix(color, look.ground * (0.85f + 0.15f * p.y), Cover(p.y - land, 0.03f));
        return glm::vec4(color, 1.0f);
    });
}

}  // namespace

const Sprite& LobbyPictures::Get(Kind kind) {
    static std::map<Kind, std::shared_ptr<Sprite>> made;
    // Looking up a new kind inserts an empty pointer, which the switch then fills. Entries are not
    // removed, so returned references stay valid. A new Kind needs a case here, or the empty
    // pointer would be dereferenced at the end.
    auto& sprite = made[kind];
    if (!sprite) {
        switch (kind) {
            case Kind::Cross:
                sprite = Paint(kLobbyIconSize, CrossSign);
                break;
            case Kind::Lock:
                sprite = Paint(kLobbyIconSize, LockSign);
                break;
            case Kind::Check:
                sprite = Paint(kLobbyIconSize, CheckSign);
                break;
            case Kind::ArrowDown:
                sprite = Paint(kLobbyIconSize, ArrowDownSign);
                break;
            case Kind::Swords:
                sprite = Paint(kSignSize, [](glm::vec2 p) { return WhiteSign(SwordsShape, p); });
                break;
            case Kind::People:
                sprite = Paint(kSignSize, [](glm::vec2 p) { return WhiteSign(PeopleShape, p); });
                break;
            case Kind::Cards:
                sprite = Paint(kSignSize, [](glm::vec2 p) { return WhiteSign(CardsShape, p); });
                break;
            case Kind::Bag:
                sprite = Paint(kSignSize, [](glm::vec2 p) { return WhiteSign(BagShape, p); });
                break;
            case Kind::Trophy:
                sprite = Paint(kSignSize, [](glm::vec2 p) { return WhiteSign(TrophyShape, p); });
                break;
            case Kind::Gear:
                sprite = Paint(kSignSize, [](glm::vec2 p) { return WhiteSign(GearShape, p); });
                break;
            case Kind::Pencil:
                sprite = Paint(kSignSize, [](glm::vec2 p) { return WhiteSign(PencilShape, p); });
                break;
            case Kind::Key:
                sprite = Paint(kSignSize, [](glm::vec2 p) { return WhiteSign(KeyShape, p); });
                break;
            case Kind::Coin:
                sprite = Paint(kSignSize, CoinPicture);
                break;
            case Kind::Bar:
                sprite = Paint(128, 32, BarPicture);
                break;
            case Kind::Sparkle:
                sprite = Paint(kLobbyIconSize, SparklePicture);
                break;
        }
    }
    return *sprite;
}

const Sprite& LobbyPictures::GradeShield(int tier) {
    static std::array<std::shared_ptr<Sprite>, kGradeTiers> made;
    // Clamped before it is used as slot and captured for painting: -1 gives shield 0, and 12 gives
    // shield 9.
    const int index = std::clamp(tier, 0, kGradeTiers - 1);
    auto& sprite = made[static_cast<std::size_t>(index)];
    if (!sprite) {
        sprite = Paint(kBadgeSize, [index](glm::vec2 p) { return ShieldPicture(index, p); });
    }
    return *sprite;
}

const Sprite& LobbyPictures::GradeStars(int count) {
    static std::array<std::shared_ptr<Sprite>, kGradeSteps> made;
    // A count of 0 still shows one star. Counts start at 1 and slots at 0, hence the `shown - 1`
    // below.
    const int shown = std::clamp(count, 1, kGradeSteps);
    auto& sprite = made[static_cast<std::size_t>(shown - 1)];
    if (!sprite) {
        sprite = Paint(200, 40, [shown](glm::vec2 p) { return StarsPicture(shown, p); });
    }
    return *sprite;
}

Sprite LobbyPictures::ForStage(const std::string& path) {
    static std::map<int, std::shared_ptr<Sprite>> made;
    int number = 0;
    const std::size_t at = path.rfind('_');
    if (at != std::string::npos) {
        // Reads the digits after the last underscore: "UI/Stage/Stage_07" gives 7. If no number
        // can be read there, from_chars leaves `number` at 0, which has a landscape of its own.
        // Characters after the digits are ignored.
        std::from_chars(path.data() + at + 1, path.data() + path.size(), number);
    }
    // The cache goes by number, not by path, so different paths ending in the same number share
    // one picture.
    auto& sprite = made[number];
    if (!sprite) {
        sprite = PaintStage(number);
    }
    return *sprite;
}

}  // namespace gemfall
