/*
 * Draws a skill's icon pixel by pixel from its number, which is read off the end of a resource
 * path. Each pixel's place is mapped to a square of -1 to 1 with y up, and shapes are given as
 * signed distances there, negative inside; Cover turns a distance into how much of the pixel is
 * filled. The badge, its rim and the white sign are blended in that order, and the badge's own
 * coverage becomes the alpha. Attach links this to the skill manager.
 */
#include "content/SkillIconBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "content/PictureShapes.h"
#include "fighter/SkillManager.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"

namespace gemfall {

namespace {

// Signed distance of a sign's shapes, in a square of -1..1 with y up.
using Shape = std::function<float(glm::vec2)>;

using namespace PictureShapes;

float Arrow(glm::vec2 p, glm::vec2 from, glm::vec2 to, float width) {
    // The head reaches 0.32 back from the tip and 0.24 to each side: an arrow from (0.1, 0) to
    // (0.65, 0) has its shaft end at (0.33, 0). The two ends must differ, as a zero vector has no
    // direction, and lie more than 0.32 apart, or the shaft runs backwards.
    const glm::vec2 dir = glm::normalize(to - from);
    const glm::vec2 side{-dir.y, dir.x};
    const glm::vec2 base = to - dir * 0.32f;
    return std::min(Segment(p, from, base, width),
                    Triangle(p, to, base + side * 0.24f, base - side * 0.24f));
}

float Chevron(glm::vec2 p, glm::vec2 tip, float size, float width) {
    // Both arms trail to the left of the tip at 45 degrees, so the sign points right.
    return std::min(Segment(p, tip + glm::vec2(-size, size), tip, width),
                    Segment(p, tip + glm::vec2(-size, -size), tip, width));
}

float Union(std::initializer_list<float> parts) {
    // The smallest distance wins, which merges the shapes. The list must not be empty.
    return std::min(parts);
}

// The sign of each skill.
float Sign(int skillNo, glm::vec2 p) {
    constexpr float w = 0.09f;
    switch (skillNo) {
        case 1:  // range: a long arrow
            return Arrow(p, {-0.6f, -0.35f}, {0.6f, 0.35f}, w);
        case 2:  // weapon speed: two chevrons
            return Union({Chevron(p, {0.05f, 0.0f}, 0.35f, w), Chevron(p, {0.5f, 0.0f}, 0.35f, w)});
        case 3:  // move speed: a chevron with speed lines
            return Union({Chevron(p, {0.55f, 0.0f}, 0.4f, w),
                          Segment(p, {-0.6f, 0.3f}, {0.0f, 0.3f}, w * 0.8f),
                          Segment(p, {-0.45f, 0.0f}, {0.1f, 0.0f}, w * 0.8f),
                          Segment(p, {-0.6f, -0.3f}, {0.0f, -0.3f}, w * 0.8f)});
        case 4:  // size: a big disc in a ring
            return Union({Disc(p, {0.0f, 0.0f}, 0.3f), Ring(p, {0.0f, 0.0f}, 0.58f, w * 0.7f)});
        case 5:  // side throws: arrows left and right
            return Union({Arrow(p, {-0.1f, 0.0f}, {-0.65f, 0.0f}, w),
                          Arrow(p, {0.1f, 0.0f}, {0.65f, 0.0f}, w), Disc(p, {0.0f, 0.0f}, 0.14f)});
        case 6:  // back throw: an arrow down past a dot
            return Union(
                {Arrow(p, {0.0f, 0.25f}, {0.0f, -0.65f}, w), Disc(p, {0.0f, 0.5f}, 0.14f)});
        case 7:  // rebound: a path bouncing off a wall
            return Union({Segment(p, {-0.6f, 0.5f}, {0.05f, -0.35f}, w),
                          Arrow(p, {0.05f, -0.35f}, {0.5f, 0.45f}, w),
                          Segment(p, {-0.7f, -0.55f}, {0.7f, -0.55f}, w * 0.7f)});
        case 8:  // damage: a sword
            return Union({Segment(p, {-0.45f, -0.45f}, {0.55f, 0.55f}, w),
                          Segment(p, {-0.5f, -0.1f}, {-0.1f, -0.5f}, w),
                          Segment(p, {-0.6f, -0.6f}, {-0.4f, -0.4f}, w * 1.4f)});
        case 9:  // max HP: a heart with a plus
            return Union({Disc(p, {-0.24f, 0.18f}, 0.28f), Disc(p, {0.24f, 0.18f}, 0.28f),
                          Triangle(p, {-0.5f, 0.06f}, {0.5f, 0.06f}, {0.0f, -0.6f})});
        case 10: {  // critical: a burst
            float d = Disc(p, {0.0f, 0.0f}, 0.18f);
            // Four strokes through the centre, 45 degrees apart, make eight rays.
            for (int i = 0; i < 4; ++i) {
                const float a = 0.7853982f * static_cast<float>(i);
                const glm::vec2 r{std::cos(a) * 0.65f, std::sin(a) * 0.65f};
                d = std::min(d, Segment(p, -r, r, w * 0.7f));
            }
            return d;
        }
        case 11:  // through walls: an arrow out of a wall of bricks
            return Union({Segment(p, {-0.35f, -0.6f}, {-0.35f, 0.6f}, w * 1.6f),
                          Arrow(p, {-0.7f, 0.0f}, {0.7f, 0.0f}, w * 0.8f)});
        case 12:  // through fighters: an arrow through a ring
            return Union({Ring(p, {0.0f, 0.0f}, 0.3f, w * 0.7f),
                          Arrow(p, {-0.65f, 0.0f}, {0.65f, 0.0f}, w * 0.8f)});
        case 13: {  // reload: an open ring with an arrow head
            const float angle = std::atan2(p.y, p.x);
            // Leaves a gap between about 69 and 138 degrees by answering 1, which is far outside;
            // the arrow head sits at the gap's right end.
            const float ring =
                angle > 1.2f && angle < 2.4f ? 1.0f : Ring(p, {0.0f, 0.0f}, 0.45f, w);
            return std::min(ring, Triangle(p, {0.12f, 0.62f}, {0.12f, 0.28f}, {0.42f, 0.45f}));
        }
        case 14:  // poison: a drop
            return Union({Disc(p, {0.0f, -0.2f}, 0.38f),
                          Triangle(p, {-0.33f, -0.02f}, {0.33f, -0.02f}, {0.0f, 0.62f})});
        case 15: {  // explosion: a spiked disc
            const float angle = std::atan2(p.y, p.x);
            // The radius swings between 0.2 and 0.52 eight times round the circle, which gives the
            // spikes.
            return glm::length(p) - (0.36f + 0.16f * std::cos(angle * 8.0f));
        }
        case 16:  // count: three weapons
            return Union({Disc(p, {-0.4f, 0.0f}, 0.17f), Disc(p, {0.0f, 0.0f}, 0.17f),
                          Disc(p, {0.4f, 0.0f}, 0.17f)});
        default:
            // Outside everywhere, so a number without a sign gets a bare badge.
            return 1.0f;
    }
}

// Weapon skills are orange, body skills green, special ones violet.
glm::vec3 BadgeColour(int skillNo) {
    // A new skill gets the weapon colour unless it is listed here.
    switch (skillNo) {
        case 3:
        case 9:
        case 13:
            return {0.25f, 0.68f, 0.38f};
        case 10:
        case 11:
        case 12:
        case 14:
        case 15:
            return {0.55f, 0.36f, 0.78f};
        default:
            return {0.93f, 0.55f, 0.2f};
    }
}

}  // namespace

std::shared_ptr<Sprite> SkillIconBuilder::Icon(const std::string& path) {
    const std::size_t at = path.rfind("Skill");
    // Exactly two characters have to follow the last "Skill", which also makes the two reads below
    // valid. "Skill07" passes, "Skill7" and "Skill007" do not.
    if (at == std::string::npos || path.size() != at + 7) {
        return nullptr;
    }
    const char tens = path[at + 5];
    const char ones = path[at + 6];
    if (tens < '0' || tens > '9' || ones < '0' || ones > '9') {
        return nullptr;
    }
    const int skillNo = (tens - '0') * 10 + (ones - '0');
    if (skillNo < 1 || skillNo > kSkillTypeCount) {
        return nullptr;
    }
    auto texture = std::make_shared<Texture>(kSize, kSize);
    const glm::vec3 badge = BadgeColour(skillNo);
    const float pixel = 2.0f / static_cast<float>(kSize);
    std::uint8_t* out = texture->pixels();
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Samples the pixel's centre; row 0 is the top of the picture, so y is turned over.
            const glm::vec2 p{(static_cast<float>(x) + 0.5f) * pixel - 1.0f,
                              1.0f - (static_cast<float>(y) + 0.5f) * pixel};
            // Rounded square, lighter at the top, with a dark rim.
            const glm::vec2 q = glm::abs(p) - glm::vec2(0.7f);
            // Half the side is 0.7 + 0.26 = 0.96, with corners of radius 0.26.
            const float box = glm::length(glm::max(q, glm::vec2(0.0f))) - 0.26f;
            const float inside = Cover(box, pixel);
            // The distance negated and shifted covers everything from 0.08 inside the edge
            // outwards, so the soft edge pixels take the rim's colour as well.
            const float rim = Cover(-(box + 0.08f), pixel);
            glm::vec3 colour = badge * (0.82f + 0.22f * p.y);
            colour = glm::mix(colour, badge * 0.55f, rim);
            // Scaling the point by 1.12 shrinks the sign: a tip at 0.65 is drawn at 0.58.
            const float sign = Cover(Sign(skillNo, p * 1.12f), pixel);
            colour = glm::mix(colour, glm::vec3(1.0f), sign);
            std::uint8_t* px = out + (static_cast<std::size_t>(y) * kSize + x) * 4;
            px[0] =
                static_cast<std::uint8_t>(std::lround(glm::clamp(colour.r, 0.0f, 1.0f) * 255.0f));
            px[1] =
                static_cast<std::uint8_t>(std::lround(glm::clamp(colour.g, 0.0f, 1.0f) * 255.0f));
            px[2] =
                static_cast<std::uint8_t>(std::lround(glm::clamp(colour.b, 0.0f, 1.0f) * 255.0f));
            px[3] = static_cast<std::uint8_t>(std::lround(inside * 255.0f));
        }
    }
    texture->MarkChanged();
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = std::move(texture);
    return sprite;
}

void SkillIconBuilder::Attach(SkillManager& skills) {
    // The word has to match the one Icon looks for.
    skills.skillIconPath = "Skill";
    skills.iconSource = &SkillIconBuilder::Icon;
}

}  // namespace gemfall
