/*
 * Paints the game's own advertisement in code and fills an AdCreative with it, the translated
 * words, the colors and the link. Promotion gives the color of one point, laying each shape over
 * what is already there: sky, stars, arena, blades, then gems. The shapes are distances, negative
 * inside, which Ink turns into color with an edge about one pixel soft.
 */
#include "content/AdCreativeBuilder.h"

#include <array>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "commerce/AdSettings.h"
#include "content/PictureShapes.h"
#include "data/WordID.h"
#include "data/Words.h"
#include "platform/ads/AdCreative.h"

namespace gemfall {

using namespace PictureShapes;

namespace {

constexpr int kCreativeWidth = 640;
constexpr int kCreativeHeight = 360;
// The picture is 2 units high, from -1 to 1, so one pixel is 2 / 360, about 0.0056.
constexpr float kCreativePixel = 2.0f / kCreativeHeight;

struct Gem {
    glm::vec2 at;
    float size;
    glm::vec4 color;
};

// Three gems over the arena, the largest in the middle.
constexpr std::array kGems = {
    Gem{{0.0f, 0.12f}, 0.34f, {0.3f, 0.88f, 1.0f, 1.0f}},
    Gem{{-0.52f, -0.05f}, 0.2f, {1.0f, 0.35f, 0.55f, 1.0f}},
    Gem{{0.55f, 0.0f}, 0.22f, {0.6f, 1.0f, 0.4f, 1.0f}},
};

glm::vec4 Lighter(glm::vec4 color, float amount) {
    return {glm::mix(glm::vec3(color), glm::vec3(1.0f), amount), color.a};
}

glm::vec4 GemAt(glm::vec2 p, const Gem& gem) {
    const glm::vec2 q = (p - gem.at) / gem.size;
    // The weights make the gem taller than wide: it reaches 0.8 gem sizes to each side, but 0.96
    // up and down from its middle at 0.05.
    const float diamond = std::abs(q.x) * 0.9f + std::abs(q.y - 0.05f) * 0.75f - 0.72f;
    const glm::vec4 fill = q.y > 0.2f ? Lighter(gem.color, 0.6f) : gem.color;
    // A band 0.1 wide, from -0.09 to 0.01 of the diamond's value, so the rim lies mostly inside
    // the gem.
    const float outline = std::abs(diamond + 0.04f) - 0.05f;
    const glm::vec4 edge{gem.color.r * 0.3f, gem.color.g * 0.3f, gem.color.b * 0.4f, 1.0f};
    // A soft glow around it.
    const float glow = glm::clamp(1.0f - glm::length(q) / 1.6f, 0.0f, 1.0f);
    // Squaring makes the glow fall off fast: 0.45 at the centre, about 0.11 at 0.8 gem sizes,
    // nothing from 1.6 on.
    const glm::vec4 halo{gem.color.r, gem.color.g, gem.color.b, glow * glow * 0.45f};
    // Multiplying by the gem's size brings the distances back to picture units, so small and large
    // gems get equally sharp edges.
    return Over(Over(Ink(outline * gem.size, kCreativePixel, edge),
                     Ink(diamond * gem.size, kCreativePixel, fill)),
                halo);
}

// The picture: a night sky over a round arena, two thrown blades crossing
// above it and the gems.
glm::vec4 Promotion(glm::vec2 square) {
    // The painter's square is stretched over the wide picture: undo it.
    const glm::vec2 p{square.x * kCreativeWidth / kCreativeHeight, square.y};
    const float sky = glm::clamp(0.5f + p.y * 0.5f, 0.0f, 1.0f);
    glm::vec4 color{glm::mix(glm::vec3(0.28f, 0.16f, 0.45f), glm::vec3(0.06f, 0.08f, 0.22f), sky),
                    1.0f};
    // Scattered stars.
    const glm::vec2 cell = glm::floor(p * 9.0f);
    // A fixed number from 0 to 1 for each cell, so every point of a cell agrees on whether it
    // holds a star, and about 18 in 100 do.
    const float seed =
        glm::fract(std::sin(glm::dot(cell, glm::vec2(12.9898f, 78.233f))) * 43758.5f);
    if (p.y > 0.1f && seed > 0.82f) {
        const glm::vec2 centre = (cell + 0.5f) / 9.0f;
        color = Over(Ink(Disc(p, centre, 0.012f), kCreativePixel, {1.0f, 1.0f, 0.9f, 0.9f}), color);
    }
    // The arena's floor, an ellipse seen from above and in front.
    const glm::vec2 floor = {p.x / 1.5f, (p.y + 0.78f) / 0.36f};
    // Measured where the ellipse is a unit circle; the factor 0.36 below, its half height, scales
    // the distance back.
    const float arena = glm::length(floor) - 1.0f;
    color = Over(Ink(arena * 0.36f, kCreativePixel, {0.85f, 0.6f, 0.32f, 1.0f}), color);
    const float ring = std::abs(glm::length(floor) - 0.7f) - 0.04f;
    color = Over(Ink(ring * 0.36f, kCreativePixel, {1.0f, 0.85f, 0.5f, 0.8f}), color);
    // Two blades crossing.
    const float bladeA = Segment(p, {-0.85f, 0.55f}, {-0.25f, 0.2f}, 0.035f);
    const float bladeB = Segment(p, {0.85f, 0.55f}, {0.25f, 0.2f}, 0.035f);
    const glm::vec4 steel{0.86f, 0.9f, 0.98f, 1.0f};
    color = Over(Ink(std::min(bladeA, bladeB), kCreativePixel, steel), color);
    for (const Gem& gem : kGems) {
        color = Over(GemAt(p, gem), color);
    }
    return color;
}

}  // namespace

AdCreative AdCreativeBuilder::Build() {
    AdCreative creative;
    creative.title = "Gemfall";
    creative.tagline = Words::Get(WordID::AdTagline);
    creative.callToAction = Words::Get(WordID::AdAction);
    creative.skipCaption = Words::Get(WordID::Skip);
    creative.rewardEarnedCaption = Words::Get(WordID::AdRewardEarned);
    // Without settings the creative keeps its default link.
    if (const std::optional<AdSettings>& settings = AdSettings::Current()) {
        creative.url = settings->creativeUrl;
    }
    // Painted once for the run and shared by every showing.
    static const std::shared_ptr<Sprite> picture =
        Paint(kCreativeWidth, kCreativeHeight, Promotion);
    creative.picture = *picture;
    creative.backdrop = {0.07f, 0.06f, 0.16f, 1.0f};
    creative.accent = {1.0f, 0.66f, 0.2f, 1.0f};
    creative.onAccent = {0.12f, 0.08f, 0.03f, 1.0f};
    return creative;
}

}  // namespace gemfall
