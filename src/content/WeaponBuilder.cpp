/*
 * Builds the inactive objects that thrown weapons are copied from, and the flat ring of the aim
 * guide. KindOf turns a character number into a kind; Template returns that kind's object, calling
 * Build when there is none yet. Build takes the numbers from RecipeOf and the shape from
 * WeaponMesh, then hangs collider, sounds, trails, shadow and landing debris on one root. Finished
 * objects are remembered through ObjectRefs, so one that has been destroyed is built again at the
 * next request. The constructor prepares the physics layer that Build later looks up by name.
 */
#include "content/WeaponBuilder.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "content/EffectBuilder.h"
#include "content/SoundBuilder.h"
#include "fighter/WeaponCollider.h"
#include "fighter/WeaponDamage.h"
#include "fighter/WeaponEffectIce.h"
#include "fighter/WeaponSound.h"
#include "fighter/WeaponThrow.h"
#include "match/Effect.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Animation.h"
#include "platform/render/AnimationClip.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TrailRenderer.h"

namespace gemfall {

namespace {

// Weapons pass through each other unnoticed: they are kept on a layer of
// their own that does not meet itself, so a crowd of them costs no contacts.
constexpr std::string_view kWeaponLayer = "Weapon";

// Finds the weapons' layer by name or claims the first unnamed one. The test on `layer` in the
// loop both skips the search when the name exists and ends it after a claim, so a second builder
// shares the first one's layer. The result stays negative when every layer is taken.
int WeaponLayer() {
    int layer = LayerMask::NameToLayer(kWeaponLayer);
    for (int i = 0; layer < 0 && i < LayerMask::kMaxLayers; ++i) {
        if (LayerMask::LayerToName(i).empty() && LayerMask::SetLayerName(i, kWeaponLayer)) {
            layer = i;
        }
    }
    return layer;
}

using Part = MeshBuilder::Part;

// Vertices are scaled first, then turned, then moved. The scale therefore runs along the mesh's
// own axes, not along those of the weapon it becomes part of.
glm::mat4 At(const glm::vec3& offset, const glm::vec3& eulerDegrees = glm::vec3(0.0f),
             const glm::vec3& scale = glm::vec3(1.0f)) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), offset);
    m = m * glm::mat4_cast(glm::quat(glm::radians(eulerDegrees)));
    return glm::scale(m, scale);
}

glm::vec4 Rgb(float r, float g, float b) {
    return {r, g, b, 1.0f};
}

// How one weapon flies and looks. Ranges match the reach of the fighters
// that throw them.
struct Recipe {
    const char* name;
    WeaponThrowType type;
    float speed;
    float distance;
    // Radius of its damaging sphere and the sphere's height above the
    // weapon's origin: a weapon on the floor reaches up into the fighters'
    // capsules and stays clear of the floor itself, which would cost a
    // contact test every frame.
    float radius;
    // The sphere's lowest point is this height less the radius: the bomb's 0.6 - 0.45 leaves 0.15
    // between it and the origin, as does the blade's 0.55 - 0.4. Weapons that fly forward use 0,
    // which centres the sphere on the origin.
    float colliderHeight;
    glm::vec4 trailColor;
    // Effect type played where it breaks.
    EffectManager::EffectType breakEffect;
};

// The values are matched to the fields of Recipe by position. Speed, distance, radius and height
// are all floats, so a swapped pair would still compile; change the struct and every case
// together.
Recipe RecipeOf(WeaponBuilder::Kind kind) {
    using Kind = WeaponBuilder::Kind;
    using Type = WeaponThrowType;
    using FX = EffectManager::EffectType;
    switch (kind) {
        case Kind::Knife:
            return {"Weapon_Knife", Type::throw_forward,       14.0f,          8.0f, 0.35f,
                    0.0f,           {0.9f, 0.95f, 1.0f, 0.8f}, FX::PlayerHit02};
        case Kind::Bomb:
            return {"Weapon_Bomb", Type::throw_rigidbody,    9.0f,           7.0f, 0.45f,
                    0.6f,          {1.0f, 0.6f, 0.2f, 0.7f}, FX::PlayerHit03};
        case Kind::Blade:
            return {"Weapon_Blade", Type::lay_bottom,         10.0f,          8.0f, 0.4f,
                    0.55f,          {0.6f, 0.9f, 1.0f, 0.8f}, FX::PlayerHit02};
        case Kind::Boomerang:
            return {"Weapon_Boomerang",
                    Type::throw_forward_return,
                    12.0f,
                    8.0f,
                    0.45f,
                    0.0f,
                    {1.0f, 0.9f, 0.5f, 0.7f},
                    FX::PlayerHit02};
        case Kind::Spit:
            return {"Weapon_Spit", Type::throw_forward,      8.0f,           5.0f, 0.35f,
                    0.0f,          {0.5f, 1.0f, 0.4f, 0.7f}, FX::PlayerHit03};
        case Kind::Rock:
            return {"Weapon_Rock", Type::throw_rigidbody,     7.0f,           5.0f, 0.45f,
                    0.6f,          {0.7f, 0.65f, 0.6f, 0.6f}, FX::PlayerHit03};
        case Kind::Spore:
            return {"Weapon_Spore", Type::throw_forward,      7.0f,           4.5f, 0.4f,
                    0.0f,           {1.0f, 0.7f, 0.9f, 0.7f}, FX::PlayerHit03};
    }
    // Reached only by a value outside the enum, which then flies as a knife with a white trail.
    // With no default in the switch, a compiler can still warn about a kind that lacks a case.
    return {"Weapon_Knife", Type::throw_forward, 14.0f,          8.0f, 0.35f,
            0.0f,           glm::vec4(1.0f),     FX::PlayerHit02};
}

// Low-poly meshes, lying along +z (the flight) with their top up.
std::shared_ptr<const Mesh> WeaponMesh(WeaponBuilder::Kind kind) {
    using Kind = WeaponBuilder::Kind;
    switch (kind) {
        case Kind::Knife:
            // The 90 degree turn about x carries the mesh's +y onto +z, the direction of flight.
            // The scale comes before it, so the 0.3 on the mesh's z ends up as the vertical
            // thickness and the blade lies flat.
            return MeshBuilder::Combine({
                {MeshBuilder::Cone(0.07f, 0.45f, 4), At({0, 0, 0.12f}, {90, 0, 0}, {1, 1, 0.3f}),
                 Rgb(0.85f, 0.88f, 0.95f)},
                {MeshBuilder::Box({0.2f, 0.05f, 0.05f}), At({0, 0, -0.12f}), Rgb(0.4f, 0.3f, 0.2f)},
                {MeshBuilder::Cylinder(0.035f, 0.2f, 6), At({0, 0, -0.24f}, {90, 0, 0}),
                 Rgb(0.35f, 0.2f, 0.12f)},
            });
        case Kind::Bomb:
            return MeshBuilder::Combine({
                {MeshBuilder::Sphere(0.25f, 10, 6), At({0, 0, 0}), Rgb(0.15f, 0.15f, 0.18f)},
                {MeshBuilder::Cylinder(0.08f, 0.1f, 6), At({0, 0.25f, 0}), Rgb(0.5f, 0.5f, 0.5f)},
                {MeshBuilder::Cylinder(0.02f, 0.14f, 4), At({0, 0.35f, 0.02f}, {20, 0, 0}),
                 Rgb(0.9f, 0.6f, 0.2f)},
            });
        case Kind::Blade:
            // The crystals sit above the origin because this weapon slides along the floor. The
            // two side ones mirror each other, at x 0.14 and -0.14 with opposite yaw.
            return MeshBuilder::Combine({
                {MeshBuilder::Gem(0.16f, 0.7f), At({0, 0.16f, 0}, {90, 0, 0}, {1.0f, 1.0f, 0.5f}),
                 Rgb(0.6f, 0.88f, 1.0f)},
                {MeshBuilder::Gem(0.1f, 0.4f), At({0.14f, 0.1f, -0.1f}, {80, 20, 0}),
                 Rgb(0.75f, 0.95f, 1.0f)},
                {MeshBuilder::Gem(0.1f, 0.4f), At({-0.14f, 0.1f, -0.1f}, {80, -20, 0}),
                 Rgb(0.75f, 0.95f, 1.0f)},
            });
        case Kind::Boomerang:
            // The arms are turned 35 degrees either way so that their inner ends meet in front:
            // 0.1 + 0.275 * sin 35 is about 0.26, the z at which the red joint sits. Moving or
            // lengthening an arm means moving the joint too.
            return MeshBuilder::Combine({
                {MeshBuilder::Box({0.55f, 0.06f, 0.13f}), At({0.2f, 0, 0.1f}, {0, 35, 0}),
                 Rgb(0.85f, 0.55f, 0.2f)},
                {MeshBuilder::Box({0.55f, 0.06f, 0.13f}), At({-0.2f, 0, 0.1f}, {0, -35, 0}),
                 Rgb(0.85f, 0.55f, 0.2f)},
                {MeshBuilder::Box({0.14f, 0.07f, 0.14f}), At({0, 0, 0.26f}, {0, 45, 0}),
                 Rgb(0.9f, 0.2f, 0.24f)},
            });
        case Kind::Spit:
            return MeshBuilder::Combine({
                {MeshBuilder::Sphere(0.16f, 8, 6), At({0, 0, 0}, {0, 0, 0}, {1, 1, 1.5f}),
                 Rgb(0.45f, 0.85f, 0.35f)},
            });
        case Kind::Rock:
            return MeshBuilder::Combine({
                {MeshBuilder::Gem(0.22f, 0.36f), At({0, 0, 0}, {30, 10, 40}),
                 Rgb(0.55f, 0.5f, 0.46f)},
                {MeshBuilder::Gem(0.12f, 0.2f), At({0.12f, 0.05f, 0.05f}, {10, 50, 20}),
                 Rgb(0.45f, 0.42f, 0.4f)},
            });
        case Kind::Spore:
            return MeshBuilder::Combine({
                {MeshBuilder::Sphere(0.14f, 8, 6), At({0, 0, 0}), Rgb(0.95f, 0.6f, 0.85f)},
                {MeshBuilder::Sphere(0.08f, 6, 4), At({0.12f, 0.06f, -0.08f}),
                 Rgb(1.0f, 0.8f, 0.95f)},
            });
    }
    // A value outside the enum still gets a mesh, a plain cube, so the renderer in Build is not
    // handed a null one.
    return MeshBuilder::Box(glm::vec3(0.2f));
}

// A full turn a third of a second, about the vertical.
std::shared_ptr<AnimationClip> SpinClip() {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "spin";
    clip->length = 0.3f;
    clip->wrapMode = WrapMode::Loop;
    TransformCurve curve;
    curve.path = "";
    // Five keys at 0, 0.075, 0.15, 0.225 and 0.3 seconds, each a quarter turn on. Keys at 0 and
    // 360 degrees alone would describe the same orientation and leave nothing to turn through;
    // quarter steps also fix the direction. The last key matches the first, so the loop closes
    // without a jump.
    for (int i = 0; i <= 4; ++i) {
        const float turn = 90.0f * static_cast<float>(i);
        curve.rotation.push_back({clip->length * static_cast<float>(i) / 4.0f,
                                  glm::quat(glm::radians(glm::vec3(0.0f, turn, 0.0f)))});
    }
    clip->curves.push_back(std::move(curve));
    return clip;
}

GameObject& Child(const char* name, GameObject& parent, const glm::vec3& at) {
    GameObject& child = GameObject::Create(name, &parent.transform());
    child.transform().SetLocalPosition(at);
    return child;
}

}  // namespace

WeaponBuilder::WeaponBuilder()
    : solid_(std::make_shared<Material>()),
      shadow_(std::make_shared<Material>()),
      guideLook_(std::make_shared<Material>()) {
    // Done before any weapon is built, since Build only looks the layer up and does not claim it.
    // When no layer is free the weapons still work, on the layer their objects start with.
    if (const int layer = WeaponLayer(); layer >= 0) {
        Physics::IgnoreLayerCollision(layer, layer);
    } else {
        Log::Warning("No physics layer left for the weapons; they will meet each other");
    }
    // Every weapon built here uses this one material for its shadow, so a change to it shows on
    // all of them.
    shadow_->color = {0.0f, 0.0f, 0.0f, 0.35f};
    shadow_->transparent = true;
    shadow_->unlit = true;
    guideLook_->color = {1.0f, 1.0f, 1.0f, 0.45f};
    guideLook_->transparent = true;
    guideLook_->unlit = true;
}

// The known monsters come first, then other monster numbers, then the fighters. A number that fits
// none of these still yields a weapon, so callers need no failure case.
WeaponBuilder::Kind WeaponBuilder::KindOf(int characterNo) {
    switch (characterNo) {
        case 101:
            return Kind::Spit;
        case 102:
            return Kind::Rock;
        case 103:
            return Kind::Spore;
        default:
            break;
    }
    // Must follow the switch, or it would also catch 101 to 103. A monster added without a case of
    // its own spits.
    if (characterNo >= kFirstMonsterNo) {
        return Kind::Spit;
    }
    // Two fighters to each flight, as their models hold them.
    static constexpr Kind kFighters[] = {Kind::Knife, Kind::Bomb,      Kind::Boomerang, Kind::Knife,
                                         Kind::Blade, Kind::Boomerang, Kind::Blade,     Kind::Bomb};
    // Fighter 3 becomes index 2, the boomerang. A number outside 1 to 8 that gets this far becomes
    // index 0, the knife, which keeps the table access in range.
    const int index = characterNo >= 1 && characterNo <= 8 ? characterNo - 1 : 0;
    return kFighters[index];
}

// The first request for a kind adds an empty reference to the map, which reads as null and leads
// to Build; the same path replaces a template whose object has since been destroyed. The object
// returned is the shared original, so changes to it carry over to later copies.
GameObject& WeaponBuilder::Template(Kind kind) {
    if (GameObject* made = templates_[kind].Get()) {
        return *made;
    }
    GameObject& built = Build(kind);
    templates_[kind] = ObjectRef<GameObject>(&built);
    return built;
}

// Markers are kept by effect type, not by weapon: the seven kinds need only two of them, one for
// PlayerHit02 and one for PlayerHit03.
GameObject& WeaponBuilder::BreakEffect(int effectType) {
    if (GameObject* made = breakEffects_[effectType].Get()) {
        return *made;
    }
    // Only its type is read: the effect manager plays its own copy.
    GameObject& marker = GameObject::Create("WeaponBreak_" + std::to_string(effectType));
    // Hidden before the effect goes on, so the marker is at no moment an active effect in the
    // scene.
    marker.SetActive(false);
    marker.AddComponent<Effect>().SetEffectType(static_cast<EffectManager::EffectType>(effectType));
    breakEffects_[effectType] = ObjectRef<GameObject>(&marker);
    return marker;
}

GameObject& WeaponBuilder::Build(Kind kind) {
    const Recipe recipe = RecipeOf(kind);
    GameObject& root = GameObject::Create(recipe.name);
    // Switched off before any component is added: the template itself must not fly, sound or hit
    // anything while it is put together.
    root.SetActive(false);
    // Without a layer of its own the root keeps its default one; the constructor has already
    // logged that case.
    if (const int layer = LayerMask::NameToLayer(kWeaponLayer); layer >= 0) {
        root.SetLayer(layer);
    }

    auto& flight = root.AddComponent<WeaponThrow>();
    flight.throwType = recipe.type;
    flight.speed = recipe.speed;
    flight.distance = recipe.distance;

    // Moved by its transform; the body only makes the trigger meet walls.
    auto& body = root.AddComponent<Rigidbody>();
    body.isKinematic = true;
    body.useGravity = false;
    auto& sphere = root.AddComponent<SphereCollider>();
    sphere.isTrigger = true;
    sphere.radius = recipe.radius;
    sphere.center = {0.0f, recipe.colliderHeight, 0.0f};
    auto& relay = root.AddComponent<WeaponDamage>();
    flight.weaponDamage = ObjectRef<WeaponDamage>(&relay);
    // The references run in two directions: the flight holds the damage relay, while the collider
    // holds the flight. All three sit on the root beside the sphere they serve.
    root.AddComponent<WeaponCollider>().baseObject = ObjectRef<WeaponThrow>(&flight);

    const SoundSet& sounds = SoundBuilder::Shared();
    auto& sound = root.AddComponent<WeaponSound>();
    sound.ActiveSND = sounds.throwWeapon;
    sound.HitSND = sounds.hit;

    // The blade is the only kind given an effect on its victim; for the others weaponEffect stays
    // as WeaponThrow sets it up.
    if (kind == Kind::Blade) {
        auto& ice = root.AddComponent<WeaponEffectIce>();
        ice.time = 2.0f;
        ice.slow = 50.0f;
        flight.weaponEffect = ObjectRef<WeaponEffect>(&ice);
    }

    // The mesh has a child of its own so that the boomerang's spin turns the model alone. On the
    // root the same clip would also swing the sphere, the trails and the shadow round.
    GameObject& model = Child("Model", root, glm::vec3(0.0f));
    model.AddComponent<MeshRenderer>(WeaponMesh(kind), solid_);
    if (kind == Kind::Boomerang) {
        auto& spin = model.AddComponent<Animation>();
        spin.AddClip(SpinClip(), "spin");
        spin.defaultClip = "spin";
    }

    // A broad ribbon of the weapon's colour round a narrow white-hot core:
    // a throw reads from across the arena. All ribbons are one draw.
    GameObject& trailObject = Child("Trail", root, glm::vec3(0.0f));
    auto& trail = trailObject.AddComponent<TrailRenderer>();
    trail.time = 0.32f;
    // Both widths follow the damaging radius, so a larger weapon draws a broader ribbon: the
    // bomb's 0.45 gives 0.675 at the head and 0.0675 at the tail.
    trail.startWidth = recipe.radius * 1.5f;
    trail.endWidth = recipe.radius * 0.15f;
    trail.startColor = recipe.trailColor;
    // The same colour with alpha 0, so the tail fades away in its own hue instead of darkening
    // towards black.
    trail.endColor = {recipe.trailColor.r, recipe.trailColor.g, recipe.trailColor.b, 0.0f};
    trail.SetCapacity(24);
    GameObject& coreObject = Child("TrailCore", root, glm::vec3(0.0f));
    auto& core = coreObject.AddComponent<TrailRenderer>();
    // Shorter-lived than the ribbon's 0.32 seconds, so the white core stays close behind the
    // weapon and the coloured tail runs on beyond it.
    core.time = 0.18f;
    core.startWidth = recipe.radius * 0.45f;
    core.endWidth = 0.0f;
    core.startColor = {1.0f, 1.0f, 0.95f, 0.9f};
    core.endColor = {recipe.trailColor.r, recipe.trailColor.g, recipe.trailColor.b, 0.0f};
    core.SetCapacity(16);

    EffectBuilder::AddGlint(root.transform(), {0.0f, 0.26f, 0.06f}, 1.0f, true);

    GameObject& shadowObject = Child("Shadow", root, glm::vec3(0.0f));
    // Sized from the damaging sphere: 0.45 gives a disc of radius 0.36, a little inside the reach
    // of a hit.
    shadowObject.AddComponent<MeshRenderer>(MeshBuilder::Disc(recipe.radius * 0.8f, 12), shadow_);
    flight.shadow = ObjectRef<GameObject>(&shadowObject);

    // What a lob leaves where it lands; hidden while it flies.
    GameObject& landed = Child("Landed", root, glm::vec3(0.0f));
    if (recipe.type == WeaponThrowType::throw_rigidbody) {
        // Only the bomb and the rock are lobbed, so whatever is not a bomb gets the grey of stone.
        // Another kind with this flight would need its own colour here.
        const glm::vec4 burst =
            kind == Kind::Bomb ? Rgb(1.0f, 0.45f, 0.15f) : Rgb(0.5f, 0.46f, 0.42f);
        // The ring lies 0.02 above the origin so that it does not flicker against a floor at the
        // same height. The four cones stand 0.3 out, on the ring's band.
        landed.AddComponent<MeshRenderer>(
            MeshBuilder::Combine(
                {{MeshBuilder::Ring(0.25f, 0.55f, 12), At({0, 0.02f, 0}), burst},
                 {MeshBuilder::Cone(0.12f, 0.3f, 5), At({0.3f, 0.1f, 0}), burst},
                 {MeshBuilder::Cone(0.12f, 0.3f, 5), At({-0.3f, 0.1f, 0}), burst},
                 {MeshBuilder::Cone(0.12f, 0.3f, 5), At({0, 0.1f, 0.3f}), burst},
                 {MeshBuilder::Cone(0.12f, 0.3f, 5), At({0, 0.1f, -0.3f}), burst}}),
            solid_);
        landed.SetActive(false);
    }
    // Set for every kind: a weapon that is not lobbed gets an empty child with no renderer, so the
    // reference is valid for all of them.
    flight.child = ObjectRef<GameObject>(&landed);

    flight.destroyEffect =
        ObjectRef<GameObject>(&BreakEffect(static_cast<int>(recipe.breakEffect)));
    return root;
}

// One guide serves the whole builder. It is hidden when first made, but a later call returns it
// just as its user left it, so the caller must set its visibility and place.
GameObject& WeaponBuilder::GuideTemplate() {
    if (GameObject* made = guide_.Get()) {
        return *made;
    }
    GameObject& guide = GameObject::Create("WeaponBoundaryGuide");
    guide.SetActive(false);
    guide.AddComponent<MeshRenderer>(MeshBuilder::Ring(0.55f, 0.75f, 32), guideLook_);
    guide_ = ObjectRef<GameObject>(&guide);
    return guide;
}

}  // namespace gemfall
