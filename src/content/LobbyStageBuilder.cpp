#include "content/LobbyStageBuilder.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <vector>

#include "content/PictureShapes.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/LayerMask.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Sprite.h"
#include "ui/UIConfig.h"
#include "ui/lobby/UILobbyCamera.h"
#include "ui/lobby/UITurntable.h"

namespace gemfall {

namespace {

// How tall the fighter stands on the podium, against its match size.
constexpr float kCharacterSize = 1.5f;
// Where the camera stands, and how far in front of it the fighter is.
constexpr glm::vec3 kCameraPosition{0.0f, 2.5f, -10.4f};
constexpr float kCameraPitch = 8.0f;
constexpr float kFocusDistance = 10.4f;

std::shared_ptr<Material> Lit(glm::vec3 color) {
    auto look = std::make_shared<Material>();
    look->color = glm::vec4(color, 1.0f);
    return look;
}

std::shared_ptr<Material> Glow(glm::vec3 color) {
    auto look = std::make_shared<Material>();
    look->color = glm::vec4(color, 1.0f);
    look->unlit = true;
    return look;
}

GameObject& StagePart(Transform& parent, const char* name, std::shared_ptr<const Mesh> mesh,
                      std::shared_ptr<Material> look, glm::vec3 position,
                      glm::vec3 angles = glm::vec3(0.0f)) {
    GameObject& part = GameObject::Create(name, &parent);
    part.transform().SetLocalPosition(position);
    part.transform().SetLocalEulerAngles(angles);
    // The stand's parts stay where they are built: kept in a picture where
    // that pays (the drifting gems say otherwise).
    part.AddComponent<MeshRenderer>(std::move(mesh), std::move(look)).isStatic = true;
    return part;
}

// The sky behind the stand: deep blue at the top to violet at the floor,
// light falling from above onto the podium, and a few soft motes.
std::shared_ptr<Sprite> PaintBackdrop() {
    using namespace PictureShapes;
    return Paint(256, [](glm::vec2 p) {
        const float height = (p.y + 1.0f) * 0.5f;
        glm::vec3 color =
            glm::mix(glm::vec3(0.3f, 0.17f, 0.45f), glm::vec3(0.06f, 0.08f, 0.22f), height);
        // A wide glow behind the fighter.
        const float glow =
            std::exp(-glm::dot(p - glm::vec2(0.0f, -0.2f), p - glm::vec2(0.0f, -0.2f)) * 2.2f);
        color += glm::vec3(0.28f, 0.2f, 0.5f) * glow;
        // Beams fanning down from above the middle.
        const float angle = std::atan2(p.x, 1.4f - p.y);
        const float beams = std::pow(std::max(0.0f, std::cos(angle * 9.0f)), 6.0f);
        color +=
            glm::vec3(0.1f, 0.12f, 0.22f) * beams * glm::clamp(height * 1.3f - 0.1f, 0.0f, 1.0f);
        const glm::vec2 motes[] = {{-0.7f, 0.55f},   {0.62f, 0.7f},  {-0.35f, 0.82f}, {0.8f, 0.15f},
                                   {-0.85f, -0.05f}, {0.35f, 0.45f}, {0.05f, 0.9f}};
        for (const glm::vec2 mote : motes) {
            const float d = glm::length(p - mote);
            color += glm::vec3(0.35f, 0.4f, 0.7f) * glm::clamp(1.0f - d / 0.06f, 0.0f, 1.0f) * 0.6f;
        }
        return glm::vec4(glm::min(color, glm::vec3(1.0f)), 1.0f);
    });
}

// A quad standing up across x-y, facing the camera (-z), with the picture
// the right way up.
std::shared_ptr<const Mesh> FacingQuad(glm::vec2 size) {
    const float w = size.x * 0.5f;
    const float h = size.y * 0.5f;
    const glm::vec3 normal{0.0f, 0.0f, -1.0f};
    std::vector<MeshVertex> vertices{
        {{-w, -h, 0.0f}, normal, glm::vec4(1.0f), {0.0f, 1.0f}},
        {{-w, h, 0.0f}, normal, glm::vec4(1.0f), {0.0f, 0.0f}},
        {{w, h, 0.0f}, normal, glm::vec4(1.0f), {1.0f, 0.0f}},
        {{w, -h, 0.0f}, normal, glm::vec4(1.0f), {1.0f, 1.0f}},
    };
    return std::make_shared<const Mesh>(std::move(vertices),
                                        std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3});
}

void BuildPodium(Transform& stage) {
    StagePart(stage, "Floor", MeshBuilder::Disc(16.0f, 48), Lit({0.17f, 0.16f, 0.32f}),
              {0.0f, -0.62f, 0.0f});
    StagePart(stage, "PodiumBase", MeshBuilder::Frustum(2.55f, 2.4f, 0.32f, 40),
              Lit({0.27f, 0.28f, 0.5f}), {0.0f, -0.46f, 0.0f});
    StagePart(stage, "PodiumBaseTrim", MeshBuilder::Ring(2.28f, 2.42f, 48),
              Glow({1.0f, 0.72f, 0.28f}), {0.0f, -0.295f, 0.0f});
    StagePart(stage, "Podium", MeshBuilder::Frustum(2.0f, 1.9f, 0.3f, 40),
              Lit({0.36f, 0.38f, 0.62f}), {0.0f, -0.15f, 0.0f});
    StagePart(stage, "PodiumTop", MeshBuilder::Disc(1.9f, 40), Lit({0.46f, 0.5f, 0.78f}),
              {0.0f, 0.002f, 0.0f});
    StagePart(stage, "PodiumRing", MeshBuilder::Ring(1.5f, 1.64f, 48), Glow({0.45f, 0.9f, 1.0f}),
              {0.0f, 0.006f, 0.0f});
    // Lamps around the podium's side.
    const auto lamp = MeshBuilder::Sphere(0.055f, 8, 5);
    const auto lampLook = Glow({0.55f, 0.95f, 1.0f});
    constexpr int kLamps = 16;
    for (int i = 0; i < kLamps; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / kLamps;
        StagePart(stage, "Lamp", lamp, lampLook,
                  {std::sin(a) * 1.99f, -0.15f, std::cos(a) * 1.99f});
    }
}

void BuildScenery(Transform& stage) {
    // A great ring standing behind the fighter, and a thinner one inside it.
    StagePart(stage, "Halo", MeshBuilder::Ring(2.45f, 2.65f, 64), Glow({0.62f, 0.42f, 1.0f}),
              {0.0f, 1.9f, 3.4f}, {-90.0f, 0.0f, 0.0f});
    StagePart(stage, "HaloInner", MeshBuilder::Ring(2.12f, 2.2f, 64), Glow({0.95f, 0.6f, 1.0f}),
              {0.0f, 1.9f, 3.3f}, {-90.0f, 0.0f, 0.0f});
    // Pillars either side, rising out of view.
    const auto pillar = MeshBuilder::Cylinder(0.34f, 4.6f, 10);
    const auto cap = MeshBuilder::Cylinder(0.5f, 0.22f, 10);
    const auto pillarLook = Lit({0.32f, 0.3f, 0.55f});
    const glm::vec3 pillars[] = {
        {-4.6f, 0.0f, 3.0f}, {4.6f, 0.0f, 3.0f}, {-7.4f, 0.0f, 6.5f}, {7.4f, 0.0f, 6.5f}};
    for (const glm::vec3& at : pillars) {
        StagePart(stage, "Pillar", pillar, pillarLook, at + glm::vec3(0.0f, 1.68f, 0.0f));
        StagePart(stage, "PillarCap", cap, pillarLook, at + glm::vec3(0.0f, -0.5f, 0.0f));
    }
    // Gems drifting in the air around the stand.
    struct Place {
        glm::vec3 at;
        glm::vec3 glow;
    };
    const Place drifting[] = {{{-2.7f, 2.4f, 2.2f}, {0.45f, 0.95f, 1.0f}},
                              {{2.9f, 2.8f, 2.6f}, {1.0f, 0.55f, 0.85f}},
                              {{-2.2f, 0.9f, 2.6f}, {1.0f, 0.8f, 0.3f}},
                              {{2.4f, 1.2f, 2.8f}, {0.6f, 1.0f, 0.6f}}};
    const auto small = MeshBuilder::Gem(0.2f, 0.46f);
    for (const Place& place : drifting) {
        GameObject& drift =
            StagePart(stage, "FloatingGem", small, Glow(place.glow), place.at, {0.0f, 0.0f, 12.0f});
        drift.GetComponent<MeshRenderer>()->isStatic = false;
        auto& turn = drift.AddComponent<UITurntable>();
        turn.degreesPerSecond = 30.0f + 10.0f * place.at.y;
        turn.floatHeight = 0.18f;
        turn.floatPeriod = 3.0f + 0.4f * place.at.x;
    }
    auto sky = std::make_shared<Material>();
    sky->unlit = true;
    sky->texture = PaintBackdrop()->texture;
    StagePart(stage, "Backdrop", FacingQuad({64.0f, 40.0f}), std::move(sky), {0.0f, 4.0f, 18.0f});
}

}  // namespace

LobbyStageBuilder::Stand LobbyStageBuilder::Build(Transform& parent) {
    GameObject& stage = GameObject::Create("LobbyStage", &parent);
    BuildPodium(stage.transform());
    BuildScenery(stage.transform());

    GameObject& characterPos = GameObject::Create("Character3DPos", &stage.transform());
    // The model's scale of the interface times this node's is the lobby
    // size, uniform on every axis.
    const glm::vec3 modelScale = UIConfig::IsInstance() ? UIConfig::instance()->uiCharacterScale
                                                        : glm::vec3(300.0f, 300.0f, 1.0f);
    characterPos.transform().SetLocalScale(kCharacterSize / modelScale);
    characterPos.AddComponent<UITurntable>().degreesPerSecond = 18.0f;

    GameObject& eye = GameObject::Create("LobbyCamera", &stage.transform());
    eye.transform().SetLocalPosition(kCameraPosition);
    eye.transform().SetLocalEulerAngles({kCameraPitch, 0.0f, 0.0f});
    auto& camera = eye.AddComponent<Camera>();
    const int layer = LayerMask::NameToLayer("UI");
    camera.cullingMask = LayerMask::Bit(layer);
    // Drawn after the match's camera, over its picture.
    camera.depth = 1.0f;
    camera.clearColor = {0.07f, 0.07f, 0.18f, 1.0f};
    camera.farClipPlane = 60.0f;
    auto& fit = eye.AddComponent<UILobbyCamera>();
    fit.fieldOfView = 30.0f;
    fit.keepWidth = 5.2f;
    fit.focusDistance = kFocusDistance;
    camera.fieldOfView = fit.fieldOfView;

    UIConfig::MoveToUILayer(stage);
    return {stage, characterPos, camera};
}

}  // namespace gemfall
