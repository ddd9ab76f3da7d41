/*
 * Fills the running engine with a repeatable load for the render benchmarks. BuildRenderScene is
 * the entry point: it creates the objects directly and goes through MakeFigure for the jointed
 * figures and MakeMaterial for colours. Placement comes from loop indices, with no random numbers,
 * so two runs start from the same layout. Meshes and materials are shared between objects of a
 * kind, and once built the scene moves through Orbit and the particle systems as frames run. The
 * benchmarks create their Engine before calling in here.
 */
#pragma once

#include <cmath>
#include <glm/gtc/constants.hpp>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"

namespace gemfall::bench {

// Flies in a circle around the arena's middle, as a thrown thing would cross
// the screen.
class Orbit final : public Component {
public:
    // Angles are in radians and speed in radians per second; phase is the starting angle, which
    // spreads out projectiles that would otherwise set off from the same bearing.
    Orbit(float radius, float speed, float phase) : radius_(radius), speed_(speed), angle_(phase) {}
    // The copy takes the current angle along with radius and speed, so a clone carries on from
    // where the source is.
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Orbit>(*this); }

protected:
    void Update() override {
        // Scaling by the frame's delta time makes the path depend on elapsed time, not on the
        // number of frames.
        angle_ += speed_ * Time::deltaTime();
        // Angle 0 lies on the +z axis. The height swings three times a lap between 0.7 and 1.3, so
        // the object's height changes as well as its place on the circle.
        transform().SetPosition({radius_ * std::sin(angle_), 1.0f + 0.3f * std::sin(angle_ * 3.0f),
                                 radius_ * std::cos(angle_)});
    }

private:
    float radius_;
    float speed_;
    float angle_;
};

struct RenderSceneCounts {
    // Laid out in rows of ten, so the default fills five rows.
    int figures = 50;
    int projectiles = 100;
    int boxes = 40;
    // Particles alive at once, spread over a few systems.
    int particles = 200;
};

// Only the colour is set; other properties keep Material's defaults. The pointer is to a non-const
// Material, so a caller can adjust it further, as BuildRenderScene does for the glow, and a change
// reaches every renderer sharing it.
inline std::shared_ptr<Material> MakeMaterial(glm::vec4 color) {
    auto material = std::make_shared<Material>();
    material->color = color;
    return material;
}

// A low-poly figure of several parts (about 500 triangles): torso, belt,
// head, hat, upper and lower arms and legs.
inline GameObject& MakeFigure(const std::shared_ptr<Material>& body,
                              const std::shared_ptr<Material>& skin, glm::vec3 position) {
    // Built on the first call and kept until the program ends, so later figures, and scenes built
    // for a later Engine, reuse the same meshes. The box, floor and gem meshes are built anew by
    // each BuildRenderScene.
    static const auto torso = MeshBuilder::TaperedBox({0.5f, 0.3f}, {0.7f, 0.35f}, 0.7f);
    static const auto belt = MeshBuilder::Cylinder(0.3f, 0.12f, 12);
    static const auto head = MeshBuilder::Sphere(0.22f, 12, 8);
    static const auto hat = MeshBuilder::Cone(0.25f, 0.3f, 12);
    static const auto upperLimb = MeshBuilder::Limb(0.35f, 0.09f, 0.075f, 8);
    static const auto lowerLimb = MeshBuilder::Limb(0.35f, 0.075f, 0.06f, 8);

    GameObject& root = GameObject::Create("Figure");
    root.transform().SetPosition(position);
    // Creates one rendered child. The offset is local to the parent, and a null parent means the
    // figure's root.
    const auto part = [&](const char* name, const std::shared_ptr<const Mesh>& mesh,
                          const std::shared_ptr<Material>& material, glm::vec3 at,
                          Transform* parent) -> GameObject& {
        GameObject& object = GameObject::Create(name, parent ? parent : &root.transform());
        object.transform().SetLocalPosition(at);
        object.AddComponent<MeshRenderer>(mesh, material);
        return object;
    };
    GameObject& chest = part("Torso", torso, body, {0.0f, 1.05f, 0.0f}, nullptr);
    chest.GetComponent<MeshRenderer>()->castShadow = true;
    chest.GetComponent<MeshRenderer>()->shadowRadius = 0.45f;
    part("Belt", belt, skin, {0.0f, 0.68f, 0.0f}, nullptr);
    part("Head", head, skin, {0.0f, 1.65f, 0.0f}, nullptr);
    part("Hat", hat, body, {0.0f, 1.93f, 0.0f}, nullptr);
    // Mirrors the limbs across x = 0: the arms sit at -0.42 and 0.42. Lower limbs hang from the
    // upper ones, so their offset adds up: a forearm starts at 1.35 - 0.35 = 1.0. Each pass adds
    // four parts, giving 4 + 2 * 4 = 12 mesh renderers per figure.
    for (const float side : {-1.0f, 1.0f}) {
        GameObject& arm = part("UpperArm", upperLimb, body, {side * 0.42f, 1.35f, 0.0f}, nullptr);
        part("LowerArm", lowerLimb, skin, {0.0f, -0.35f, 0.0f}, &arm.transform());
        GameObject& leg = part("UpperLeg", upperLimb, body, {side * 0.15f, 0.68f, 0.0f}, nullptr);
        part("LowerLeg", lowerLimb, body, {0.0f, -0.35f, 0.0f}, &leg.transform());
    }
    // The root has no mesh of its own; moving or turning it carries all the parts.
    return root;
}

// The arena of a busy moment of a match: a floor, boxes round it, figures,
// projectiles in flight and a few effects.
inline void BuildRenderScene(const RenderSceneCounts& counts = {}) {
    GameObject& cameraObject = GameObject::Create("Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.transform().SetPosition({0.0f, 14.0f, -15.0f});
    cameraObject.transform().SetEulerAngles({45.0f, 0.0f, 0.0f});
    cameraObject.AddComponent<Camera>().fieldOfView = 50.0f;

    GameObject& sun = GameObject::Create("Sun");
    sun.transform().SetEulerAngles({50.0f, 30.0f, 0.0f});
    sun.AddComponent<Light>();

    GameObject& floor = GameObject::Create("Floor");
    floor.AddComponent<MeshRenderer>(MeshBuilder::Plane({24.0f, 24.0f}),
                                     MakeMaterial({0.45f, 0.62f, 0.38f, 1.0f}));

    const auto box = MeshBuilder::Box();
    const auto wall = MakeMaterial({0.62f, 0.55f, 0.48f, 1.0f});
    for (int i = 0; i < counts.boxes; ++i) {
        // Fraction of a full circle. Box 10 of 40 gives 0.25: it stands at x = 10.5, z = 0 with a
        // yaw of 90 degrees. The position needs radians and the yaw degrees, hence the two
        // conversions. With no boxes the loop is skipped, so the division by the count is never
        // reached.
        const float turn = static_cast<float>(i) / static_cast<float>(counts.boxes);
        const float angle = turn * glm::two_pi<float>();
        GameObject& object = GameObject::Create("Box");
        object.transform().SetPosition({10.5f * std::sin(angle), 0.5f, 10.5f * std::cos(angle)});
        object.transform().SetEulerAngles({0.0f, turn * 360.0f, 0.0f});
        object.AddComponent<MeshRenderer>(box, wall);
    }

    const std::shared_ptr<Material> teams[] = {
        MakeMaterial({0.85f, 0.25f, 0.2f, 1.0f}), MakeMaterial({0.2f, 0.4f, 0.85f, 1.0f}),
        MakeMaterial({0.9f, 0.75f, 0.2f, 1.0f}), MakeMaterial({0.55f, 0.3f, 0.75f, 1.0f})};
    const auto skin = MakeMaterial({0.95f, 0.8f, 0.65f, 1.0f});
    for (int i = 0; i < counts.figures; ++i) {
        // Figure 27 lands in column 7, row 2, at x = -8.1 + 12.6 = 4.5 and z = 0, in team 27 % 4 =
        // 3. Ten columns span -8.1 to 8.1; counts above 50 add rows further along +z.
        const int column = i % 10;
        const int row = i / 10;
        GameObject& figure = MakeFigure(teams[i % 4], skin,
                                        {-8.1f + 1.8f * static_cast<float>(column), 0.0f,
                                         -6.0f + 3.0f * static_cast<float>(row)});
        // Gives neighbours different headings: figure 10 gets 370 % 360 = 10 degrees.
        figure.transform().SetEulerAngles({0.0f, static_cast<float>(i * 37 % 360), 0.0f});
    }

    const auto stone = MeshBuilder::Gem(0.15f, 0.3f);
    auto glow = MakeMaterial({0.3f, 0.9f, 1.0f, 1.0f});
    glow->emissive = {0.2f, 0.4f, 0.5f};
    for (int i = 0; i < counts.projectiles; ++i) {
        GameObject& projectile = GameObject::Create("Projectile");
        projectile.AddComponent<MeshRenderer>(stone, glow);
        // Every projectile has its own circle: by default radii run from 2.0 to 8.93 and speeds
        // from 1.0 to 1.99. No position is set here because Orbit's Update places the object.
        projectile.AddComponent<Orbit>(2.0f + 0.07f * static_cast<float>(i),
                                       1.0f + 0.01f * static_cast<float>(i),
                                       static_cast<float>(i) * 0.7f);
    }

    const int systems = 4;
    for (int i = 0; i < systems; ++i) {
        GameObject& effect = GameObject::Create("Effect");
        effect.transform().SetPosition({-6.0f + 4.0f * static_cast<float>(i), 0.2f, 3.0f});
        effect.transform().SetEulerAngles({-90.0f, 0.0f, 0.0f});
        ParticleSystem& particles = effect.AddComponent<ParticleSystem>();
        // Equal bounds fix the lifetime at one second, so the number alive in a system settles
        // near its hourly-free rate per second.
        particles.startLifetime = {1.0f, 1.0f};
        // Integer division: 200 / 4 gives 50 a second in each system, about 200 alive in total. A
        // remainder is dropped, so 203 also gives 50, and a count below 4 gives a rate of zero.
        particles.rateOverTime = static_cast<float>(counts.particles / systems);
        particles.startSpeed = {1.5f, 3.0f};
        particles.startSize = {0.25f, 0.4f};
        particles.gravityModifier = 0.3f;
        particles.colorOverLifetime = {{1.0f, 0.8f, 0.3f, 1.0f}, {1.0f, 0.2f, 0.1f, 0.0f}};
        // Systems 1 and 3 are additive and 0 and 2 are not, so the scene contains both kinds.
        particles.additive = i % 2 == 1;
    }
}

}  // namespace gemfall::bench
