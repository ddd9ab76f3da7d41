#include "content/LobbyPictures.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <glm/common.hpp>
#include <glm/vec3.hpp>
#include <map>
#include <memory>

#include "content/PictureShapes.h"

namespace gemfall {

namespace {

using namespace PictureShapes;

constexpr int kIconSize = 64;
constexpr float kPixel = 2.0f / kIconSize;

glm::vec4 CrossSign(glm::vec2 p) {
    return Ink(std::min(Segment(p, {-0.6f, -0.6f}, {0.6f, 0.6f}, 0.16f),
                        Segment(p, {-0.6f, 0.6f}, {0.6f, -0.6f}, 0.16f)),
               kPixel);
}

glm::vec4 LockSign(glm::vec2 p) {
    const float body = Box(p, {0.0f, -0.3f}, {0.62f, 0.5f}, 0.14f);
    const float shackle = std::max(Ring(p, {0.0f, 0.22f}, 0.38f, 0.11f), -(p.y - 0.18f));
    const float keyhole =
        std::min(Disc(p, {0.0f, -0.22f}, 0.13f), Box(p, {0.0f, -0.42f}, {0.05f, 0.16f}, 0.02f));
    return Ink(std::max(std::min(body, shackle), -keyhole), kPixel);
}

glm::vec4 CheckSign(glm::vec2 p) {
    return Ink(std::min(Segment(p, {-0.62f, 0.02f}, {-0.18f, -0.45f}, 0.15f),
                        Segment(p, {-0.18f, -0.45f}, {0.65f, 0.5f}, 0.15f)),
               kPixel);
}

glm::vec4 ArrowDownSign(glm::vec2 p) {
    const float head = Triangle(p, {-0.7f, 0.0f}, {0.7f, 0.0f}, {0.0f, -0.8f});
    const float shaft = Box(p, {0.0f, 0.4f}, {0.24f, 0.45f}, 0.06f);
    return Ink(std::min(head, shaft), kPixel);
}

// The look of a stage's land: sky, far hills and near ground.
struct StageLook {
    glm::vec3 skyTop;
    glm::vec3 skyLow;
    glm::vec3 hills;
    glm::vec3 ground;
};

constexpr std::array kStageLooks{
    StageLook{{0.35f, 0.62f, 0.95f}, {0.75f, 0.88f, 1.0f}, {0.4f, 0.62f, 0.45f}, {0.62f, 0.78f, 0.4f}},
    StageLook{{0.3f, 0.6f, 0.9f}, {0.7f, 0.9f, 0.95f}, {0.25f, 0.55f, 0.3f}, {0.4f, 0.75f, 0.3f}},
    StageLook{{0.45f, 0.55f, 0.7f}, {0.8f, 0.8f, 0.8f}, {0.5f, 0.48f, 0.45f}, {0.68f, 0.64f, 0.58f}},
    StageLook{{0.95f, 0.6f, 0.3f}, {1.0f, 0.85f, 0.55f}, {0.75f, 0.55f, 0.3f}, {0.92f, 0.78f, 0.5f}},
    StageLook{{0.55f, 0.75f, 0.95f}, {0.88f, 0.95f, 1.0f}, {0.7f, 0.82f, 0.92f}, {0.9f, 0.96f, 1.0f}},
    StageLook{{0.3f, 0.08f, 0.05f}, {0.8f, 0.3f, 0.1f}, {0.25f, 0.12f, 0.1f}, {0.95f, 0.4f, 0.1f}},
    StageLook{{0.2f, 0.35f, 0.8f}, {0.65f, 0.8f, 1.0f}, {0.95f, 0.97f, 1.0f}, {0.6f, 0.62f, 0.7f}},
    StageLook{{0.12f, 0.1f, 0.25f}, {0.35f, 0.3f, 0.5f}, {0.12f, 0.25f, 0.18f}, {0.2f, 0.35f, 0.22f}},
    StageLook{{0.2f, 0.22f, 0.3f}, {0.5f, 0.52f, 0.6f}, {0.35f, 0.37f, 0.45f}, {0.55f, 0.57f, 0.62f}},
    StageLook{{0.25f, 0.05f, 0.12f}, {0.6f, 0.2f, 0.25f}, {0.3f, 0.1f, 0.12f}, {0.45f, 0.15f, 0.12f}},
};

std::shared_ptr<Sprite> PaintStage(int number) {
    const StageLook& look =
        kStageLooks[static_cast<std::size_t>(std::max(number - 1, 0)) % kStageLooks.size()];
    const float phase = static_cast<float>(number) * 1.7f;
    return Paint(144, 104, [&](glm::vec2 p) {
        const float sky = (p.y + 1.0f) * 0.5f;
        glm::vec3 color = glm::mix(look.skyLow, look.skyTop, sky);
        // A sun low in the sky.
        const float sun = Cover(Disc(p, {0.5f, 0.45f}, 0.16f), 0.04f);
        color = glm::mix(color, glm::vec3(1.0f, 0.97f, 0.85f), sun * 0.85f);
        const float hill = -0.05f + 0.18f * std::sin(p.x * 2.3f + phase) +
                           0.08f * std::sin(p.x * 5.1f + phase * 2.0f);
        color = glm::mix(color, look.hills, Cover(p.y - hill, 0.03f));
        const float land = -0.42f + 0.06f * std::sin(p.x * 3.0f - phase);
        color = glm::mix(color, look.ground * (0.85f + 0.15f * p.y), Cover(p.y - land, 0.03f));
        return glm::vec4(color, 1.0f);
    });
}

}  // namespace

const Sprite& LobbyPictures::Get(Kind kind) {
    static std::map<Kind, std::shared_ptr<Sprite>> made;
    auto& sprite = made[kind];
    if (!sprite) {
        switch (kind) {
            case Kind::Cross:
                sprite = Paint(kIconSize, CrossSign);
                break;
            case Kind::Lock:
                sprite = Paint(kIconSize, LockSign);
                break;
            case Kind::Check:
                sprite = Paint(kIconSize, CheckSign);
                break;
            case Kind::ArrowDown:
                sprite = Paint(kIconSize, ArrowDownSign);
                break;
        }
    }
    return *sprite;
}

Sprite LobbyPictures::ForStage(const std::string& path) {
    static std::map<int, std::shared_ptr<Sprite>> made;
    int number = 0;
    const std::size_t at = path.rfind('_');
    if (at != std::string::npos) {
        std::from_chars(path.data() + at + 1, path.data() + path.size(), number);
    }
    auto& sprite = made[number];
    if (!sprite) {
        sprite = PaintStage(number);
    }
    return *sprite;
}

}  // namespace gemfall
