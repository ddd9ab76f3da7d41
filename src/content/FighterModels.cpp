/*
 * Builds low-poly figures in code from a table of looks and gives them their clips. Build copies a
 * template; Template finds the Look, makes joints as child objects, merges the shapes of each
 * joint into one mesh through Piece, then adds clips to the Animation on the root. Clips address
 * joints by path, such as Hips/Torso/ArmR, so joint names, their nesting and the curve paths must
 * change together. The finished template is kept under its model number, so meshes and clips are
 * made on the first request.
 */
#include "content/FighterModels.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/render/Animation.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"

namespace gemfall {

namespace {

// Each value has a case in AddHeadgear, and Held has the same in AddHeld. Neither switch has a
// default, so a new value adds no shape until it gets a case.
enum class Headgear { Hood, Helmet, Bandana, Horns, PointedHat, Cap, Goggles, WideHat, None };
enum class Held { Knife, Bomb, Boomerang, Stone, IceShard, Axe, Mine, Flask, None };
// Chooses both the joints and the clips in Template; the two must match, since a slime has no arms
// or legs for a person's curves to move.
enum class Body { Person, Slime };

// How one model looks: its build (width and height against a standard
// figure), colours, what it wears on its head and what it throws.
struct Look {
    int modelNo;
    const char* name;
    Body body;
    // x scales widths and y heights. The golem's {1.6, 1.3} gives a torso 0.62 * 1.3 = 0.806 tall
    // and a hip joint at 0.82 * 1.3 = 1.066.
    glm::vec2 build;
    glm::vec3 skin;
    glm::vec3 shirt;
    glm::vec3 trousers;
    glm::vec3 accent;
    Headgear headgear;
    Held held;
};

// The first entry is also what FindLook returns for an unknown number, so keep fighter 1 there.
// Elsewhere the order is free, but modelNo must be unique, as the search stops at the first match.
constexpr Look kLooks[] = {
    {1,
     "Raven",
     Body::Person,
     {0.92f, 1.0f},
     {0.96f, 0.82f, 0.7f},
     {0.34f, 0.22f, 0.48f},
     {0.16f, 0.15f, 0.2f},
     {0.22f, 0.16f, 0.32f},
     Headgear::Hood,
     Held::Knife},
    {2,
     "Bruno",
     Body::Person,
     {1.25f, 1.02f},
     {0.8f, 0.58f, 0.42f},
     {0.86f, 0.46f, 0.18f},
     {0.32f, 0.26f, 0.2f},
     {0.55f, 0.56f, 0.6f},
     Headgear::Helmet,
     Held::Bomb},
    {3,
     "Mina",
     Body::Person,
     {0.9f, 0.96f},
     {0.98f, 0.84f, 0.72f},
     {0.16f, 0.62f, 0.6f},
     {0.22f, 0.28f, 0.4f},
     {0.9f, 0.2f, 0.24f},
     Headgear::Bandana,
     Held::Boomerang},
    {4,
     "Goro",
     Body::Person,
     {1.32f, 1.06f},
     {0.62f, 0.46f, 0.34f},
     {0.42f, 0.5f, 0.34f},
     {0.3f, 0.3f, 0.28f},
     {0.9f, 0.86f, 0.76f},
     Headgear::Horns,
     Held::Stone},
    {5,
     "Luna",
     Body::Person,
     {0.88f, 0.98f},
     {0.98f, 0.9f, 0.86f},
     {0.56f, 0.76f, 0.96f},
     {0.84f, 0.88f, 0.96f},
     {0.3f, 0.4f, 0.8f},
     Headgear::PointedHat,
     Held::IceShard},
    {6,
     "Rex",
     Body::Person,
     {1.14f, 1.04f},
     {0.86f, 0.66f, 0.5f},
     {0.8f, 0.16f, 0.14f},
     {0.2f, 0.2f, 0.26f},
     {0.98f, 0.82f, 0.24f},
     Headgear::Cap,
     Held::Axe},
    {7,
     "Kai",
     Body::Person,
     {1.0f, 0.98f},
     {0.9f, 0.72f, 0.56f},
     {0.96f, 0.78f, 0.16f},
     {0.24f, 0.3f, 0.22f},
     {0.2f, 0.22f, 0.26f},
     Headgear::Goggles,
     Held::Mine},
    {8,
     "Yuna",
     Body::Person,
     {0.9f, 1.0f},
     {0.98f, 0.86f, 0.76f},
     {0.38f, 0.7f, 0.3f},
     {0.4f, 0.28f, 0.2f},
     {0.66f, 0.48f, 0.26f},
     Headgear::WideHat,
     Held::Flask},
    {101,
     "Slime",
     Body::Slime,
     {1.2f, 0.9f},
     {0.4f, 0.86f, 0.4f},
     {0.3f, 0.74f, 0.3f},
     {0.3f, 0.74f, 0.3f},
     {0.1f, 0.14f, 0.1f},
     Headgear::None,
     Held::None},
    {102,
     "Golem",
     Body::Person,
     {1.6f, 1.3f},
     {0.56f, 0.54f, 0.5f},
     {0.48f, 0.46f, 0.42f},
     {0.42f, 0.4f, 0.36f},
     {0.36f, 0.86f, 0.96f},
     Headgear::None,
     Held::Stone},
    {103,
     "Mushroom",
     Body::Person,
     {1.0f, 0.8f},
     {0.96f, 0.92f, 0.82f},
     {0.96f, 0.92f, 0.82f},
     {0.9f, 0.84f, 0.7f},
     {0.86f, 0.18f, 0.16f},
     Headgear::WideHat,
     Held::None},
};

const Look& FindLook(int modelNo) {
    for (const Look& look : kLooks) {
        if (look.modelNo == modelNo) {
            return look;
        }
    }
    return kLooks[0];
}

glm::quat Euler(float x, float y, float z) {
    return glm::quat(glm::radians(glm::vec3(x, y, z)));
}

// Scales first, then rotates, then moves, because the matrices apply from right to left. A shape
// is therefore sized about its own origin, and its position is not affected by the scale.
glm::mat4 Posed(glm::vec3 position, glm::quat rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                glm::vec3 scale = glm::vec3(1.0f)) {
    return glm::scale(glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation), scale);
}

// The pieces of one jointed part, in the joint's frame, made into one mesh
// with the colours in its vertices: a model is a handful of meshes.
class Piece {
public:
    void Add(std::shared_ptr<const Mesh> mesh, glm::vec3 color, const glm::mat4& at) {
        parts_.push_back({std::move(mesh), at, glm::vec4(color, 1.0f)});
    }
    // Leaves the parts in place, so one Piece can be drawn on several joints, as BuildPerson does
    // with leg.
    std::shared_ptr<const Mesh> Build() const { return MeshBuilder::Combine(parts_); }

private:
    std::vector<MeshBuilder::Part> parts_;
};

GameObject& Joint(Transform& parent, const char* name, glm::vec3 position,
                  glm::quat rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) {
    GameObject& joint = GameObject::Create(name, &parent);
    joint.transform().SetLocalPosition(position);
    joint.transform().SetLocalRotation(rotation);
    return joint;
}

MeshRenderer& Draw(GameObject& joint, const Piece& piece,
                   const std::shared_ptr<Material>& material) {
    return joint.AddComponent<MeshRenderer>(piece.Build(), material);
}

// Adds to the caller's piece, so headgear ends up in the torso's mesh and needs no joint of its
// own. Offsets are in the head's frame and mostly multiples of radius, so a hat fits a large head
// as well as a small one. The face is at +z, where the cap's brim goes; the bandana's tail is at
// -z.
void AddHeadgear(Piece& piece, const glm::mat4& head, const Look& look, float radius) {
    const glm::vec3 accent = look.accent;
    switch (look.headgear) {
        case Headgear::Hood:
            // Larger than the head but set back, so the face shows in front. For Raven the head's
            // radius is 0.2016: the hood reaches 0.238 - 0.05 = 0.188 forward, short of the head's
            // 0.202.
            piece.Add(MeshBuilder::Sphere(radius * 1.18f, 10, 6), look.shirt * 0.8f,
                      head * Posed({0.0f, 0.03f, -0.05f}));
            break;
        case Headgear::Helmet:
            piece.Add(MeshBuilder::Cylinder(radius * 1.1f, radius * 0.7f, 10), accent,
                      head * Posed({0.0f, radius * 0.55f, 0.0f}));
            break;
        case Headgear::Bandana:
            piece.Add(MeshBuilder::Cylinder(radius * 1.04f, radius * 0.3f, 10), accent,
                      head * Posed({0.0f, radius * 0.35f, 0.0f}));
            piece.Add(
                MeshBuilder::Box({0.08f, 0.06f, 0.14f}), accent,
                head * Posed({0.0f, radius * 0.3f, -radius * 1.1f}, Euler(-30.0f, 0.0f, 0.0f)));
            break;
        case Headgear::Horns:
            piece.Add(MeshBuilder::Sphere(radius * 1.08f, 8, 5), look.trousers,
                      head * Posed({0.0f, radius * 0.25f, 0.0f}));
            // A positive turn about z leans an upright cone towards -x, so the horn at -x gets +35
            // and its twin -35, and both point outwards.
            piece.Add(
                MeshBuilder::Cone(0.06f, 0.26f, 6), accent,
                head * Posed({-radius * 0.9f, radius * 0.8f, 0.0f}, Euler(0.0f, 0.0f, 35.0f)));
            piece.Add(
                MeshBuilder::Cone(0.06f, 0.26f, 6), accent,
                head * Posed({radius * 0.9f, radius * 0.8f, 0.0f}, Euler(0.0f, 0.0f, -35.0f)));
            break;
        case Headgear::PointedHat:
            piece.Add(MeshBuilder::Cylinder(radius * 1.5f, 0.03f, 12), accent,
                      head * Posed({0.0f, radius * 0.7f, 0.0f}));
            // 1.9 radii is the brim's height of 0.7 plus half the cone's 2.4, which stands a cone
            // centred on its pose on the brim. The turn of -8 degrees tips the point backwards.
            piece.Add(MeshBuilder::Cone(radius * 0.9f, radius * 2.4f, 10), accent,
                      head * Posed({0.0f, radius * 1.9f, 0.0f}, Euler(-8.0f, 0.0f, 0.0f)));
            break;
        case Headgear::Cap:
            piece.Add(MeshBuilder::Cylinder(radius * 1.02f, radius * 0.45f, 10), accent,
                      head * Posed({0.0f, radius * 0.6f, 0.0f}));
            piece.Add(MeshBuilder::Box({radius * 1.4f, 0.03f, radius * 0.9f}), accent,
                      head * Posed({0.0f, radius * 0.45f, radius * 0.95f}));
            break;
        case Headgear::Goggles:
            piece.Add(MeshBuilder::Cylinder(radius * 1.03f, 0.05f, 10), accent,
                      head * Posed({0.0f, radius * 0.2f, 0.0f}));
            piece.Add(MeshBuilder::Box({radius * 1.3f, 0.1f, 0.08f}), {0.45f, 0.9f, 1.0f},
                      head * Posed({0.0f, radius * 0.2f, radius * 0.95f}));
            break;
        case Headgear::WideHat:
            piece.Add(MeshBuilder::Cylinder(radius * 2.1f, 0.04f, 14), accent,
                      head * Posed({0.0f, radius * 0.75f, 0.0f}));
            piece.Add(MeshBuilder::Sphere(radius * 1.05f, 10, 6), accent,
                      head * Posed({0.0f, radius * 0.85f, 0.0f}));
            break;
        case Headgear::None:
            break;
    }
}

// The shapes join the right arm's mesh and so follow ArmR through the throw. Their sizes are fixed
// and do not grow with build: Goro and the golem hold the same 0.15 stone.
void AddHeld(Piece& piece, const glm::mat4& hand, const Look& look) {
    const glm::vec3 metal{0.82f, 0.84f, 0.88f};
    switch (look.held) {
        case Held::Knife:
            piece.Add(MeshBuilder::Box({0.04f, 0.3f, 0.08f}), metal,
                      hand * Posed({0.0f, -0.15f, 0.06f}));
            break;
        case Held::Bomb:
            piece.Add(MeshBuilder::Sphere(0.14f, 10, 7), {0.12f, 0.12f, 0.14f},
                      hand * Posed({0.0f, -0.1f, 0.08f}));
            piece.Add(MeshBuilder::Cylinder(0.02f, 0.1f, 5), {1.0f, 0.7f, 0.2f},
                      hand * Posed({0.0f, 0.02f, 0.08f}));
            break;
        case Held::Boomerang:
            piece.Add(MeshBuilder::Box({0.05f, 0.32f, 0.08f}), look.accent,
                      hand * Posed({0.0f, -0.12f, 0.1f}, Euler(0.0f, 0.0f, 35.0f)));
            piece.Add(MeshBuilder::Box({0.05f, 0.32f, 0.08f}), look.accent,
                      hand * Posed({0.0f, -0.12f, 0.1f}, Euler(0.0f, 0.0f, -35.0f)));
            break;
        case Held::Stone:
            piece.Add(MeshBuilder::Sphere(0.15f, 6, 4), {0.52f, 0.5f, 0.46f},
                      hand * Posed({0.0f, -0.1f, 0.06f}));
            break;
        case Held::IceShard:
            piece.Add(MeshBuilder::Gem(0.09f, 0.32f), {0.7f, 0.94f, 1.0f},
                      hand * Posed({0.0f, -0.14f, 0.06f}));
            break;
        case Held::Axe:
            piece.Add(MeshBuilder::Cylinder(0.025f, 0.42f, 6), {0.5f, 0.34f, 0.2f},
                      hand * Posed({0.0f, -0.16f, 0.06f}));
            piece.Add(MeshBuilder::Box({0.05f, 0.14f, 0.2f}), metal,
                      hand * Posed({0.0f, -0.34f, 0.14f}));
            break;
        case Held::Mine:
            piece.Add(MeshBuilder::Cylinder(0.14f, 0.07f, 10), {0.22f, 0.24f, 0.22f},
                      hand * Posed({0.0f, -0.1f, 0.06f}));
            piece.Add(MeshBuilder::Sphere(0.035f, 6, 4), {1.0f, 0.2f, 0.1f},
                      hand * Posed({0.0f, -0.05f, 0.06f}));
            break;
        case Held::Flask:
            piece.Add(MeshBuilder::Sphere(0.11f, 8, 6), {0.5f, 0.95f, 0.3f},
                      hand * Posed({0.0f, -0.12f, 0.06f}));
            piece.Add(MeshBuilder::Cylinder(0.035f, 0.1f, 6), {0.85f, 0.9f, 0.9f},
                      hand * Posed({0.0f, -0.01f, 0.06f}));
            break;
        case Held::None:
            break;
    }
}

// Joints and parts of a person: hips at `hipY`, legs and arms hanging from
// their joints, so that turning a joint swings its limb; the head rides on
// the torso.
void BuildPerson(Transform& root, const Look& look, const std::shared_ptr<Material>& material) {
    const float w = look.build.x;
    const float h = look.build.y;
    // The legs are this long too, so they reach from the hip joint to the ground at y 0. Template
    // passes the same 0.82 * h to AddPersonClips; if the two differ, the clips move the hips to
    // another height.
    const float hipY = 0.82f * h;

    Transform& hips = Joint(root, "Hips", {0.0f, hipY, 0.0f}).transform();
    Piece leg;
    leg.Add(MeshBuilder::Limb(hipY, 0.13f * w, 0.1f * w), look.trousers, glm::mat4(1.0f));
    Draw(Joint(hips, "LegL", {-0.14f * w, 0.0f, 0.0f}), leg, material);
    Draw(Joint(hips, "LegR", {0.14f * w, 0.0f, 0.0f}), leg, material);

    // The head follows half of the width's change and stops at 1.15, so broad figures do not get
    // huge heads. Raven: 0.21 * (0.5 + 0.46) = 0.2016. Golem: 0.5 + 0.8 = 1.3 is cut to 1.15,
    // giving 0.2415.
    const float headRadius = 0.21f * std::min(1.15f, 0.5f + 0.5f * w);
    // The head's centre lies 0.9 radii above the torso's top, so the two overlap by a tenth of a
    // radius and no gap opens.
    const glm::mat4 head = Posed({0.0f, 0.62f * h + headRadius * 0.9f, 0.0f});
    Piece upper;
    upper.Add(MeshBuilder::TaperedBox({0.4f * w, 0.26f * w}, {0.56f * w, 0.3f * w}, 0.62f * h),
              look.shirt, Posed({0.0f, 0.31f * h, 0.0f}));
    upper.Add(MeshBuilder::Head(headRadius), look.skin, head);
    upper.Add(MeshBuilder::Box({headRadius * 1.1f, 0.05f, 0.04f}), {0.1f, 0.1f, 0.14f},
              head * Posed({0.0f, headRadius * 0.15f, headRadius * 0.92f}));
    AddHeadgear(upper, head, look, headRadius);
    GameObject& torso = Joint(hips, "Torso", {0.0f, 0.0f, 0.0f});
    MeshRenderer& body = Draw(torso, upper, material);
    body.castShadow = true;
    body.shadowRadius = 0.42f * w;

    const auto arm = MeshBuilder::Limb(0.6f * h, 0.09f * w, 0.07f * w);
    Piece left;
    left.Add(arm, look.shirt, glm::mat4(1.0f));
    // The -6 degrees tilt the hanging arm away from the torso. The clips repeat these 6 degrees in
    // their keys, because a rotation key gives the joint's whole rotation and not a change to it.
    Draw(Joint(torso.transform(), "ArmL", {-0.36f * w, 0.56f * h, 0.0f}, Euler(0.0f, 0.0f, -6.0f)),
         left, material);
    Piece right;
    right.Add(arm, look.shirt, glm::mat4(1.0f));
    // The hand sits at the arm's lower end, the same 0.6 * h that Limb got as its length above.
    const glm::mat4 hand = Posed({0.0f, -0.6f * h, 0.0f});
    right.Add(MeshBuilder::Sphere(0.075f * w, 6, 4), look.skin, hand);
    AddHeld(right, hand, look);
    Draw(Joint(torso.transform(), "ArmR", {0.36f * w, 0.56f * h, 0.0f}, Euler(0.0f, 0.0f, 6.0f)),
         right, material);
}

void BuildSlime(Transform& root, const Look& look, const std::shared_ptr<Material>& material) {
    const float w = look.build.x;
    const float h = look.build.y;
    // The hips lie on the ground, so that the clips' scaling of this joint squashes the blob
    // towards the floor and not towards its middle.
    Transform& hips = Joint(root, "Hips", {0.0f, 0.0f, 0.0f}).transform();
    Piece blob;
    // With the slime's build of {1.2, 0.9} the radius is 0.66 and the half-height 0.66 * 0.675 =
    // 0.4455 about a centre at 0.378, so the blob sinks about 0.07 into the ground.
    blob.Add(
        MeshBuilder::Sphere(0.55f * w, 12, 8), look.shirt,
        Posed({0.0f, 0.42f * h, 0.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), {1.0f, 0.75f * h, 1.0f}));
    const auto eye = MeshBuilder::Sphere(0.08f, 6, 4);
    blob.Add(eye, look.accent, Posed({-0.18f * w, 0.55f * h, 0.46f * w}));
    blob.Add(eye, look.accent, Posed({0.18f * w, 0.55f * h, 0.46f * w}));
    MeshRenderer& body = Draw(Joint(hips, "Torso", {0.0f, 0.0f, 0.0f}), blob, material);
    body.castShadow = true;
    body.shadowRadius = 0.55f * w;
}

// Fills the rotation track alone, converting degrees to quaternions; keys keep the order given, so
// list them by rising time.
TransformCurve Turn(const char* path, std::vector<Keyframe<glm::vec3>> degrees) {
    TransformCurve curve;
    curve.path = path;
    for (const auto& key : degrees) {
        curve.rotation.push_back({key.time, Euler(key.value.x, key.value.y, key.value.z)});
    }
    return curve;
}

// Positions are local and absolute, not offsets from the rest pose, which is why AddPersonClips
// puts hipY into each key.
TransformCurve Shift(const char* path, std::vector<Keyframe<glm::vec3>> positions) {
    TransformCurve curve;
    curve.path = path;
    curve.position = std::move(positions);
    return curve;
}

std::shared_ptr<AnimationClip> Clip(std::string_view name, float length, WrapMode wrap) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = std::string(name);
    clip->length = length;
    clip->wrapMode = wrap;
    return clip;
}

// Breathing in place, the walk cycle, and the throw: wind up behind the
// head, release at the front.
void AddPersonClips(Animation& player, float hipY) {
    auto stand = Clip(FighterModels::kStand, 2.0f, WrapMode::Loop);
    // The first and last keys are equal, so the loop closes without a jump. The arms open by 3
    // degrees as the hips sink 0.02. The single keys at the end hold legs and torso at rest,
    // replacing the turns that move and attack give them.
    stand->curves = {
        Shift("Hips", {{0.0f, {0.0f, hipY, 0.0f}},
                       {1.0f, {0.0f, hipY - 0.02f, 0.0f}},
                       {2.0f, {0.0f, hipY, 0.0f}}}),
        Turn("Hips/Torso/ArmL", {{0.0f, {0.0f, 0.0f, -6.0f}},
                                 {1.0f, {0.0f, 0.0f, -9.0f}},
                                 {2.0f, {0.0f, 0.0f, -6.0f}}}),
        Turn("Hips/Torso/ArmR",
             {{0.0f, {0.0f, 0.0f, 6.0f}}, {1.0f, {0.0f, 0.0f, 9.0f}}, {2.0f, {0.0f, 0.0f, 6.0f}}}),
        Turn("Hips/LegL", {{0.0f, glm::vec3(0.0f)}}),
        Turn("Hips/LegR", {{0.0f, glm::vec3(0.0f)}}),
        Turn("Hips/Torso", {{0.0f, glm::vec3(0.0f)}}),
    };
    player.AddClip(stand, std::string(FighterModels::kStand));

    // A positive turn about x swings a hanging limb backwards.
    auto move = Clip(FighterModels::kMove, 0.6f, WrapMode::Loop);
    // Each arm swings against the leg on its own side: at 0 LegL is at -32, forwards, and ArmL at
    // 28, backwards. The hips are highest at 0.15 and 0.45, halfway between swings, when the legs
    // pass each other, so the body bobs twice per cycle.
    move->curves = {
        Turn("Hips/LegL", {{0.0f, {-32.0f, 0.0f, 0.0f}},
                           {0.3f, {32.0f, 0.0f, 0.0f}},
                           {0.6f, {-32.0f, 0.0f, 0.0f}}}),
        Turn("Hips/LegR", {{0.0f, {32.0f, 0.0f, 0.0f}},
                           {0.3f, {-32.0f, 0.0f, 0.0f}},
                           {0.6f, {32.0f, 0.0f, 0.0f}}}),
        Turn("Hips/Torso/ArmL", {{0.0f, {28.0f, 0.0f, -6.0f}},
                                 {0.3f, {-28.0f, 0.0f, -6.0f}},
                                 {0.6f, {28.0f, 0.0f, -6.0f}}}),
        Turn("Hips/Torso/ArmR", {{0.0f, {-28.0f, 0.0f, 6.0f}},
                                 {0.3f, {28.0f, 0.0f, 6.0f}},
                                 {0.6f, {-28.0f, 0.0f, 6.0f}}}),
        Turn("Hips/Torso", {{0.0f, {6.0f, 0.0f, 0.0f}}}),
        Shift("Hips", {{0.0f, {0.0f, hipY, 0.0f}},
                       {0.15f, {0.0f, hipY + 0.05f, 0.0f}},
                       {0.3f, {0.0f, hipY, 0.0f}},
                       {0.45f, {0.0f, hipY + 0.05f, 0.0f}},
                       {0.6f, {0.0f, hipY, 0.0f}}}),
    };
    player.AddClip(move, std::string(FighterModels::kMove));

    auto attack = Clip(FighterModels::kAttack, 0.5f, WrapMode::Once);
    // The arm winds back to 150 degrees by 0.2, then comes over the top to -80 by 0.28, about 130
    // degrees by the short way, while the torso twists back and unwinds. The last keys return to
    // rest, as the clip plays once.
    attack->curves = {
        Turn("Hips/Torso/ArmR", {{0.0f, {0.0f, 0.0f, 6.0f}},
                                 {0.2f, {150.0f, 0.0f, 10.0f}},
                                 {0.28f, {-80.0f, 0.0f, 6.0f}},
                                 {0.5f, {0.0f, 0.0f, 6.0f}}}),
        Turn("Hips/Torso", {{0.0f, glm::vec3(0.0f)},
                            {0.2f, {-6.0f, 25.0f, 0.0f}},
                            {0.28f, {10.0f, -18.0f, 0.0f}},
                            {0.5f, glm::vec3(0.0f)}}),
        Turn("Hips/LegL",
             {{0.0f, glm::vec3(0.0f)}, {0.2f, {-15.0f, 0.0f, 0.0f}}, {0.5f, glm::vec3(0.0f)}}),
        Turn("Hips/LegR",
             {{0.0f, glm::vec3(0.0f)}, {0.2f, {12.0f, 0.0f, 0.0f}}, {0.5f, glm::vec3(0.0f)}}),
    };
    // Set at the very key where the arm reaches the front. If the arm's timing changes, move the
    // event with it, or the throw no longer matches the swing.
    attack->AddEvent(0.28f, std::string(FighterModels::kThrowEvent));
    player.AddClip(attack, std::string(FighterModels::kAttack));
}

void AddSlimeClips(Animation& player) {
    // Makes a position key and a scale key for the same moment. One sx serves both x and z, so the
    // blob stays round from above. The values keep its volume roughly constant: 1.06 * 1.06 * 0.9
    // = 1.01 for stand.
    const auto squash = [](float t, float y, float sx, float sy) {
        return std::pair<Keyframe<glm::vec3>, Keyframe<glm::vec3>>{{t, {0.0f, y, 0.0f}},
                                                                   {t, {sx, sy, sx}}};
    };
    const auto clip = [&](std::string_view name, float length, WrapMode wrap,
                          std::vector<std::pair<Keyframe<glm::vec3>, Keyframe<glm::vec3>>> keys) {
        auto made = Clip(name, length, wrap);
        TransformCurve curve;
        curve.path = "Hips";
        for (const auto& [position, scale] : keys) {
            curve.position.push_back(position);
            curve.scale.push_back(scale);
        }
        made->curves.push_back(curve);
        return made;
    };
    player.AddClip(clip(FighterModels::kStand, 1.6f, WrapMode::Loop,
                        {squash(0.0f, 0.0f, 1.0f, 1.0f), squash(0.8f, 0.0f, 1.06f, 0.9f),
                         squash(1.6f, 0.0f, 1.0f, 1.0f)}),
                   std::string(FighterModels::kStand));
    player.AddClip(clip(FighterModels::kMove, 0.5f, WrapMode::Loop,
                        {squash(0.0f, 0.0f, 1.12f, 0.82f), squash(0.25f, 0.35f, 0.92f, 1.12f),
                         squash(0.5f, 0.0f, 1.12f, 0.82f)}),
                   std::string(FighterModels::kMove));
    auto attack = clip(FighterModels::kAttack, 0.5f, WrapMode::Once,
                       {squash(0.0f, 0.0f, 1.0f, 1.0f), squash(0.2f, 0.0f, 1.25f, 0.7f),
                        squash(0.3f, 0.2f, 0.85f, 1.25f), squash(0.5f, 0.0f, 1.0f, 1.0f)});
    // The release comes at the top of the leap, the 0.3 key, after the crouch at 0.2.
    attack->AddEvent(0.3f, std::string(FighterModels::kThrowEvent));
    player.AddClip(attack, std::string(FighterModels::kAttack));
}

}  // namespace

FighterModels::FighterModels() : material_(std::make_shared<Material>()) {}

// Checks the table itself, without the fallback that Build applies; 0, 9 and 100 give false.
bool FighterModels::IsKnown(int modelNo) {
    for (const Look& look : kLooks) {
        if (look.modelNo == modelNo) {
            return true;
        }
    }
    return false;
}

GameObject& FighterModels::Template(int modelNo) {
    const Look& look = FindLook(modelNo);
    // Keyed by the look's own number, not the requested one, so unknown numbers share fighter 1's
    // template: asking for 50 finds look 1 and returns or makes entry 1.
    if (GameObject* made = templates_[look.modelNo].Get()) {
        return *made;
    }
    GameObject& root = GameObject::Create(std::string("Model_") + look.name);
    root.SetActive(false);
    auto& player = root.AddComponent<Animation>();
    if (look.body == Body::Slime) {
        BuildSlime(root.transform(), look, material_);
        AddSlimeClips(player);
    } else {
        BuildPerson(root.transform(), look, material_);
        AddPersonClips(player, 0.82f * look.build.y);
    }
    player.defaultClip = std::string(kStand);
    templates_[look.modelNo] = ObjectRef<GameObject>(&root);
    return root;
}

GameObject& FighterModels::Build(int modelNo, Transform* parent) {
    GameObject& copy = Object::Instantiate(Template(modelNo), parent);
    copy.SetActive(true);
    return copy;
}

}  // namespace gemfall
