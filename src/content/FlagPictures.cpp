/*
 * Paints small flag sprites in code and keeps them. ForCountry checks the code, looks up its
 * FlagRule in Rules and, on the first request, has PaintFlag run the rule over the picture; later
 * requests get the stored sprite. A rule maps one point to one opaque colour and knows nothing of
 * the rounded outline, which PaintFlag cuts afterwards. Rules use p, -1..1 on both axes, for
 * bands, and q, with x stretched by 1.5, for shapes that must not look squashed. Well-formed codes
 * without a rule get Neutral.
 */
#include "content/FlagPictures.h"

#include <array>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <map>
#include <memory>
#include <string>

#include "content/PictureShapes.h"
#include "platform/render/Sprite.h"

namespace gemfall {

namespace {

using namespace PictureShapes;

// 3:2, as most flags are; p runs over -1..1 on both axes of the picture.
constexpr int kFlagWidth = 60;
constexpr int kFlagHeight = 40;
// Side of one pixel in q units, 2 / 40 = 0.05. It holds for x as well, since q.x runs over 3 units
// across 60 pixels.
constexpr float kFlagPixel = 2.0f / kFlagHeight;

constexpr glm::vec4 FlagRgb(int r, int g, int b) {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
            static_cast<float>(b) / 255.0f, 1.0f};
}

constexpr glm::vec4 kWhite = FlagRgb(255, 255, 255);
constexpr glm::vec4 kFlagRed = FlagRgb(206, 17, 38);
constexpr glm::vec4 kFlagBlue = FlagRgb(0, 56, 147);
constexpr glm::vec4 kYellow = FlagRgb(255, 206, 0);
constexpr glm::vec4 kFlagGreen = FlagRgb(0, 146, 70);
constexpr glm::vec4 kBlack = FlagRgb(20, 20, 20);

// The picture as a flag: x and y of the point in -1..1, the flag's colour
// there (opaque).
using FlagRule = glm::vec4 (*)(glm::vec2);

// Bands from the top (horizontal) or the left (vertical), equal in size.
template <std::size_t N>
glm::vec4 Bands(glm::vec2 p, const std::array<glm::vec4, N>& colors, bool vertical) {
    // y points up, so it is flipped to count bands from the top. The clamp keeps t = 1 inside the
    // array: with three bands, 0.9999 * 3 gives index 2, while the middle, t = 0.5, gives 1.
    const float t = vertical ? (p.x + 1.0f) * 0.5f : (1.0f - p.y) * 0.5f;
    const auto band = static_cast<std::size_t>(glm::clamp(t, 0.0f, 0.9999f) * N);
    return colors[band];
}

// A cross of `width` through (cx, 0), in `color`, over `ground`.
glm::vec4 NordicCross(glm::vec2 p, float cx, float width, glm::vec4 color, glm::vec4 ground) {
    // width is half the bar's thickness. The level bar takes 1.5 times as much because p.x covers
    // 60 pixels and p.y just 40: 0.12 in x and 0.18 in y are both 3.6 pixels, so the bars look
    // equally thick.
    return std::abs(p.x - cx) < width || std::abs(p.y) < width * 1.5f ? color : ground;
}

glm::vec4 Germany(glm::vec2 p) {
    return Bands<3>(p, {kBlack, kFlagRed, kYellow}, false);
}
glm::vec4 Russia(glm::vec2 p) {
    return Bands<3>(p, {kWhite, kFlagBlue, kFlagRed}, false);
}
glm::vec4 Netherlands(glm::vec2 p) {
    return Bands<3>(p, {FlagRgb(174, 28, 40), kWhite, kFlagBlue}, false);
}
glm::vec4 Austria(glm::vec2 p) {
    return Bands<3>(p, {kFlagRed, kWhite, kFlagRed}, false);
}
glm::vec4 Hungary(glm::vec2 p) {
    return Bands<3>(p, {kFlagRed, kWhite, kFlagGreen}, false);
}
glm::vec4 France(glm::vec2 p) {
    return Bands<3>(p, {kFlagBlue, kWhite, kFlagRed}, true);
}
glm::vec4 Italy(glm::vec2 p) {
    return Bands<3>(p, {kFlagGreen, kWhite, kFlagRed}, true);
}
glm::vec4 Belgium(glm::vec2 p) {
    return Bands<3>(p, {kBlack, kYellow, kFlagRed}, true);
}
glm::vec4 Ireland(glm::vec2 p) {
    return Bands<3>(p, {kFlagGreen, kWhite, FlagRgb(255, 130, 0)}, true);
}
glm::vec4 Indonesia(glm::vec2 p) {
    return Bands<2>(p, {kFlagRed, kWhite}, false);
}
glm::vec4 Poland(glm::vec2 p) {
    return Bands<2>(p, {kWhite, kFlagRed}, false);
}
glm::vec4 Ukraine(glm::vec2 p) {
    return Bands<2>(p, {FlagRgb(0, 87, 183), kYellow}, false);
}
glm::vec4 Thailand(glm::vec2 p) {
    // The middle colour is given twice, so six equal bands read as five in the ratio 1:1:2:1:1.
    return Bands<6>(
        p, {kFlagRed, kWhite, FlagRgb(45, 42, 74), FlagRgb(45, 42, 74), kWhite, kFlagRed}, false);
}
glm::vec4 Spain(glm::vec2 p) {
    return Bands<4>(p, {kFlagRed, kYellow, kYellow, kFlagRed}, false);
}
glm::vec4 Sweden(glm::vec2 p) {
    return NordicCross(p, -0.25f, 0.12f, kYellow, FlagRgb(0, 106, 167));
}
glm::vec4 Finland(glm::vec2 p) {
    return NordicCross(p, -0.25f, 0.12f, kFlagBlue, kWhite);
}
glm::vec4 Denmark(glm::vec2 p) {
    return NordicCross(p, -0.25f, 0.1f, kWhite, kFlagRed);
}
glm::vec4 Norway(glm::vec2 p) {
    // The wide white cross is the ground for the narrow blue one, which leaves a white border of
    // 0.08 on each side.
    const glm::vec4 outer = NordicCross(p, -0.25f, 0.16f, kWhite, kFlagRed);
    return NordicCross(p, -0.25f, 0.08f, kFlagBlue, outer);
}
glm::vec4 Switzerland(glm::vec2 p) {
    const glm::vec2 q{p.x * 1.5f, p.y};
    const bool cross = (std::abs(q.x) < 0.16f && std::abs(q.y) < 0.6f) ||
                       (std::abs(q.y) < 0.16f && std::abs(q.x) < 0.6f);
    return cross ? kWhite : kFlagRed;
}
glm::vec4 Japan(glm::vec2 p) {
    const glm::vec2 q{p.x * 1.5f, p.y};
    return Over(Ink(Disc(q, {0.0f, 0.0f}, 0.6f), kFlagPixel, FlagRgb(188, 0, 45)), kWhite);
}
glm::vec4 Korea(glm::vec2 p) {
    const glm::vec2 q{p.x * 1.5f, p.y};
    glm::vec4 c = kWhite;
    // The circle: red above, blue below, each reaching round into the other
    // half on its own side.
    if (glm::length(q) < 0.5f) {
        c = q.y > 0.0f ? FlagRgb(205, 46, 58) : FlagRgb(0, 71, 160);
        if (Disc(q, {-0.25f, 0.0f}, 0.25f) < 0.0f) {
            c = FlagRgb(205, 46, 58);
        }
        if (Disc(q, {0.25f, 0.0f}, 0.25f) < 0.0f) {
            c = FlagRgb(0, 71, 160);
        }
    }
    // The four trigrams at the corners, as black bars along the diagonals.
    for (const glm::vec2 corner : {glm::vec2(-1.0f, 0.72f), glm::vec2(1.0f, 0.72f),
                                   glm::vec2(-1.0f, -0.72f), glm::vec2(1.0f, -0.72f)}) {
        const glm::vec2 at = corner * glm::vec2(0.72f, 0.9f);
        const glm::vec2 local =
            Turn(q - at, {0.0f, 0.0f}, corner.x * corner.y > 0.0f ? 34.0f : -34.0f);
        // Shifted by 0.2, local.y runs over 0 to 0.4, which keeps fmod's input positive. Each step
        // of 0.14 is 0.09 of bar and 0.05 of gap, so three bars fit.
        if (std::abs(local.x) < 0.2f && std::abs(local.y) < 0.2f &&
            std::fmod(local.y + 0.2f, 0.14f) < 0.09f) {
            c = kBlack;
        }
    }
    return c;
}
glm::vec4 UnitedStates(glm::vec2 p) {
    const float t = (1.0f - p.y) * 0.5f;
    // The left 40 per cent of the width, (-0.2 + 1) / 2 = 0.4, and the top seven of thirteen
    // stripes.
    const bool canton = p.x < -0.2f && t < 7.0f / 13.0f;
    if (canton) {
        // fract repeats one cell over the canton, and a dot in the middle of a cell stands for a
        // star. About 4.8 columns and 8.6 rows fit: a hint of the star field, not a count.
        const glm::vec2 cell = glm::fract(glm::vec2((p.x + 1.0f) * 6.0f, t * 16.0f));
        return glm::length(cell - glm::vec2(0.5f)) < 0.22f ? kWhite : FlagRgb(60, 59, 110);
    }
    return static_cast<int>(t * 13.0f) % 2 == 0 ? FlagRgb(178, 34, 52) : kWhite;
}
glm::vec4 UnitedKingdom(glm::vec2 p) {
    const glm::vec2 q{p.x * 1.5f, p.y};
    // Measures how near the point is to the closer diagonal. 0.667 undoes the stretch by 1.5, so
    // the lines run through the picture's corners. Later tests paint over earlier ones, which puts
    // the upright cross on top of the diagonal one and red within white.
    const float diagonal = std::min(std::abs(q.x * 0.667f - q.y), std::abs(q.x * 0.667f + q.y));
    glm::vec4 c = FlagRgb(1, 33, 105);
    if (diagonal < 0.2f) {
        c = kWhite;
    }
    if (diagonal < 0.07f) {
        c = FlagRgb(200, 16, 46);
    }
    if (std::abs(q.x) < 0.3f || std::abs(q.y) < 0.3f) {
        c = kWhite;
    }
    if (std::abs(q.x) < 0.17f || std::abs(q.y) < 0.17f) {
        c = FlagRgb(200, 16, 46);
    }
    return c;
}
glm::vec4 China(glm::vec2 p) {
    const glm::vec2 q{p.x * 1.5f, p.y};
    glm::vec4 c = FlagRgb(222, 41, 16);
    c = Over(Ink(Star(q, {-0.95f, 0.45f}, 0.3f, 0.38f), kFlagPixel, kYellow), c);
    for (const glm::vec2 at : {glm::vec2(-0.45f, 0.8f), glm::vec2(-0.3f, 0.6f),
                               glm::vec2(-0.3f, 0.32f), glm::vec2(-0.45f, 0.14f)}) {
        c = Over(Ink(Star(q, at, 0.1f, 0.38f), kFlagPixel, kYellow), c);
    }
    return c;
}
glm::vec4 Vietnam(glm::vec2 p) {
    const glm::vec2 q{p.x * 1.5f, p.y};
    return Over(Ink(Star(q, {0.0f, -0.05f}, 0.55f, 0.38f), kFlagPixel, kYellow),
                FlagRgb(218, 37, 29));
}
glm::vec4 Turkey(glm::vec2 p) {
    const glm::vec2 q{p.x * 1.5f, p.y};
    // max with a negated distance cuts the second disc out of the first. (-0.7, 0) lies in the
    // first disc alone and is kept; (0, 0) lies in both and is cut.
    const float crescent = std::max(Disc(q, {-0.3f, 0.0f}, 0.5f), -Disc(q, {-0.18f, 0.0f}, 0.4f));
    glm::vec4 c = Over(Ink(crescent, kFlagPixel, kWhite), FlagRgb(227, 10, 23));
    return Over(
        Ink(Star(Turn(q, {0.35f, 0.0f}, -18.0f), {0.35f, 0.0f}, 0.22f, 0.4f), kFlagPixel, kWhite),
        c);
}
glm::vec4 India(glm::vec2 p) {
    const glm::vec2 q{p.x * 1.5f, p.y};
    const glm::vec4 c = Bands<3>(p, {FlagRgb(255, 153, 51), kWhite, FlagRgb(19, 136, 8)}, false);
    return Over(Ink(Ring(q, {0.0f, 0.0f}, 0.24f, 0.05f), kFlagPixel, FlagRgb(0, 0, 128)), c);
}
glm::vec4 Mexico(glm::vec2 p) {
    const glm::vec2 q{p.x * 1.5f, p.y};
    const glm::vec4 c = Bands<3>(p, {FlagRgb(0, 104, 71), kWhite, FlagRgb(206, 17, 38)}, true);
    return Over(Ink(Disc(q, {0.0f, 0.0f}, 0.22f), kFlagPixel, FlagRgb(140, 90, 40)), c);
}
// Every other code: a plain pale flag with a globe, so a row never misses
// its flag.
glm::vec4 Neutral(glm::vec2 p) {
    const glm::vec2 q{p.x * 1.5f, p.y};
    glm::vec4 c = FlagRgb(196, 204, 218);
    c = Over(Ink(Ring(q, {0.0f, 0.0f}, 0.5f, 0.06f), kFlagPixel, FlagRgb(110, 120, 140)), c);
    c = Over(
        Ink(Segment(q, {-0.5f, 0.0f}, {0.5f, 0.0f}, 0.03f), kFlagPixel, FlagRgb(110, 120, 140)), c);
    // Doubling x halves the ring's width, which gives an ellipse 0.25 by 0.5, the globe's
    // meridian.
    c = Over(Ink(Ring(q * glm::vec2(2.0f, 1.0f), {0.0f, 0.0f}, 0.5f, 0.06f), kFlagPixel,
                 FlagRgb(110, 120, 140)),
             c);
    return c;
}

// Built on the first call. std::less<> lets find take a string_view without making a string. A new
// flag needs a rule above and an entry here.
const std::map<std::string, FlagRule, std::less<>>& Rules() {
    static const std::map<std::string, FlagRule, std::less<>> rules = {
        {"AT", Austria}, {"BE", Belgium},       {"CH", Switzerland},  {"CN", China},
        {"DE", Germany}, {"DK", Denmark},       {"ES", Spain},        {"FI", Finland},
        {"FR", France},  {"GB", UnitedKingdom}, {"HU", Hungary},      {"ID", Indonesia},
        {"IE", Ireland}, {"IN", India},         {"IT", Italy},        {"JP", Japan},
        {"KR", Korea},   {"MX", Mexico},        {"NL", Netherlands},  {"NO", Norway},
        {"PL", Poland},  {"RU", Russia},        {"SE", Sweden},       {"TH", Thailand},
        {"TR", Turkey},  {"UA", Ukraine},       {"US", UnitedStates}, {"VN", Vietnam},
    };
    return rules;
}

// Exactly two capital letters from A to Z: DE passes, de and DEU do not.
bool WellFormed(std::string_view code) {
    return code.size() == 2 && code[0] >= 'A' && code[0] <= 'Z' && code[1] >= 'A' && code[1] <= 'Z';
}

// The flag's rectangle with softened corners, clear around it.
std::shared_ptr<Sprite> PaintFlag(FlagRule rule) {
    return Paint(kFlagWidth, kFlagHeight, [rule](glm::vec2 p) {
        const glm::vec2 q{p.x * 1.5f, p.y};
        const float edge = Box(q, {0.0f, 0.0f}, {1.44f, 0.94f}, 0.08f);
        glm::vec4 color = rule(p);
        // Only alpha changes, so edge pixels keep the flag's colour and fade instead of darkening.
        color.a *= Cover(edge, kFlagPixel);
        return color;
    });
}

}  // namespace

bool FlagPictures::HasOwnFlag(std::string_view code) {
    return Rules().find(code) != Rules().end();
}

// Null for a malformed code, otherwise a sprite. The static map below owns it until the program
// ends, so callers must not delete it.
const Sprite* FlagPictures::ForCountry(std::string_view code) {
    if (!WellFormed(code)) {
        return nullptr;
    }
    static std::map<std::string, std::shared_ptr<Sprite>, std::less<>> painted;
    const auto rule = Rules().find(code);
    // Codes without a rule share one key, so Neutral is painted once for all of them.
    const std::string key = rule != Rules().end() ? std::string(code) : std::string();
    auto [it, added] = painted.try_emplace(key);
    if (added) {
        it->second = PaintFlag(rule != Rules().end() ? rule->second : Neutral);
    }
    return it->second.get();
}

}  // namespace gemfall
