/*
 * Paints chests, cards and gold packs from shapes computed point by point, and keeps the finished
 * sprites for later requests. ForGoods looks a name up in its map and, on a miss, asks PaintGoods,
 * which picks a painter and hands it to Paint. A painter starts from a clear colour and lays
 * shapes over it from back to front, so the order of its steps decides what covers what. Shapes
 * are signed distances, negative inside: adding to one shrinks it, max intersects two and min
 * joins them.
 */
#include "content/GoodsPictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>
#include <map>
#include <memory>
#include <string>

#include "content/PictureShapes.h"

namespace gemfall {

namespace {

using namespace PictureShapes;

constexpr int kSize = 160;
// The width of a pixel in picture units: two units over 160 pixels give 0.0125. It must follow
// kSize, or the edges Ink draws would no longer match the pixels.
constexpr float kPixel = 2.0f / kSize;
constexpr glm::vec4 kOutline{0.1f, 0.07f, 0.08f, 1.0f};

// How a chest looks: its body, the lid's lighter wood, the metal of its
// bands and lock, and a glow behind the grandest.
struct ChestLook {
    glm::vec3 body;
    glm::vec3 metal;
    float glow;
};

// A shape filled with a colour lit from the top, outlined in dark.
glm::vec4 Solid(float shape, glm::vec3 color, float light, glm::vec4 under) {
    // Lowering the distance by 0.035 grows the shape by that much all round, so the dark copy is
    // left as a rim once the colour lies over it.
    glm::vec4 c = Over(Ink(shape - 0.035f, kPixel, kOutline), under);
    // Light 0 darkens the colour to 0.78 of itself and light 1 raises it to 1.10, so a channel
    // that is already near 1 can pass 1 here.
    return Over(Ink(shape, kPixel, glm::vec4(color * (0.78f + 0.32f * light), 1.0f)), c);
}

glm::vec4 ChestPicture(const ChestLook& look, glm::vec2 p) {
    const float light = glm::clamp(0.5f + 0.5f * p.y, 0.0f, 1.0f);
    glm::vec4 c{0.0f};
    if (look.glow > 0.0f) {
        const float r = glm::length(p - glm::vec2(0.0f, 0.05f));
        // The glow is strongest at its centre and gone at a distance of 0.98. With a glow of 0.55
        // the alpha is 0.55 in the middle and 0.275 at 0.49.
        c = glm::vec4(1.0f, 0.85f, 0.45f, look.glow * glm::clamp(1.0f - r / 0.98f, 0.0f, 1.0f));
    }
    // The body, with the planks' seams.
    const float body = Box(p, {0.0f, -0.34f}, {0.78f, 0.4f}, 0.06f);
    c = Solid(body, look.body, light, c);
    for (const float y : {-0.22f, -0.48f}) {
        // The intersection with the body shrunk by 0.02 stops the seams just short of its edge, so
        // they do not run into the outline.
        const float seam = std::max(Box(p, {0.0f, y}, {0.78f, 0.012f}, 0.0f), body + 0.02f);
        c = Over(Ink(seam, kPixel, {0.0f, 0.0f, 0.0f, 0.35f}), c);
    }
    // The lid: a half round, lighter.
    const glm::vec2 lidQ = (p - glm::vec2(0.0f, 0.06f)) / glm::vec2(0.8f, 0.5f);
    // The ellipse is measured in stretched coordinates, so the result is scaled by 0.5, its
    // smaller half axis, to bring it near to picture units. The second term cuts away what lies
    // below 0.06, where the body ends.
    const float lid = std::max((glm::length(lidQ) - 1.0f) * 0.5f, 0.06f - p.y);
    c = Solid(lid, glm::mix(look.body, glm::vec3(1.0f), 0.18f), light, c);
    // Bands over lid and body, the rim between them, and the lock.
    for (const float x : {-0.5f, 0.5f}) {
        // The strips are longer than the chest and are cut to the union of body and lid, so their
        // ends follow the lid's curve.
        const float band = std::max(Box(p, {x, -0.1f}, {0.085f, 0.7f}, 0.0f), std::min(body, lid));
        c = Solid(band, look.metal, light, c);
    }
    // Drawn after the bands so that it covers them where lid and body meet.
    c = Solid(Box(p, {0.0f, 0.06f}, {0.82f, 0.06f}, 0.03f), look.metal, light, c);
    const float plate = Box(p, {0.0f, -0.04f}, {0.17f, 0.2f}, 0.05f);
    c = Solid(plate, look.metal * 1.1f, light, c);
    const float hole =
        std::min(Disc(p, {0.0f, 0.0f}, 0.05f), Box(p, {0.0f, -0.09f}, {0.02f, 0.06f}, 0.01f));
    c = Over(Ink(hole, kPixel, kOutline), c);
    // A gleam on the lid.
    const float gleam = std::max(lid + 0.12f, std::abs(p.x + 0.28f) - 0.08f);
    return Over(Ink(gleam, kPixel, {1.0f, 1.0f, 1.0f, 0.22f}), c);
}

glm::vec4 CardPicture(glm::vec2 p) {
    glm::vec4 c{0.0f};
    const glm::vec3 back{0.42f, 0.3f, 0.85f};
    const glm::vec3 trim{1.0f, 0.8f, 0.3f};
    for (const float degrees : {-14.0f, 8.0f}) {
        // The two cards are turned about a point below their middle, which fans them out.
        // Everything after this uses q, so shading, trim and star turn with the card.
        const glm::vec2 q = Turn(p, {0.0f, -0.2f}, degrees);
        const float light = glm::clamp(0.5f + 0.5f * q.y, 0.0f, 1.0f);
        const float card = Box(q, {0.0f, 0.0f}, {0.5f, 0.74f}, 0.1f);
        c = Solid(card, trim, light, c);
        c = Over(Ink(card + 0.08f, kPixel, glm::vec4(back * (0.8f + 0.35f * light), 1.0f)), c);
        const float star = Star(q, {0.0f, -0.02f}, 0.3f, 0.45f);
        c = Over(Ink(star, kPixel, glm::vec4(trim, 1.0f)), c);
    }
    return c;
}

// One coin seen from the side, standing in a stack.
float StackCoin(glm::vec2 p, glm::vec2 at) {
    return Box(p, at, {0.27f, 0.06f}, 0.05f);
}

glm::vec4 CoinsOver(glm::vec2 p, glm::vec2 at, int count, glm::vec4 under) {
    const glm::vec3 gold{1.0f, 0.78f, 0.22f};
    glm::vec4 c = under;
    for (int i = 0; i < count; ++i) {
        // Coins are 0.12 thick and 0.125 apart, so the outline of an upper coin covers the narrow
        // gap and the top edge of the one below. A count of 0 leaves the picture as it was.
        const glm::vec2 centre = at + glm::vec2(0.0f, 0.125f * static_cast<float>(i));
        const float coin = StackCoin(p, centre);
        c = Solid(coin, gold, glm::clamp(0.5f + (p.y - centre.y) * 6.0f, 0.0f, 1.0f), c);
    }
    return c;
}

glm::vec4 GoldPicture(int size, glm::vec2 p) {
    glm::vec4 c{0.0f};
    const glm::vec3 gold{1.0f, 0.78f, 0.22f};
    if (size >= 3) {
        // A heap behind the stacks, higher for each larger pack, with more
        // glints on it.
        const float more = static_cast<float>(size - 3);
        // The heap's top rises from 0.0 for size 3 to 0.48 for size 6, while its flat base stays
        // at -0.62.
        const glm::vec2 q =
            (p - glm::vec2(0.0f, -0.62f)) / glm::vec2(0.9f + 0.03f * more, 0.62f + 0.16f * more);
        const float heap = std::max((glm::length(q) - 1.0f) * 0.6f, -0.62f - p.y);
        c = Solid(heap, gold * 0.92f, glm::clamp(0.5f + p.y, 0.0f, 1.0f), c);
        constexpr std::array<glm::vec2, 6> kGlints{{{-0.35f, -0.2f},
                                                    {0.25f, -0.05f},
                                                    {0.0f, -0.3f},
                                                    {-0.15f, 0.12f},
                                                    {0.4f, 0.2f},
                                                    {-0.05f, 0.42f}}};
        // A pack of size n shows the first n glints. The later ones lie higher, on parts that
        // smaller heaps do not reach, so the order of the array matters.
        for (int i = 0; i < std::min(size, 6); ++i) {
            c = Over(Ink(Star(p, kGlints[static_cast<std::size_t>(i)], 0.08f, 0.4f), kPixel,
                         {1.0f, 1.0f, 0.9f, 0.85f}),
                     c);
        }
    }
    struct Stack {
        glm::vec2 at;
        int count;
    };
    // The empty third stack gives both arrays the same type, which the choice in the loop below
    // needs. Sizes 2 to 6 share the large stacks and differ in the heap and its glints.
    const std::array<Stack, 3> small{{{{-0.3f, -0.6f}, 4}, {{0.3f, -0.6f}, 3}, {{0.0f, 0.0f}, 0}}};
    const std::array<Stack, 3> large{
        {{{-0.52f, -0.6f}, 5}, {{0.52f, -0.6f}, 6}, {{0.0f, -0.6f}, 9}}};
    for (const Stack& stack : size == 1 ? small : large) {
        c = CoinsOver(p, stack.at, stack.count, c);
    }
    // A coin lying in front.
    const glm::vec2 q = (p - glm::vec2(size == 1 ? 0.0f : -0.1f, -0.72f)) / glm::vec2(1.0f, 0.5f);
    const float lying = (glm::length(q) - 0.28f) * 0.5f;
    return Solid(lying, gold * 1.05f, 0.9f, c);
}

std::shared_ptr<Sprite> PaintGoods(std::string_view name) {
    if (name == "Chest_Wood") {
        return Paint(kSize, [](glm::vec2 p) {
            return ChestPicture({{0.62f, 0.38f, 0.2f}, {0.55f, 0.56f, 0.62f}, 0.0f}, p);
        });
    }
    if (name == "Chest_Silver") {
        return Paint(kSize, [](glm::vec2 p) {
            return ChestPicture({{0.3f, 0.45f, 0.72f}, {0.86f, 0.89f, 0.95f}, 0.0f}, p);
        });
    }
    if (name == "Chest_Gold") {
        return Paint(kSize, [](glm::vec2 p) {
            return ChestPicture({{0.7f, 0.2f, 0.18f}, {1.0f, 0.8f, 0.28f}, 0.25f}, p);
        });
    }
    if (name == "Chest_Epic") {
        return Paint(kSize, [](glm::vec2 p) {
            return ChestPicture({{0.45f, 0.2f, 0.7f}, {1.0f, 0.82f, 0.3f}, 0.55f}, p);
        });
    }
    if (name == "Goods_Card") {
        return Paint(kSize, CardPicture);
    }
    // "Goods_Gold_01" to "Goods_Gold_06": ever larger packs.
    constexpr std::string_view kGold = "Goods_Gold_0";
    // The length check rejects longer names that merely begin alike, and the range check keeps the
    // size within 1 to 6. "Goods_Gold_04" gives size 4.
    if (name.size() == kGold.size() + 1 && name.starts_with(kGold) && name.back() >= '1' &&
        name.back() <= '6') {
        const int size = name.back() - '0';
        return Paint(kSize, [size](glm::vec2 p) { return GoldPicture(size, p); });
    }
    return nullptr;
}

}  // namespace

const Sprite* GoodsPictures::ForGoods(std::string_view name) {
    static std::map<std::string, std::shared_ptr<Sprite>, std::less<>> made;
    if (const auto found = made.find(name); found != made.end()) {
        return found->second.get();
    }
    std::shared_ptr<Sprite> sprite = PaintGoods(name);
    // Taken before the pointer is moved into the map, which leaves sprite empty. Entries are never
    // removed, so the returned sprite outlives the call; unknown names are not stored and go
    // through PaintGoods again.
    const Sprite* shown = sprite.get();
    if (sprite) {
        made.emplace(std::string(name), std::move(sprite));
    }
    return shown;
}

}  // namespace gemfall
