/*
 * Turns an image's rectangle into coloured, textured triangles in screen pixels. Populate settles
 * the colour, texture and scale, opens the batch with Begin and hands over to one builder for the
 * image's type. The builders take their texture coordinates from UvAt, except the sliced one,
 * which cuts the sprite along its borders. An image without a texture samples the white texel,
 * whose place Populate has to store in whiteUv_ before any builder runs.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/common.hpp>

#include "platform/core/Engine.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIGeometry.h"

namespace gemfall {
namespace {

constexpr float kPi = 3.14159265358979f;
// Width of the antialiased rim of rounded rectangles, in pixels.
constexpr float kRim = 1.0f;

}  // namespace

glm::vec2 Image::UvAt(glm::vec2 point, glm::vec2 min, glm::vec2 max) const {
    if (!sprite.texture) {
        return whiteUv_;
    }
    // The lower bound keeps the division below finite for a rectangle without width or height.
    const glm::vec2 size = glm::max(max - min, glm::vec2(1e-6f));
    const glm::vec2 t = (point - min) / size;
    // v0 is the picture's top row; the rectangle's y goes up.
    return {sprite.uv.x + (sprite.uv.z - sprite.uv.x) * t.x,
            sprite.uv.w + (sprite.uv.y - sprite.uv.w) * t.y};
}

void Image::Populate(UIGeometry& geometry, const RectTransform& rect) {
    const UIRect screen = rect.screenRect();
    // Tests the image's own alpha, before the tint is multiplied in.
    if (screen.size.x <= 0.0f || screen.size.y <= 0.0f || color.a <= 0.0f) {
        return;
    }
    const glm::vec4 c = drawColor();
    const glm::vec2 min = screen.min;
    const glm::vec2 max = screen.max();
    const Texture* texture = sprite.texture.get();
    if (texture == nullptr) {
        texture = Engine::Current().ui().whiteTexture(whiteUv_);
    }
    geometry.Begin(texture, material);
    const glm::vec2 scale = glm::abs(rect.screenScale());
    switch (type) {
        case Type::Simple: {
            // The smaller scale keeps the corners circular when the axes are scaled differently.
            // Under half a pixel a rounding would not show, so a single quad does.
            const float radius = cornerRadius * std::min(scale.x, scale.y);
            if (radius >= 0.5f) {
                AddRounded(geometry, min, max, radius, c);
            } else {
                geometry.AddQuad(min, max, UvAt(min, min, max), UvAt(max, min, max), c);
            }
            break;
        }
        case Type::Sliced:
            AddSliced(geometry, min, max, scale, c);
            break;
        case Type::Filled:
            AddFilled(geometry, min, max, c);
            break;
    }
}

void Image::AddRounded(UIGeometry& geometry, glm::vec2 min, glm::vec2 max, float radius,
                       glm::vec4 color) {
    const glm::vec2 size = max - min;
    // Keeps the corner circles from overlapping: a 40x20 box asked for radius 30 gets 10 and
    // becomes a pill. The rectangle between the centres then has no height, and its triangles
    // cover nothing.
    radius = std::min(radius, 0.5f * std::min(size.x, size.y));
    // About one segment for 3 pixels of radius: radius 10 gives 4. The upper limit of 12 is tied
    // to the 13 directions that `quarter` holds, so the two must change together.
    const int segments = std::clamp(static_cast<int>(std::ceil(radius / 3.0f)), 2, 12);
    // Counter-clockwise from the bottom right, in step with the quarter turns below; another order
    // would point the arcs into the box.
    const std::array<glm::vec2, 4> centres = {
        glm::vec2{max.x - radius, min.y + radius}, glm::vec2{max.x - radius, max.y - radius},
        glm::vec2{min.x + radius, max.y - radius}, glm::vec2{min.x + radius, min.y + radius}};
    // Keeps the colour and drops only the alpha, so the rim fades out without darkening.
    glm::vec4 clear = color;
    clear.a = 0.0f;
    // The inside is the rectangle between the corner centres, a band along
    // each side and a small fan in each corner; then a strip from the inner
    // edge out to a transparent rim smooths the outline. No triangle reaches
    // across the box: a software rasteriser pays for every block a thin
    // triangle touches, so a fan from the middle would cost about twice the
    // box's own pixels.
    const std::uint32_t hub = geometry.AddVertex(centres[0], UvAt(centres[0], min, max), color);
    for (int corner = 1; corner < 4; ++corner) {
        const glm::vec2 at = centres[static_cast<std::size_t>(corner)];
        geometry.AddVertex(at, UvAt(at, min, max), color);
    }
    // The index arithmetic from here on counts on vertices being numbered in the order they are
    // added: four centres, then inner and outer points in turn.
    const std::uint32_t first = hub + 4;
    const int ringCount = 4 * (segments + 1);
    // One corner's directions, turned a quarter for each next corner.
    std::array<glm::vec2, 13> quarter{};
    for (int s = 0; s <= segments; ++s) {
        const float angle = 0.5f * kPi * static_cast<float>(s) / static_cast<float>(segments);
        // Runs from straight down to straight right, the arc of the bottom right corner.
        quarter[static_cast<std::size_t>(s)] = {std::sin(angle), -std::cos(angle)};
    }
    for (int corner = 0; corner < 4; ++corner) {
        for (int s = 0; s <= segments; ++s) {
            glm::vec2 dir = quarter[static_cast<std::size_t>(s)];
            for (int turn = 0; turn < corner; ++turn) {
                dir = {-dir.y, dir.x};
            }
            // The rim straddles the true outline, half a pixel to each side, so the box does not
            // look larger or smaller than its rectangle.
            const glm::vec2 inner = centres[corner] + dir * std::max(radius - 0.5f * kRim, 0.0f);
            const glm::vec2 outer = centres[corner] + dir * (radius + 0.5f * kRim);
            geometry.AddVertex(inner, UvAt(inner, min, max), color);
            geometry.AddVertex(outer, UvAt(outer, min, max), clear);
        }
    }
    const auto innerAt = [&](int corner, int s) {
        // With 4 segments a corner has 5 pairs of points, so corner 1, step 2 is pair 7 and its
        // inner point is first + 14.
        return first + static_cast<std::uint32_t>(2 * (corner * (segments + 1) + s));
    };
    geometry.AddTriangle(hub, hub + 1, hub + 2);
    geometry.AddTriangle(hub, hub + 2, hub + 3);
    for (int corner = 0; corner < 4; ++corner) {
        const int next = (corner + 1) % 4;
        const std::uint32_t centre = hub + static_cast<std::uint32_t>(corner);
        const std::uint32_t nextCentre = hub + static_cast<std::uint32_t>(next);
        // These two triangles are the band between this corner and the next, from the line joining
        // their centres out to the inner edge.
        geometry.AddTriangle(centre, innerAt(corner, segments), innerAt(next, 0));
        geometry.AddTriangle(centre, innerAt(next, 0), nextCentre);
        for (int s = 0; s < segments; ++s) {
            geometry.AddTriangle(centre, innerAt(corner, s), innerAt(corner, s + 1));
        }
    }
    for (int i = 0; i < ringCount; ++i) {
        // The wrap joins the last pair to the first and closes the ring. Pairs on either side of a
        // corner change span the straight sides.
        const int j = (i + 1) % ringCount;
        const std::uint32_t innerA = first + static_cast<std::uint32_t>(2 * i);
        const std::uint32_t innerB = first + static_cast<std::uint32_t>(2 * j);
        geometry.AddTriangle(innerA, innerA + 1, innerB + 1);
        geometry.AddTriangle(innerA, innerB + 1, innerB);
    }
}

void Image::AddSliced(UIGeometry& geometry, glm::vec2 min, glm::vec2 max, glm::vec2 pixelScale,
                      glm::vec4 color) {
    const Texture* texture = sprite.texture.get();
    const glm::vec2 texSize = texture != nullptr ? glm::vec2(static_cast<float>(texture->width()),
                                                             static_cast<float>(texture->height()))
                                                 : glm::vec2(1.0f);
    // Borders in pixels, shrunk together when the rectangle is smaller than they are.
    glm::vec4 b{sprite.border.x * pixelScale.x, sprite.border.y * pixelScale.y,
                sprite.border.z * pixelScale.x, sprite.border.w * pixelScale.y};
    const glm::vec2 size = max - min;
    if (b.x + b.z > size.x && b.x + b.z > 0.0f) {
        // Borders of 20 and 20 pixels in a width of 30 give k = 0.75, so 15 each, and nothing is
        // left for the middle column. The texture coordinates are not shrunk: the whole border art
        // is squeezed in.
        const float k = size.x / (b.x + b.z);
        b.x *= k;
        b.z *= k;
    }
    if (b.y + b.w > size.y && b.y + b.w > 0.0f) {
        const float k = size.y / (b.y + b.w);
        b.y *= k;
        b.w *= k;
    }
    const std::array<float, 4> xs = {min.x, min.x + b.x, max.x - b.z, max.x};
    const std::array<float, 4> ys = {min.y, min.y + b.y, max.y - b.w, max.y};
    const glm::vec4& uv = sprite.uv;
    const std::array<float, 4> us = {uv.x, uv.x + sprite.border.x / texSize.x,
                                     uv.z - sprite.border.z / texSize.x, uv.z};
    // Starts at uv.w, the picture's bottom row, because ys starts at the bottom of the rectangle.
    const std::array<float, 4> vs = {uv.w, uv.w - sprite.border.y / texSize.y,
                                     uv.y + sprite.border.w / texSize.y, uv.y};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // Skips the cells of a missing border, and the middle when the borders take all the
            // room.
            if (xs[col + 1] - xs[col] <= 0.0f || ys[row + 1] - ys[row] <= 0.0f) {
                continue;
            }
            geometry.AddQuad({xs[col], ys[row]}, {xs[col + 1], ys[row + 1]}, {us[col], vs[row]},
                             {us[col + 1], vs[row + 1]}, color);
        }
    }
}

void Image::AddFilled(UIGeometry& geometry, glm::vec2 min, glm::vec2 max, glm::vec4 color) {
    const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    if (amount <= 0.0f) {
        return;
    }
    if (fillMethod == FillMethod::Radial360) {
        // A full pie is the whole rectangle, which needs no fan.
        if (amount >= 1.0f) {
            geometry.AddQuad(min, max, UvAt(min, min, max), UvAt(max, min, max), color);
        } else {
            AddRadial(geometry, min, max, color);
        }
        return;
    }
    glm::vec2 lo = min;
    glm::vec2 hi = max;
    const int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
    const float length = (max[axis] - min[axis]) * amount;
    // Origin 0 grows from the left or the bottom, any other value from the right or the top: 0.25
    // of a 200 pixel wide bar is its first or its last 50 pixels.
    if (fillOrigin == 0) {
        hi[axis] = min[axis] + length;
    } else {
        lo[axis] = max[axis] - length;
    }
    // The uv is measured against the full rectangle, so a partial fill cuts the picture off
    // instead of squeezing it.
    geometry.AddQuad(lo, hi, UvAt(lo, min, max), UvAt(hi, min, max), color);
}

void Image::AddRadial(UIGeometry& geometry, glm::vec2 min, glm::vec2 max, glm::vec4 color) {
    const glm::vec2 centre = (min + max) * 0.5f;
    const glm::vec2 half = (max - min) * 0.5f;
    // Where a ray from the centre leaves the rectangle: the nearer of the vertical and the
    // horizontal edge. A ray parallel to an edge pair gets a huge distance, so the other pair
    // decides.
    const auto boundary = [&](float angle) {
        const glm::vec2 dir{std::cos(angle), std::sin(angle)};
        const float tx = std::abs(dir.x) > 1e-6f ? half.x / std::abs(dir.x) : 1e30f;
        const float ty = std::abs(dir.y) > 1e-6f ? half.y / std::abs(dir.y) : 1e30f;
        return centre + dir * std::min(tx, ty);
    };
    static constexpr std::array<float, 4> kStarts = {-0.5f * kPi, 0.0f, 0.5f * kPi, kPi};
    const float start = kStarts[static_cast<std::size_t>(std::clamp(fillOrigin, 0, 3))];
    // Angles grow counter-clockwise because y goes up, so a clockwise fill counts them down.
    const float direction = fillClockwise ? -1.0f : 1.0f;
    const float sweep = 2.0f * kPi * std::clamp(fillAmount, 0.0f, 1.0f);
    const float cornerAngle = std::atan2(half.y, half.x);
    const std::array<float, 4> corners = {cornerAngle, kPi - cornerAngle, kPi + cornerAngle,
                                          2.0f * kPi - cornerAngle};
    // The pie's edge runs straight between the rectangle's corners, so the
    // corners inside the sweep are the only extra points it needs.
    std::array<float, 6> steps{};
    int count = 0;
    steps[count++] = 0.0f;
    std::array<float, 4> along{};
    for (std::size_t i = 0; i < 4; ++i) {
        float d = direction * (corners[i] - start);
        // fmod keeps the sign of its input, so a negative result is lifted by a full turn; d is
        // then how far the fill travels from its start to reach this corner.
        d = std::fmod(d, 2.0f * kPi);
        if (d < 0.0f) {
            d += 2.0f * kPi;
        }
        along[i] = d;
    }
    // The fan needs its points in sweep order. For a square filled clockwise from the top to 0.5,
    // the corners lie at 45, 135, 225 and 315 degrees; the first two are inside the sweep of 180,
    // which makes points at 0, 45, 135 and 180 and three triangles.
    std::sort(along.begin(), along.end());
    for (float d : along) {
        if (d > 0.0f && d < sweep) {
            steps[count++] = d;
        }
    }
    steps[count++] = sweep;
    const std::uint32_t hub = geometry.AddVertex(centre, UvAt(centre, min, max), color);
    for (int i = 0; i < count; ++i) {
        const glm::vec2 p = boundary(start + direction * steps[i]);
        geometry.AddVertex(p, UvAt(p, min, max), color);
    }
    for (int i = 0; i + 1 < count; ++i) {
        geometry.AddTriangle(hub, hub + 1 + static_cast<std::uint32_t>(i),
                             hub + 2 + static_cast<std::uint32_t>(i));
    }
}

}  // namespace gemfall
