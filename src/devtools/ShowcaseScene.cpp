/*
 * Sets up a walled arena with walking figures, circling weapons, gems, particle effects and music,
 * in the amounts the options ask for. BuildShowcaseScene calls one builder for each group; a
 * builder creates the objects and attaches the components that move them later, so nothing here
 * runs once the scene stands. Within a group, objects share meshes, materials and sounds where
 * they can. The overlay panel is added last, if wanted.
 */
#include "devtools/ShowcaseScene.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/trigonometric.hpp>
#include <memory>
#include <string>
#include <vector>

#include "content/FighterModels.h"
#include "devtools/ShowcaseBurster.h"
#include "devtools/ShowcaseOrbiter.h"
#include "devtools/ShowcaseWalker.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Music.h"
#include "platform/audio/Synth.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/LayerMask.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TrailRenderer.h"

namespace gemfall {

namespace {

// Distance from the middle to the inner face of each wall, so the open floor measures 28 by 28.
constexpr float kArenaHalf = 14.0f;
constexpr float kWallHeight = 1.6f;

std::shared_ptr<Material> MakeMaterial(glm::vec4 color, glm::vec3 emissive = glm::vec3(0.0f)) {
    auto material = std::make_shared<Material>();
    material->color = color;
    material->emissive = emissive;
    return material;
}

// The same size goes to the mesh and to the collider, so a block stops figures exactly where it is
// seen. Tag and layer are separate names and need not match.
GameObject& MakeBlock(const std::string& name, glm::vec3 center, glm::vec3 size,
                      const std::shared_ptr<Material>& material, const char* tag,
                      const char* layer) {
    GameObject& block = GameObject::Create(name);
    block.SetTag(tag);
    block.SetLayer(LayerMask::NameToLayer(layer));
    block.transform().SetPosition(center);
    block.AddComponent<MeshRenderer>(MeshBuilder::Box(size), material);
    block.AddComponent<BoxCollider>().size = size;
    return block;
}

void BuildArena() {
    const auto floor = MakeMaterial({0.78f, 0.68f, 0.5f, 1.0f});
    const auto wall = MakeMaterial({0.36f, 0.42f, 0.52f, 1.0f});
    const auto stone = MakeMaterial({0.62f, 0.6f, 0.56f, 1.0f});
    const auto cap = MakeMaterial({0.95f, 0.55f, 0.25f, 1.0f});

    // One unit thick and centred at -0.5, the floor has its top at height 0, on which the heights
    // below rely. Its side of 30 reaches to the outer faces of the walls.
    MakeBlock("Floor", {0.0f, -0.5f, 0.0f},
              {kArenaHalf * 2.0f + 2.0f, 1.0f, kArenaHalf * 2.0f + 2.0f}, floor, "Floor", "Floor");
    // All four walls run the full 30 units, so they overlap at the corners and leave no gap there.
    const float length = kArenaHalf * 2.0f + 2.0f;
    const float y = kWallHeight * 0.5f;
    MakeBlock("WallNorth", {0.0f, y, kArenaHalf + 0.5f}, {length, kWallHeight, 1.0f}, wall, "Wall",
              "Wall");
    MakeBlock("WallSouth", {0.0f, y, -kArenaHalf - 0.5f}, {length, kWallHeight, 1.0f}, wall, "Wall",
              "Wall");
    MakeBlock("WallEast", {kArenaHalf + 0.5f, y, 0.0f}, {1.0f, kWallHeight, length}, wall, "Wall",
              "Wall");
    MakeBlock("WallWest", {-kArenaHalf - 0.5f, y, 0.0f}, {1.0f, kWallHeight, length}, wall, "Wall",
              "Wall");

    // Pillars: round to the eye, boxes to the world (the figures slide off
    // their faces), with a bright cap.
    const auto pillarMesh = MeshBuilder::Cylinder(0.7f, 2.4f, 10);
    // Wider than the pillar, 0.85 against 0.7, so that it juts out all round.
    const auto capMesh = MeshBuilder::Cylinder(0.85f, 0.25f, 10);
    const glm::vec2 spots[] = {{-7.0f, -5.0f}, {7.0f, -5.0f}, {-7.0f, 5.0f},
                               {7.0f, 5.0f},   {0.0f, 8.5f},  {0.0f, -8.5f}};
    int index = 0;
    for (const glm::vec2 spot : spots) {
        GameObject& pillar = GameObject::Create("Pillar" + std::to_string(index++));
        pillar.SetTag("Obstacle");
        pillar.SetLayer(LayerMask::NameToLayer("Wall"));
        // The collider is 2.4 high around this point, so at 1.2 it stands on the floor.
        pillar.transform().SetPosition({spot.x, 1.2f, spot.y});
        auto& renderer = pillar.AddComponent<MeshRenderer>(pillarMesh, stone);
        renderer.castShadow = true;
        pillar.AddComponent<BoxCollider>().size = {1.3f, 2.4f, 1.3f};
        GameObject& top = GameObject::Create("Cap", &pillar.transform());
        // Relative to the pillar's centre, so the cap sits at a height of 1.2 + 1.3 = 2.5, about
        // the pillar's top. It has no collider of its own.
        top.transform().SetLocalPosition({0.0f, 1.3f, 0.0f});
        top.AddComponent<MeshRenderer>(capMesh, cap);
    }
}

// Every fighter and monster model in turn, walking about.
void BuildFigures(int count) {
    constexpr int kModels[] = {1, 2, 3, 4, 5, 6, 7, 8, 101, 102, 103};
    const int layer = LayerMask::NameToLayer("CharacterNormal");
    // Figures start on a loose grid, so none starts inside another or a pillar.
    const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    // The grid keeps 1.5 units clear of the walls. For 11 figures there are 4 columns, 25 / 4 =
    // 6.25 apart, and the first stands near x = -14 + 1.5 + 3.125 = -9.375. With a count of 0 the
    // loop does not run and the spacing goes unused.
    const float spacing = (kArenaHalf * 2.0f - 3.0f) / static_cast<float>(columns);
    FighterModels models;
    for (int i = 0; i < count; ++i) {
        GameObject& figure = GameObject::Create("Figure" + std::to_string(i));
        figure.SetTag("CharacterNormal");
        figure.SetLayer(layer);
        const float x = -kArenaHalf + 1.5f + spacing * (static_cast<float>(i % columns) + 0.5f);
        const float z = -kArenaHalf + 1.5f + spacing * (static_cast<float>(i / columns) + 0.5f);
        figure.transform().SetPosition({x + Random::Range(-0.3f, 0.3f), 0.05f, z});
        // After the eleventh figure the models start over: figure 11 is model 1 again.
        const int modelNo = kModels[static_cast<std::size_t>(i) % std::size(kModels)];
        // This model gets a wider and taller capsule and walks at 70% of the drawn speed, so
        // between 1.26 and 2.24 instead of 1.8 and 3.2.
        const bool big = modelNo == 102;
        models.Build(modelNo, &figure.transform());
        auto& controller = figure.AddComponent<CharacterController>();
        controller.radius = big ? 0.55f : 0.35f;
        controller.height = big ? 2.3f : 1.9f;
        // Lifting the centre by half the height puts the capsule's lower end at the figure's
        // origin, which starts just above the floor.
        controller.center = {0.0f, controller.height * 0.5f, 0.0f};
        auto& walker = figure.AddComponent<ShowcaseWalker>();
        walker.speed = Random::Range(1.8f, 3.2f) * (big ? 0.7f : 1.0f);
    }
}

void BuildWeapons(int count) {
    const auto mesh = MeshBuilder::Sphere(0.16f, 8, 6);
    const auto material = MakeMaterial({1.0f, 0.62f, 0.2f, 1.0f}, {0.6f, 0.3f, 0.05f});
    for (int i = 0; i < count; ++i) {
        GameObject& weapon = GameObject::Create("Weapon" + std::to_string(i));
        weapon.AddComponent<MeshRenderer>(mesh, material).castShadow = true;
        auto& orbit = weapon.AddComponent<ShowcaseOrbiter>();
        // The centre lies at most 4 from the middle on each axis and the radius is at most 8, so a
        // weapon gets no farther than 12 and stays inside the walls. It has no collider and passes
        // through pillars.
        orbit.center = {Random::Range(-4.0f, 4.0f), 1.1f, Random::Range(-4.0f, 4.0f)};
        orbit.radius = Random::Range(2.5f, 8.0f);
        // Every other weapon circles the opposite way.
        orbit.orbitSpeed = Random::Range(60.0f, 120.0f) * (i % 2 == 0 ? 1.0f : -1.0f);
        orbit.phase = Random::Range(0.0f, 360.0f);
        auto& trail = weapon.AddComponent<TrailRenderer>();
        trail.time = 0.45f;
        trail.startWidth = 0.28f;
        trail.startColor = {1.0f, 0.85f, 0.4f, 0.9f};
        // Zero alpha at the tail lets the trail fade out instead of ending in a hard edge.
        trail.endColor = {1.0f, 0.3f, 0.1f, 0.0f};
    }
}

void BuildGems(int count) {
    const auto mesh = MeshBuilder::Gem(0.28f, 0.6f);
    const std::shared_ptr<Material> materials[] = {
        MakeMaterial({0.3f, 0.9f, 1.0f, 1.0f}, {0.1f, 0.35f, 0.45f}),
        MakeMaterial({0.4f, 1.0f, 0.45f, 1.0f}, {0.1f, 0.4f, 0.12f}),
        MakeMaterial({0.85f, 0.4f, 1.0f, 1.0f}, {0.35f, 0.1f, 0.45f}),
    };
    for (int i = 0; i < count; ++i) {
        GameObject& gem = GameObject::Create("Gem" + std::to_string(i));
        gem.AddComponent<MeshRenderer>(mesh, materials[i % 3]).castShadow = true;
        auto& orbit = gem.AddComponent<ShowcaseOrbiter>();
        // The radius is left at 0, so the gem stays over this point and moves only in height,
        // between 0.45 and 0.75 with the bob set below.
        orbit.center = {Random::Range(-12.0f, 12.0f), 0.6f, Random::Range(-12.0f, 12.0f)};
        orbit.spinSpeed = 120.0f;
        orbit.bob = 0.15f;
        orbit.phase = Random::Range(0.0f, 360.0f);
    }
}

// Footprints across the sand: decals lying flat on the floor.
void BuildFootprints() {
    for (int i = 0; i < 14; ++i) {
        GameObject& print = GameObject::Create("Footprint" + std::to_string(i));
        // Odd and even prints fall on either side of the line, like left and right feet.
        const float side = i % 2 == 0 ? -0.18f : 0.18f;
        // Raised by 0.01, because a print level with the floor's top would flicker against it.
        print.transform().SetPosition(
            {-10.0f + static_cast<float>(i) * 0.7f, 0.01f, -11.0f + side});
        print.transform().SetEulerAngles({90.0f, 90.0f, 0.0f});
        auto& sprite = print.AddComponent<SpriteRenderer>();
        sprite.size = {0.16f, 0.3f};
        // Each print is fainter than the one before: 0.55 for the first, 0.55 - 13 * 0.03 = 0.16
        // for the last. From 19 prints on the alpha would drop below 0.
        sprite.color = {0.35f, 0.27f, 0.16f, 0.55f - static_cast<float>(i) * 0.03f};
    }
}

std::shared_ptr<AudioClip> MakeBurstSound() {
    // The tone falls two octaves, from 880 to 220. The noise is mixed in before the envelope is
    // applied, so both fade together.
    Synth::Signal pop = Synth::Sweep(Waveform::Triangle, 880.0f, 220.0f, 0.18f, 0.6f);
    Synth::MixInto(pop, Synth::Noise(0.12f, 7, 0.3f));
    Synth::ApplyEnvelope(pop, Envelope{0.002f, 0.08f, 0.3f, 0.06f});
    return Synth::ToClip("burst", pop);
}

std::shared_ptr<AudioClip> MakeMusic() {
    // Four bars of a calm arpeggio, looped under the scene.
    Synth::Signal phrase;
    const int notes[] = {-9, -5, -2, 3, -7, -3, 0, 5};
    for (int bar = 0; bar < 4; ++bar) {
        for (const int note : notes) {
            // Odd bars repeat the pattern two steps lower: the first note is -9 in bars 0 and 2,
            // and -11 in bars 1 and 3. In all, 4 * 8 tones of 0.25 seconds make a loop of 8
            // seconds.
            Synth::Signal tone =
                Synth::Tone(Waveform::Triangle, Synth::NoteHz(note - (bar % 2) * 2), 0.25f, 0.18f);
            // Shaped before it is joined on, so each note swells and fades by itself and the joins
            // do not click.
            Synth::ApplyEnvelope(tone, Envelope{0.01f, 0.1f, 0.5f, 0.1f});
            phrase = Synth::Concat({phrase, tone});
        }
    }
    return Synth::ToClip("showcase music", phrase);
}

void BuildEffects(const ShowcaseOptions& options) {
    const auto sound = MakeBurstSound();
    const glm::vec3 corners[] = {
        {-10.0f, 0.3f, -10.0f}, {10.0f, 0.3f, -10.0f}, {-10.0f, 0.3f, 10.0f}, {10.0f, 0.3f, 10.0f}};
    for (int i = 0; i < options.bursts; ++i) {
        GameObject& burst = GameObject::Create("Burst" + std::to_string(i));
        // After four bursts the corners are used again, one unit further along z: burst 5 goes to
        // corner 1 and stands at (10, 0.3, -9).
        burst.transform().SetPosition(corners[i % 4] +
                                      glm::vec3(0.0f, 0.0f, static_cast<float>(i / 4)));
        auto& particles = burst.AddComponent<ParticleSystem>();
        // With no loop, no start on awake and a rate of 0 the system emits nothing by itself; its
        // particles come from the burster's Emit calls.
        particles.loop = false;
        particles.playOnAwake = false;
        particles.rateOverTime = 0.0f;
        particles.shape = ParticleShape::Sphere;
        particles.shapeRadius = 0.3f;
        particles.startLifetime = {0.6f, 1.1f};
        particles.startSpeed = {2.5f, 5.5f};
        particles.startSize = {0.18f, 0.32f};
        particles.sizeOverLifetime = {1.0f, 0.2f};
        particles.colorOverLifetime = {{1.0f, 0.9f, 0.35f, 1.0f}, {1.0f, 0.25f, 0.1f, 0.0f}};
        particles.gravityModifier = 0.6f;
        particles.additive = true;
        burst.AddComponent<AudioSource>().SetPlayOnAwake(false);
        auto& burster = burst.AddComponent<ShowcaseBurster>();
        burster.interval = 1.6f;
        burster.sound = sound;
    }
    if (options.fountain) {
        GameObject& fountain = GameObject::Create("Fountain");
        fountain.transform().SetPosition({0.0f, 0.2f, 0.0f});
        fountain.transform().SetEulerAngles({-90.0f, 0.0f, 0.0f});
        auto& particles = fountain.AddComponent<ParticleSystem>();
        // Unlike the bursts, the fountain runs by itself. At 90 particles a second living 1.5
        // seconds on average, about 135 are in the air at once.
        particles.rateOverTime = 90.0f;
        particles.coneAngle = 14.0f;
        particles.startLifetime = {1.2f, 1.8f};
        particles.startSpeed = {4.0f, 6.0f};
        particles.startSize = {0.12f, 0.2f};
        particles.gravityModifier = 0.55f;
        particles.colorOverLifetime = {{0.55f, 0.9f, 1.0f, 0.9f}, {0.2f, 0.5f, 1.0f, 0.0f}};
    }
}

void BuildCameraAndLight() {
    GameObject& camera = GameObject::Create("Main Camera");
    camera.SetTag("MainCamera");
    // Stands behind the south wall and looks down at 50 degrees: from a height of 23 its line of
    // sight meets the floor about 19 units ahead, near the arena's middle.
    camera.transform().SetPosition({4.5f, 23.0f, -20.5f});
    camera.transform().SetEulerAngles({50.0f, -8.0f, 0.0f});
    auto& view = camera.AddComponent<Camera>();
    view.fieldOfView = 50.0f;
    view.clearColor = {0.5f, 0.72f, 0.9f, 1.0f};

    GameObject& sun = GameObject::Create("Sun");
    sun.transform().SetEulerAngles({55.0f, -35.0f, 0.0f});
    auto& light = sun.AddComponent<Light>();
    light.intensity = 1.05f;
}

}  // namespace

// Figures, weapons and gems draw from the same random sequence one after another, so under a fixed
// seed a change in the order, or in the number of figures, also moves the groups built later.
void BuildShowcaseScene(const ShowcaseOptions& options) {
    BuildCameraAndLight();
    BuildArena();
    BuildFootprints();
    BuildFigures(options.figures);
    BuildWeapons(options.weapons);
    BuildGems(options.gems);
    BuildEffects(options);
    Music::Play(MakeMusic());
    if (options.panel) {
        BuildShowcasePanel();
    }
}

}  // namespace gemfall
