#include "platform/ads/AdCreative.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>

namespace gemfall {

namespace {

constexpr int kGemSize = 256;

struct Rgb {
    float r;
    float g;
    float b;
};

// A cut gem seen from the front, lit from the upper left, on a soft glow:
// a crown of three facets above a pavilion of four that meet at the tip.
void PaintGem(std::uint8_t* pixels) {
    constexpr float kGirdle = 0.42f;
    constexpr float kTable = 0.22f;
    constexpr float kTip = 0.88f;
    constexpr float kHalfTable = 0.20f;
    constexpr float kHalfGirdle = 0.38f;
    constexpr std::array<Rgb, 7> kFacets{{
        {0.55f, 0.95f, 1.00f},  // crown left
        {0.80f, 1.00f, 1.00f},  // table
        {0.30f, 0.80f, 0.98f},  // crown right
        {0.20f, 0.65f, 0.95f},  // pavilion outer left
        {0.40f, 0.88f, 1.00f},  // pavilion inner left
        {0.12f, 0.50f, 0.88f},  // pavilion inner right
        {0.06f, 0.34f, 0.72f},  // pavilion outer right
    }};
    for (int row = 0; row < kGemSize; ++row) {
        for (int column = 0; column < kGemSize; ++column) {
            const float x = (static_cast<float>(column) + 0.5f) / kGemSize - 0.5f;
            const float y = (static_cast<float>(row) + 0.5f) / kGemSize;
            std::uint8_t* p = pixels + (static_cast<std::size_t>(row) * kGemSize + column) * 4;
            // The glow: a faint halo that fades to nothing at the edge.
            const float distance = std::hypot(x, y - 0.52f) / 0.5f;
            const float glow = std::clamp(1.0f - distance, 0.0f, 1.0f);
            Rgb colour{0.45f, 0.85f, 1.0f};
            float alpha = glow * glow * 0.45f;
            int facet = -1;
            if (y >= kTable && y <= kGirdle) {
                const float t = (y - kTable) / (kGirdle - kTable);
                const float half = kHalfTable + (kHalfGirdle - kHalfTable) * t;
                if (std::abs(x) <= half) {
                    const float inner = kHalfTable * 0.55f + (kHalfTable - kHalfTable * 0.55f) * t;
                    facet = x < -inner ? 0 : (x > inner ? 2 : 1);
                }
            } else if (y > kGirdle && y <= kTip) {
                const float t = (y - kGirdle) / (kTip - kGirdle);
                const float half = kHalfGirdle * (1.0f - t);
                if (std::abs(x) <= half) {
                    const float inner = half * 0.45f;
                    facet = x < -inner ? 3 : (x < 0.0f ? 4 : (x < inner ? 5 : 6));
                }
            }
            if (facet >= 0) {
                colour = kFacets[static_cast<std::size_t>(facet)];
                // A glint near the upper left of the table.
                const float glint = std::hypot(x + 0.08f, y - 0.28f);
                const float shine = std::clamp(1.0f - glint / 0.06f, 0.0f, 1.0f);
                colour = {colour.r + (1.0f - colour.r) * shine, colour.g + (1.0f - colour.g) * shine,
                          colour.b + (1.0f - colour.b) * shine};
                alpha = 1.0f;
            }
            p[0] = static_cast<std::uint8_t>(colour.r * 255.0f);
            p[1] = static_cast<std::uint8_t>(colour.g * 255.0f);
            p[2] = static_cast<std::uint8_t>(colour.b * 255.0f);
            p[3] = static_cast<std::uint8_t>(alpha * 255.0f);
        }
    }
}

AdCreative MakeDefault() {
    AdCreative creative;
    creative.title = "Gleamstone Grove";
    creative.tagline = "Match glowing gems through 500 hand-made levels. Free to play!";
    creative.callToAction = "Install now";
    creative.skipCaption = "Skip ad";
    creative.rewardEarnedCaption = "Reward earned!";
    creative.url = "https://example.com/";
    auto texture = std::make_shared<Texture>(kGemSize, kGemSize);
    texture->PaintLater(PaintGem);
    creative.picture.texture = std::move(texture);
    return creative;
}

}  // namespace

const AdCreative& AdCreative::Default() {
    static const AdCreative creative = MakeDefault();
    return creative;
}

}  // namespace gemfall
