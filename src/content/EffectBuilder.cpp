/*
 * Builds the match's visual effects from numbers in code, with no asset files. BuildEffectManager
 * makes an inactive template for each effect: MakeTemplate creates and lists the root, then
 * AddEmitter hangs one child particle system on it for each Emitter description. Glints and
 * footprints are separate from that list: AddGlint returns a live object with a looping clip, and
 * BuildFootPrintTemplate returns an inactive decal to be copied. The glint mesh, glint material
 * and foot texture are built on first use and then shared, so a change to one shows in all its
 * users.
 */
#include "content/EffectBuilder.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec4.hpp>
#include <string>

#include "match/Effect.h"
#include "match/EffectManager.h"
#include "match/FootPrint.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Animation.h"
#include "platform/render/AnimationClip.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "ui/widgets/TweenCurveSpriteColor.h"

namespace gemfall {
namespace {

using EffectType = EffectManager::EffectType;

// One particle system of an effect, as a designer would fill it in.
struct Emitter {
    // The pointer is not owned; the string literals used here outlive any Emitter.
    const char* name = "Particles";
    // Emission window in seconds, and whether it repeats (auras).
    float duration = 0.2f;
    bool loop = false;
    float rate = 100.0f;
    // Caps the particles, whatever the rate asks for. The defaults emit about 100 × 0.2 = 20, well
    // below 48; an emitter with a higher rate or longer window needs this checked again.
    int maxParticles = 48;
    ParticleRange lifetime{0.4f, 0.6f};
    ParticleRange speed{1.0f, 2.0f};
    ParticleRange size{0.2f, 0.2f};
    // The pair holds the values at a particle's birth and at its death. This one multiplies the
    // start size: a size of 0.5 with {0.6, 2.4} grows from 0.3 to 1.2.
    OverLifetime<float> sizeOverLifetime{1.0f, 1.0f};
    // White fading to transparent by default, so that particles don't vanish abruptly. A
    // replacement keeps that only if its second colour has alpha 0.
    OverLifetime<glm::vec4> color{glm::vec4(1.0f), glm::vec4(1.0f, 1.0f, 1.0f, 0.0f)};
    float gravity = 0.0f;
    ParticleShape shape = ParticleShape::Sphere;
    float radius = 0.2f;
    bool additive = false;
    float height = 0.8f;
};

// Gives each emitter its own child object, so that one effect can mix systems with different
// heights, shapes and blending. A new Emitter field has no effect until it is copied here.
void AddEmitter(GameObject& effect, const Emitter& e) {
    GameObject& child = GameObject::Create(e.name, &effect.transform());
    child.transform().SetLocalPosition({0.0f, e.height, 0.0f});
    auto& system = child.AddComponent<ParticleSystem>();
    system.SetMaxParticles(e.maxParticles);
    // Waking a copy doesn't start its particles by itself; they wait to be played.
    system.playOnAwake = false;
    system.duration = e.duration;
    system.loop = e.loop;
    system.rateOverTime = e.rate;
    system.startLifetime = e.lifetime;
    system.startSpeed = e.speed;
    system.startSize = e.size;
    system.sizeOverLifetime = e.sizeOverLifetime;
    system.colorOverLifetime = e.color;
    system.gravityModifier = e.gravity;
    system.shape = e.shape;
    system.shapeRadius = e.radius;
    system.additive = e.additive;
}

// Returns the root already listed in the manager but without particles; the caller adds the
// emitters. The root is made inactive before it gets its first component, an order to keep when
// adding more.
GameObject& MakeTemplate(Transform& parent, EffectManager& manager, const char* name,
                         EffectType type) {
    GameObject& root = GameObject::Create(name, &parent);
    // Templates never wake: their copies do.
    root.SetActive(false);
    auto& effect = root.AddComponent<Effect>();
    effect.SetEffectType(type);
    manager.EffectList.emplace_back(effect);
    return root;
}

// Two emitters share the hit's colours: sparks run from hot to cool, and the flash ends in hot's
// red, green and blue with alpha 0. The callers pass cool with alpha 0, which makes the sparks
// fade out. The sparks number about 260 × 0.12 = 31, within the default cap of 48.
void BuildHit(Transform& parent, EffectManager& manager, const char* name, EffectType type,
              glm::vec4 hot, glm::vec4 cool) {
    GameObject& root = MakeTemplate(parent, manager, name, type);
    Emitter sparks;
    sparks.name = "Sparks";
    sparks.duration = 0.12f;
    sparks.rate = 260.0f;
    sparks.lifetime = {0.22f, 0.42f};
    sparks.speed = {4.0f, 8.0f};
    sparks.size = {0.08f, 0.14f};
    sparks.sizeOverLifetime = {1.0f, 0.15f};
    sparks.color = {hot, cool};
    sparks.gravity = 1.2f;
    sparks.radius = 0.15f;
    sparks.additive = true;
    AddEmitter(root, sparks);
    Emitter flash;
    flash.name = "Flash";
    flash.duration = 0.05f;
    flash.rate = 60.0f;
    // Makes the flash a single sprite. The rate would give 60 × 0.05 = 3 particles, but the first
    // lives 0.14 seconds, longer than the whole window, and holds the only place.
    flash.maxParticles = 1;
    flash.lifetime = {0.14f, 0.14f};
    flash.speed = {0.0f, 0.0f};
    flash.size = {0.9f, 0.9f};
    flash.sizeOverLifetime = {0.6f, 1.6f};
    flash.color = {glm::vec4(1.0f, 1.0f, 0.95f, 0.9f), glm::vec4(hot.r, hot.g, hot.b, 0.0f)};
    flash.radius = 0.0f;
    flash.additive = true;
    AddEmitter(root, flash);
}

void BuildDieCloud(Transform& parent, EffectManager& manager) {
    GameObject& root = MakeTemplate(parent, manager, "PlayerDieCloud", EffectType::PlayerDieCloud);
    Emitter puffs;
    puffs.name = "Smoke";
    puffs.duration = 0.3f;
    puffs.rate = 90.0f;
    puffs.lifetime = {0.7f, 1.1f};
    puffs.speed = {1.0f, 2.4f};
    puffs.size = {0.55f, 0.85f};
    puffs.sizeOverLifetime = {0.6f, 2.4f};
    puffs.color = {glm::vec4(0.66f, 0.62f, 0.72f, 0.9f), glm::vec4(0.42f, 0.4f, 0.46f, 0.0f)};
    // Negative gravity makes the smoke climb, while the burst below falls with 1.4.
    puffs.gravity = -0.06f;
    puffs.radius = 0.5f;
    puffs.height = 0.6f;
    AddEmitter(root, puffs);
    // The kill's burst: hot sparks thrown wide and fast, cooling as they
    // fall; painted rather than added, so that they read on a pale floor
    // too. As many as the embers they replaced, so that a death costs the
    // same.
    Emitter burst;
    burst.name = "Burst";
    burst.duration = 0.15f;
    // About 120 × 0.15 = 18 sparks, beside the smoke's 90 × 0.3 = 27.
    burst.rate = 120.0f;
    burst.lifetime = {0.3f, 0.55f};
    burst.speed = {5.0f, 9.5f};
    burst.size = {0.18f, 0.32f};
    burst.sizeOverLifetime = {1.2f, 0.15f};
    burst.color = {glm::vec4(1.0f, 0.88f, 0.35f, 1.0f), glm::vec4(0.95f, 0.25f, 0.1f, 0.0f)};
    burst.gravity = 1.4f;
    AddEmitter(root, burst);
}

void BuildSpawnCloud(Transform& parent, EffectManager& manager) {
    GameObject& root = MakeTemplate(parent, manager, "SpawnCloud", EffectType::SpawnCloud);
    Emitter puffs;
    puffs.name = "Cloud";
    puffs.duration = 0.25f;
    puffs.rate = 110.0f;
    puffs.lifetime = {0.5f, 0.85f};
    puffs.speed = {0.8f, 2.0f};
    puffs.size = {0.35f, 0.55f};
    puffs.sizeOverLifetime = {0.7f, 1.8f};
    puffs.color = {glm::vec4(0.92f, 0.96f, 1.0f, 0.85f), glm::vec4(0.7f, 0.85f, 1.0f, 0.0f)};
    puffs.gravity = -0.12f;
    puffs.radius = 0.6f;
    puffs.height = 0.3f;
    AddEmitter(root, puffs);
    Emitter glints;
    glints.name = "Glints";
    glints.duration = 0.25f;
    glints.rate = 60.0f;
    // Room to spare: the window yields about 60 × 0.25 = 15 glints.
    glints.maxParticles = 24;
    glints.lifetime = {0.4f, 0.7f};
    glints.speed = {1.5f, 3.0f};
    glints.size = {0.06f, 0.1f};
    glints.color = {glm::vec4(1.0f, 1.0f, 0.85f, 1.0f), glm::vec4(0.6f, 0.8f, 1.0f, 0.0f)};
    glints.gravity = -0.2f;
    glints.radius = 0.4f;
    glints.additive = true;
    AddEmitter(root, glints);
}

// An aura around a fighter, repeating until its user gives it back.
void BuildAura(Transform& parent, EffectManager& manager, const char* name, EffectType type,
               Emitter motes) {
    GameObject& root = MakeTemplate(parent, manager, name, type);
    // Set on the by-value copy, so the functions that describe motes can leave looping and
    // duration alone; whatever they set there would be overwritten.
    motes.loop = true;
    motes.duration = 1.0f;
    AddEmitter(root, motes);
}

Emitter IceMotes() {
    Emitter e;
    e.name = "Frost";
    e.rate = 16.0f;
    // A looping emitter's live count settles near rate times lifetime: here at most about 16 × 1.2
    // = 19, so the cap never thins the aura. The heal and poison motes keep the same margin, with
    // about 22 of 32 and 17 of 24.
    e.maxParticles = 32;
    e.lifetime = {0.8f, 1.2f};
    e.speed = {0.1f, 0.4f};
    e.size = {0.14f, 0.22f};
    e.sizeOverLifetime = {1.0f, 0.4f};
    e.color = {glm::vec4(0.55f, 0.85f, 1.0f, 0.95f), glm::vec4(0.3f, 0.6f, 1.0f, 0.0f)};
    e.gravity = 0.03f;
    e.radius = 0.6f;
    e.height = 1.0f;
    return e;
}

Emitter HealMotes() {
    Emitter e;
    e.name = "Glow";
    e.rate = 18.0f;
    e.maxParticles = 32;
    e.lifetime = {0.8f, 1.2f};
    e.speed = {0.2f, 0.5f};
    e.size = {0.16f, 0.24f};
    e.sizeOverLifetime = {1.0f, 0.4f};
    e.color = {glm::vec4(0.25f, 0.95f, 0.35f, 0.95f), glm::vec4(0.6f, 1.0f, 0.5f, 0.0f)};
    // Starts low and rises, whereas the frost starts at 1.0 and slowly sinks.
    e.gravity = -0.15f;
    e.radius = 0.5f;
    e.height = 0.4f;
    return e;
}

Emitter PoisonBubbles() {
    Emitter e;
    e.name = "Bubbles";
    e.rate = 12.0f;
    e.maxParticles = 24;
    e.lifetime = {0.9f, 1.4f};
    e.speed = {0.1f, 0.3f};
    e.size = {0.12f, 0.18f};
    // Bubbles swell as they rise, from 0.8 to 1.8 times their start size, turning from purple to
    // green as they fade.
    e.sizeOverLifetime = {0.8f, 1.8f};
    e.color = {glm::vec4(0.62f, 0.25f, 0.82f, 0.85f), glm::vec4(0.4f, 0.85f, 0.2f, 0.0f)};
    e.gravity = -0.09f;
    e.radius = 0.45f;
    e.height = 0.9f;
    return e;
}

std::shared_ptr<const Mesh> GlintMesh() {
    const auto along = [](const glm::vec3& eulerDegrees) {
        return glm::mat4_cast(glm::quat(glm::radians(eulerDegrees)));
    };
    // A quarter turn about x carries the y axis onto z, and one about z carries it onto the x
    // axis, so the two equal gems cross at right angles. The smaller third gem is left unturned.
    static const std::shared_ptr<const Mesh> mesh = MeshBuilder::Combine({
        {MeshBuilder::Gem(0.05f, 0.52f), along({90, 0, 0}), glm::vec4(1.0f)},
        {MeshBuilder::Gem(0.05f, 0.52f), along({0, 0, 90}), glm::vec4(1.0f)},
        {MeshBuilder::Gem(0.04f, 0.3f), glm::mat4(1.0f), glm::vec4(1.0f)},
    });
    return mesh;
}

// Unlit: a glint shines the same in any light.
const std::shared_ptr<Material>& GlintMaterial() {
    static const std::shared_ptr<Material> material = [] {
        auto made = std::make_shared<Material>();
        made->color = {1.0f, 0.98f, 0.86f, 1.0f};
        made->unlit = true;
        return made;
    }();
    return material;
}

// The twinkle: the star swells and shrinks while turning an eighth of a
// turn, which it repeats seamlessly. Steady, it never rests; otherwise it
// rests unseen most of the time and flashes once at the end.
std::shared_ptr<AnimationClip> TwinkleClip(float size, bool steady) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "twinkle";
    clip->wrapMode = WrapMode::Loop;
    TransformCurve curve;
    curve.path = "";
    // Adds a scale key and a rotation key at the same time, with the turn in degrees about y. Keys
    // are added in rising time order. The lambda writes into curve by reference, so it must not be
    // called after curve is moved into the clip.
    const auto key = [&](float at, float scale, float turn) {
        curve.scale.push_back({at, glm::vec3(scale * size)});
        curve.rotation.push_back({at, glm::quat(glm::radians(glm::vec3(0.0f, turn, 0.0f)))});
    };
    if (steady) {
        clip->length = 0.4f;
        key(0.0f, 0.55f, 0.0f);
        key(0.2f, 1.3f, 22.5f);
        key(0.4f, 0.55f, 45.0f);
    } else {
        // Scale stays 0 for the first 1.3 of 1.6 seconds, then peaks at 1.2 times size and is back
        // at 0 by the end. The jump from 45 degrees to 0 on looping therefore happens while the
        // glint is invisible.
        clip->length = 1.6f;
        key(0.0f, 0.0f, 0.0f);
        key(1.3f, 0.0f, 0.0f);
        key(1.42f, 1.2f, 22.5f);
        key(1.6f, 0.0f, 45.0f);
    }
    clip->curves.push_back(std::move(curve));
    return clip;
}

// Coverage of a soft-edged ellipse at (x, y), 0..1.
float Ellipse(float x, float y, float cx, float cy, float rx, float ry) {
    // Offsets are measured in radii, so distance is 1 on the rim whatever the ellipse's shape. A
    // point at 0.9 gets (1 - 0.9) / 0.25 = 0.4, and one beyond the rim goes negative and is
    // clamped to 0. Both radii must be non-zero.
    const float dx = (x - cx) / rx;
    const float dy = (y - cy) / ry;
    const float distance = std::sqrt(dx * dx + dy * dy);
    // Full inside 0.75 of the radius, fading to nothing at the rim.
    return std::clamp((1.0f - distance) / 0.25f, 0.0f, 1.0f);
}

}  // namespace

GameObject& EffectBuilder::BuildEffectManager(Transform* parent) {
    GameObject& object = GameObject::Create("EffectManager", parent);
    auto& manager = object.AddComponent<EffectManager>();
    Transform& root = object.transform();
    BuildHit(root, manager, "PlayerHit01", EffectType::PlayerHit01, {1.0f, 0.95f, 0.6f, 1.0f},
             {1.0f, 0.35f, 0.1f, 0.0f});
    BuildHit(root, manager, "PlayerHit02", EffectType::PlayerHit02, {0.7f, 0.9f, 1.0f, 1.0f},
             {0.2f, 0.4f, 1.0f, 0.0f});
    BuildHit(root, manager, "PlayerHit03", EffectType::PlayerHit03, {1.0f, 0.6f, 0.9f, 1.0f},
             {0.7f, 0.1f, 0.6f, 0.0f});
    BuildDieCloud(root, manager);
    BuildSpawnCloud(root, manager);
    BuildAura(root, manager, "IceSlow", EffectType::IceSlow, IceMotes());
    BuildAura(root, manager, "Heal", EffectType::Heal, HealMotes());
    BuildAura(root, manager, "Poison", EffectType::Poison, PoisonBubbles());
    return object;
}

const std::shared_ptr<Texture>& EffectBuilder::FootTexture() {
    static const std::shared_ptr<Texture> texture = [] {
        constexpr int kWidth = 32;
        constexpr int kHeight = 64;
        auto made = std::make_shared<Texture>(kWidth, kHeight);
        std::uint8_t* pixels = made->pixels();
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                // u across, v from the toes (0) to the heel (1).
                const float u = (static_cast<float>(x) + 0.5f) / kWidth;
                // The added half samples the pixel's centre, which keeps u and v strictly between
                // 0 and 1.
                const float v = (static_cast<float>(y) + 0.5f) / kHeight;
                // The three ellipses overlap and the largest coverage wins, so overlaps don't add
                // up to darker patches. Around (0.46, 0.56), the arch gives 1 × 0.75, the sole's
                // fading edge about 0.33 and the heel 0, so coverage is 0.75 and alpha 191.
                const float sole = Ellipse(u, v, 0.54f, 0.3f, 0.42f, 0.29f);
                const float arch = Ellipse(u, v, 0.46f, 0.56f, 0.27f, 0.26f);
                const float heel = Ellipse(u, v, 0.46f, 0.8f, 0.32f, 0.19f);
                // The ball of the foot presses in deeper than the arch and heel.
                const float coverage = std::max({sole, arch * 0.75f, heel * 0.9f});
                // Four bytes a pixel, row after row: pixel (1, 2) starts at byte (2 × 32 + 1) × 4
                // = 260.
                std::uint8_t* p = pixels + (y * kWidth + x) * 4;
                // White even where alpha is 0, so that filtering across the edge doesn't mix in a
                // dark fringe.
                p[0] = p[1] = p[2] = 255;
                p[3] = static_cast<std::uint8_t>(std::lround(coverage * 255.0f));
            }
        }
        // The pixels were written through a raw pointer, so the texture has to be told once they
        // are all in place.
        made->MarkChanged();
        return made;
    }();
    return texture;
}

GameObject& EffectBuilder::AddGlint(Transform& parent, const glm::vec3& at, float size,
                                    bool steady) {
    GameObject& glint = GameObject::Create("Glint", &parent);
    // The position is local to parent, so the glint moves along with it.
    glint.transform().SetLocalPosition(at);
    glint.AddComponent<MeshRenderer>(GlintMesh(), GlintMaterial());
    auto& twinkle = glint.AddComponent<Animation>();
    // Each glint gets its own clip, because size is baked into the scale keys; the transform's
    // scale is not set here.
    twinkle.AddClip(TwinkleClip(size, steady), "twinkle");
    twinkle.defaultClip = "twinkle";
    return glint;
}

GameObject& EffectBuilder::BuildFootPrintTemplate(Transform* parent) {
    GameObject& print = GameObject::Create("FootPrint", parent);
    // Switched off before the tween is added, so that the template itself doesn't start fading.
    print.SetActive(false);
    // Lying on the floor: the sprite's plane turned onto x-z, toes forward.
    print.transform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
    auto& sprite = print.AddComponent<SpriteRenderer>();
    sprite.texture = FootTexture();
    sprite.size = {0.16f, 0.3f};
    // Tints the white texture. Its alpha multiplies the texture's coverage, so even the deepest
    // part of the print starts at 0.55.
    sprite.color = {0.32f, 0.25f, 0.16f, 0.55f};
    auto& tween = print.AddComponent<TweenCurveSpriteColor>();
    // The default ramp at half speed: two seconds of fading.
    tween.curveSpeed = 0.5f;
    tween.target = sprite;
    auto& footPrint = print.AddComponent<FootPrint>();
    // The tween and the footprint refer to the same sprite; if it is replaced, both need the new
    // one.
    footPrint.sprite = sprite;
    return print;
}

}  // namespace gemfall
