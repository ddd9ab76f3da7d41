/*
 * Turns a colour rule over points into a sprite, and gives such rules their building blocks. A
 * rule can measure a point with the distance functions, turn the distance into a colour with Ink
 * and stack colours with Over. Paint computes no pixel itself: it leaves the rule with the texture
 * and queues that texture. Distances and `pixel` share the square's units, so one pixel of a 100
 * wide picture is 0.02.
 */
#include "content/PictureShapes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <glm/vec3.hpp>

#include "content/PictureQueue.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"

namespace gemfall::PictureShapes {

std::shared_ptr<Sprite> Paint(int size, const Painter& painter) {
    return Paint(size, size, painter);
}

std::shared_ptr<Sprite> Paint(int width, int height, const Painter& painter) {
    auto texture = std::make_shared<Texture>(width, height);
    texture->PaintLater([painter, width, height](std::uint8_t* pixels) {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // Sampled at pixel centres, row 0 at the top: at width 4, x = 0 gives -0.75 and x
                // = 3 gives 0.75.
                const glm::vec2 p{
                    (static_cast<float>(x) + 0.5f) / static_cast<float>(width) * 2.0f - 1.0f,
                    1.0f - (static_cast<float>(y) + 0.5f) / static_cast<float>(height) * 2.0f};
                // Clamped first, as a value beyond 0..1 would not fit the byte; 0.5 becomes 127.5
                // and rounds to 128.
                const glm::vec4 c = glm::clamp(painter(p), glm::vec4(0.0f), glm::vec4(1.0f));
                std::uint8_t* out = pixels + (static_cast<std::size_t>(y) * width + x) * 4;
                for (int i = 0; i < 4; ++i) {
                    out[i] = static_cast<std::uint8_t>(std::lround(c[i] * 255.0f));
                }
            }
        }
    });
    // Queued once the painter is set, and before the move below empties `texture`. The queue holds
    // only a weak pointer, so the sprite keeps the picture alive.
    PictureQueue::Add(texture);
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = std::move(texture);
    return sprite;
}

float Cover(float distance, float pixel) {
    return glm::clamp(0.5f - distance / pixel, 0.0f, 1.0f);
}

float Disc(glm::vec2 p, glm::vec2 c, float r) {
    return glm::length(p - c) - r;
}

// `width` is half the band: r 0.5 and width 0.1 cover 0.4 to 0.6.
float Ring(glm::vec2 p, glm::vec2 c, float r, float width) {
    return std::abs(glm::length(p - c) - r) - width;
}

float Box(glm::vec2 p, glm::vec2 c, glm::vec2 half, float round) {
    // Shrunk by `round` here and grown back below, so rounding leaves the outer size at `half`.
    const glm::vec2 q = glm::abs(p - c) - half + glm::vec2(round);
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - round;
}

float Segment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float width) {
    const glm::vec2 ab = b - a;
    // Clamping t gives the line round ends; a and b must differ, as their squared distance
    // divides.
    const float t = glm::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::length(p - a - ab * t) - width;
}

float Triangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    const auto edge = [&](glm::vec2 e0, glm::vec2 e1) {
        const glm::vec2 d = e1 - e0;
        const glm::vec2 n = glm::normalize(glm::vec2(d.y, -d.x));
        return glm::dot(p - e0, n);
    };
    // Wound either way: inside is where every edge agrees.
    const float d1 = edge(a, b);
    const float d2 = edge(b, c);
    const float d3 = edge(c, a);
    return std::min(std::max({d1, d2, d3}), std::max({-d1, -d2, -d3}));
}

float Star(glm::vec2 p, glm::vec2 c, float r, float inner) {
    // Folded into one tenth of the star by its mirror lines, then the
    // distance to one edge of a point.
    const glm::vec2 k1{0.809017f, -0.587785f};
    const glm::vec2 k2{-k1.x, k1.y};
    glm::vec2 q = p - c;
    q.x = std::abs(q.x);
    q -= 2.0f * std::max(glm::dot(k1, q), 0.0f) * k1;
    q -= 2.0f * std::max(glm::dot(k2, q), 0.0f) * k2;
    q.x = std::abs(q.x);
    q.y -= r;
    const glm::vec2 ba = inner * glm::vec2(-k1.y, k1.x) - glm::vec2(0.0f, 1.0f);
    const float h = glm::clamp(glm::dot(q, ba) / glm::dot(ba, ba), 0.0f, r);
    const float side = q.y * ba.x - q.x * ba.y;
    return glm::length(q - ba * h) * (side < 0.0f ? -1.0f : 1.0f);
}

glm::vec2 Turn(glm::vec2 p, glm::vec2 c, float degrees) {
    const float a = glm::radians(degrees);
    const glm::vec2 d = p - c;
    return c +
           glm::vec2(d.x * std::cos(a) - d.y * std::sin(a), d.x * std::sin(a) + d.y * std::cos(a));
}

glm::vec4 Ink(float distance, float pixel, glm::vec4 color) {
    return {color.r, color.g, color.b, color.a * Cover(distance, pixel)};
}

glm::vec4 Over(glm::vec4 top, glm::vec4 bottom) {
    const float a = top.a + bottom.a * (1.0f - top.a);
    // Nothing visible in either: stops the division by `a` below, which turns the weighted sum
    // back into a plain colour.
    if (a <= 0.0f) {
        return glm::vec4(0.0f);
    }
    const glm::vec3 rgb =
        (glm::vec3(top) * top.a + glm::vec3(bottom) * bottom.a * (1.0f - top.a)) / a;
    return glm::vec4(rgb, a);
}

}  // namespace gemfall::PictureShapes
