/*
 * Turns stage descriptions read from JSON into trees of game objects, kept inactive as templates,
 * and builds the small templates a match uses beside them. BuildStageList drives it: it reads the
 * list of files, sends each name through StageBuilder::BuildTemplate, and hands the results to a
 * StageList and to the GamePlayManager if there is one. Each stage gets its own Builder, whose
 * parts share a palette, one unit box mesh and the bounds that the floors widen and the ground is
 * then sized from. A stage that can't be read yields a null entry, not a failure of the whole
 * list.
 */
#include "content/StageBuilder.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>
#include <map>
#include <memory>
#include <optional>
#include <tuple>

#include "content/EffectBuilder.h"
#include "content/FighterFactory.h"
#include "core/SceneObjectPool.h"
#include "data/JsonReader.h"
#include "fighter/NPCCharacter.h"
#include "match/DropItem.h"
#include "match/GamePlayManager.h"
#include "match/GemFlight.h"
#include "match/StageFile.h"
#include "match/StageInfo.h"
#include "match/StageList.h"
#include "match/StageTown.h"
#include "match/TrapController.h"
#include "match/TrapCradle.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"

namespace gemfall {

namespace {

// Slabs are sunk by half of this, so their upper face lies at y = 0, the height everything else is
// placed from.
constexpr float kFloorThickness = 1.0f;
// A target, not an exact size: BuildTiles stretches its tiles to fill a floor with a whole number
// of them.
constexpr float kFloorTileSize = 4.0f;
// How far the ground reaches beyond the arena, so the camera never sees its
// edge.
constexpr float kGroundMargin = 40.0f;
// The weapons' collider sits just inside the wall's, so rays from outside
// meet the wall first.
constexpr float kWeaponWallShrink = 0.98f;

// Materials shared by colour, so the renderer draws alike pieces in one go.
class Palette {
public:
    // The key is the exact float values, so colours that differ in the last digit get separate
    // materials. The result is shared by every piece of that colour: changing it after the call
    // recolours them all.
    std::shared_ptr<Material> Solid(glm::vec3 rgb, glm::vec3 emissive = glm::vec3(0.0f)) {
        const auto key = std::make_tuple(rgb.r, rgb.g, rgb.b, emissive.r, emissive.g, emissive.b);
        // The lookup inserts an empty pointer for a new key, and the test below fills it in
        // through the reference.
        auto& material = solids_[key];
        if (!material) {
            material = std::make_shared<Material>();
            material->color = glm::vec4(rgb, 1.0f);
            material->emissive = emissive;
        }
        return material;
    }
    // Makes a fresh material on each call and leaves it out of the shared map, so a caller may
    // alter it without touching other pieces.
    std::shared_ptr<Material> Glass(glm::vec4 rgba) {
        auto material = std::make_shared<Material>();
        material->color = rgba;
        material->transparent = true;
        material->unlit = true;
        return material;
    }

private:
    std::map<std::tuple<float, float, float, float, float, float>, std::shared_ptr<Material>>
        solids_;
};

// Builds one stage. It holds references to the stage and its look, not copies, so the stage must
// outlive it.
class Builder {
public:
    Builder(const StageFile& stage, FighterBuilder* fighters)
        : stage_(stage), look_(stage.look), fighters_(fighters) {}

    // The root is still inactive on return, and BuildMonsters depends on that: it switches its
    // monsters on while they hang below a sleeping root. BuildFloors must finish its slabs before
    // it lays the ground, but walls, obstacles and traps don't depend on one another.
    GameObject& Build(Transform* parent) {
        GameObject& root = GameObject::Create(stage_.stageName, parent);
        // Inactive before anything is added, so nothing of a template wakes.
        root.SetActive(false);
        StageInfo& info = root.AddComponent<StageInfo>();
        info.stageName = stage_.stageName;
        ApplySettings(info);
        BuildFloors(root);
        BuildWalls(root);
        BuildObstacles(root);
        info.spawnZonePlayer = &BuildPoints(root, "SpawnZonePlayer", stage_.playerSpawns);
        info.spawnZoneNPC = &BuildPoints(root, "SpawnZoneNPC", stage_.npcSpawns);
        info.spawnZoneGem = &BuildPoints(root, "SpawnZoneGem", stage_.gemPoints);
        // Set before BuildMonsters, which is given this object as the parent of its monsters. The
        // group exists even when the stage has none.
        info.npcPlayer = &GameObject::Create("NPCPlayer", &root.transform());
        BuildMonsters(*info.npcPlayer.Get());
        BuildBattleArea(root, info);
        BuildTraps(root);
        BuildTown(root);
        return root;
    }

private:
    // The position is in the parent's space, so below a scaled parent an offset is scaled too.
    // That is why caps and tiles hang on the unscaled group and not on the block or slab they
    // belong to.
    GameObject& Make(std::string name, Transform& parent, glm::vec3 position) {
        GameObject& object = GameObject::Create(std::move(name), &parent);
        object.transform().SetLocalPosition(position);
        return object;
    }

    // An absent value leaves the field as the component set it, so a stage file need name just
    // what differs from the defaults.
    template <class T>
    static void Apply(const std::optional<T>& value, T& field) {
        if (value) {
            field = *value;
        }
    }

    void ApplySettings(StageInfo& info) const {
        Apply(stage_.spawnZoneWidth, info.spawnZoneWidth);
        Apply(stage_.PlayerCount, info.PlayerCount);
        Apply(stage_.PlayTime, info.PlayTime);
        Apply(stage_.respawnWaitTime, info.respawnWaitTime);
        Apply(stage_.useCharacterScale, info.useCharacterScale);
        Apply(stage_.gemRespawnTime, info.gemRespawnTime);
        Apply(stage_.cameraBoundary, info.cameraBoundary);
    }

    // Widens the bounds by a rectangle given as centre and half size. A first floor at (10, 0)
    // with half size (5, 5) gives low (5, -5) and high (15, 5).
    void Extend(glm::vec2 center, glm::vec2 half) {
        low_ = glm::min(low_, center - half);
        high_ = glm::max(high_, center + half);
    }

    // Slabs first, then the ground, whose place and size come from the bounds that all slabs
    // together have widened.
    void BuildFloors(GameObject& root) {
        GameObject& group = Make("Floor", root.transform(), glm::vec3(0.0f));
        const int floorLayer = LayerMask::NameToLayer("Floor");
        const auto floorMaterial = palette_.Solid(look_.floor);
        const auto tileMaterial = palette_.Solid(look_.tile);
        int index = 0;
        for (const StageFile::Floor& floor : stage_.floors) {
            GameObject& slab = Make("Floor" + std::to_string(index++), group.transform(),
                                    {floor.center.x, -kFloorThickness * 0.5f, floor.center.y});
            slab.SetTag("Floor");
            slab.SetLayer(floorLayer);
            // A disc's mesh is made at its real size and the slab keeps a scale of 1, so the bands
            // below can be placed in plain units.
            if (floor.disc) {
                const float radius = floor.radius;
                slab.AddComponent<MeshRenderer>(MeshBuilder::Cylinder(radius, kFloorThickness, 32),
                                                floorMaterial);
                // The collider is the square around the disc, so its corners reach past the drawn
                // rim: at radius 10 they lie about 14.1 from the centre.
                slab.AddComponent<BoxCollider>().size = {radius * 2.0f, kFloorThickness,
                                                         radius * 2.0f};
                // Rings of tiles, so the eye can judge distances on the disc.
                for (float r = radius - 1.0f; r > 2.0f; r -= kFloorTileSize * 2.0f) {
                    // For a radius of 20 the rings end at 19, 11 and 3 and start at 15, 7 and 0.5,
                    // the last held up by the lower limit. The slab's centre is at -0.5, so the
                    // lift of 0.504 puts a band 0.004 above the floor, enough to keep the two
                    // faces from flickering.
                    GameObject& band = Make("Band", slab.transform(),
                                            {0.0f, kFloorThickness * 0.5f + 0.004f, 0.0f});
                    band.AddComponent<MeshRenderer>(
                        MeshBuilder::Ring(std::max(0.5f, r - kFloorTileSize), r, 32), tileMaterial);
                }
                Extend(floor.center, glm::vec2(radius));
                continue;
            }
            // The unit box gets its size from this scale. The tiles are therefore given the group
            // as parent, since below the slab they would be stretched along with it.
            slab.transform().SetLocalScale({floor.size.x, kFloorThickness, floor.size.y});
            slab.AddComponent<MeshRenderer>(unitBox_, floorMaterial);
            slab.AddComponent<BoxCollider>();
            BuildTiles(group, floor.center, floor.size, tileMaterial);
            Extend(floor.center, floor.size * 0.5f);
        }
        // The ground beyond the walls, where thrown things come down.
        const glm::vec2 middle = (low_ + high_) * 0.5f;
        // The margin counts twice, once for each side: floors spanning 40 by 40 give a ground of
        // 120 by 120.
        const glm::vec2 extent = high_ - low_ + glm::vec2(kGroundMargin * 2.0f);
        // Its upper face lies at -0.05, a little below the floors' at 0, so the slabs cover it
        // wherever both exist.
        GameObject& ground = Make("Ground", group.transform(),
                                  {middle.x, -0.05f - kFloorThickness * 0.5f, middle.y});
        // The layer is the same as the slabs', but the tag differs, so the ground beyond the arena
        // can be told from the arena's own floor.
        ground.SetTag("Stage_Floor");
        ground.SetLayer(floorLayer);
        ground.transform().SetLocalScale({extent.x, kFloorThickness, extent.y});
        ground.AddComponent<MeshRenderer>(unitBox_, palette_.Solid(look_.ground));
        ground.AddComponent<BoxCollider>();
    }

    // A checkerboard of slightly darker tiles, drawn only.
    void BuildTiles(GameObject& group, glm::vec2 center, glm::vec2 size,
                    const std::shared_ptr<Material>& material) {
        // The division rounds down and the tile is then stretched to fit. A width of 30 gives 7
        // columns of about 4.29 each; a width of 3 would give none, so the lower limit makes it
        // one column of 3.
        const int columns = std::max(1, static_cast<int>(size.x / kFloorTileSize));
        const int rows = std::max(1, static_cast<int>(size.y / kFloorTileSize));
        const glm::vec2 tile{size.x / static_cast<float>(columns),
                             size.y / static_cast<float>(rows)};
        // One mesh serves all tiles of this floor, as they have the same size.
        const auto mesh = MeshBuilder::Plane(tile);
        // The centre of the first tile, not the floor's corner: with a floor 40 wide at the origin
        // and tiles of 4 it is -20 + 2 = -18.
        const glm::vec2 origin = center - size * 0.5f + tile * 0.5f;
        for (int row = 0; row < rows; ++row) {
            // Even rows take columns 0, 2, 4 and odd rows 1, 3, 5. The places left out show the
            // slab beneath, which is the lighter half of the pattern.
            for (int column = row % 2; column < columns; column += 2) {
                GameObject& piece = Make("Tile", group.transform(),
                                         {origin.x + tile.x * static_cast<float>(column), 0.004f,
                                          origin.y + tile.y * static_cast<float>(row)});
                piece.AddComponent<MeshRenderer>(mesh, material);
            }
        }
    }

    // A solid block standing on the floor, with the collider weapons hit.
    GameObject& Block(const std::string& name, Transform& parent, glm::vec2 center, glm::vec2 size,
                      float height, float yaw, const char* tag,
                      const std::shared_ptr<Material>& material, bool visible = true) {
        // Raised by half its height, so it stands on the parent's y = 0. A caller whose parent is
        // not at floor height has to reset the position, as the rims of round obstacles do.
        GameObject& block = Make(name, parent, {center.x, height * 0.5f, center.y});
        block.SetTag(tag);
        block.SetLayer(LayerMask::NameToLayer("Wall"));
        block.transform().SetLocalEulerAngles({0.0f, yaw, 0.0f});
        block.transform().SetLocalScale({size.x, height, size.y});
        // An invisible block still gets both colliders; its material then goes unused.
        if (visible) {
            block.AddComponent<MeshRenderer>(unitBox_, material);
        }
        block.AddComponent<BoxCollider>();
        GameObject& weaponWall = Make("WeaponWall", block.transform(), glm::vec3(0.0f));
        weaponWall.SetTag("WeaponWall");
        weaponWall.SetLayer(LayerMask::NameToLayer("Wall"));
        // The size is a share of the block's, because the child inherits its scale. On a wall 10
        // long and 1 thick the collider measures 9.8 by 0.98, so it sits 0.1 inside the ends and
        // 0.01 inside the faces.
        weaponWall.AddComponent<BoxCollider>().size = glm::vec3(kWeaponWallShrink);
        return block;
    }

    // Drawn only, without a collider. It is 0.12 thick and centred 0.06 above the height, so it
    // rests on the block, and it juts out 0.06 on each side. Size and yaw must be those given to
    // Block, or the two won't line up.
    void Cap(Transform& parent, glm::vec2 center, glm::vec2 size, float height, float yaw,
             const std::shared_ptr<Material>& material) {
        GameObject& cap = Make("Cap", parent, {center.x, height + 0.06f, center.y});
        cap.transform().SetLocalEulerAngles({0.0f, yaw, 0.0f});
        cap.transform().SetLocalScale({size.x + 0.12f, 0.12f, size.y + 0.12f});
        cap.AddComponent<MeshRenderer>(unitBox_, material);
    }

    void BuildWalls(GameObject& root) {
        GameObject& group = Make("Walls", root.transform(), glm::vec3(0.0f));
        const auto wall = palette_.Solid(look_.wall);
        const auto cap = palette_.Solid(look_.wallCap);
        int index = 0;
        for (const StageFile::Wall& entry : stage_.walls) {
            // A wall's own height wins over the stage's common one, and the cap needs the same
            // result to sit on top.
            const float h = entry.height.value_or(stage_.wallHeight);
            Block("Wall" + std::to_string(index++), group.transform(), entry.center, entry.size, h,
                  entry.yaw, "Wall", wall);
            Cap(group.transform(), entry.center, entry.size, h, entry.yaw, cap);
        }
    }

    void BuildObstacles(GameObject& root) {
        GameObject& group = Make("Obstacles", root.transform(), glm::vec3(0.0f));
        const auto stone = palette_.Solid(look_.obstacle);
        const auto cap = palette_.Solid(look_.obstacleCap);
        int index = 0;
        for (const StageFile::Obstacle& entry : stage_.obstacles) {
            const std::string name = "Obstacle" + std::to_string(index++);
            // Boxes are built like walls, apart from the tag. Every other shape goes on to the
            // round body below.
            if (entry.shape == StageFile::Obstacle::Shape::box) {
                Block(name, group.transform(), entry.center, entry.size, entry.height, entry.yaw,
                      "Obstacle", stone);
                Cap(group.transform(), entry.center, entry.size, entry.height, entry.yaw, cap);
                continue;
            }
            const float radius = entry.radius;
            const float height = entry.height;
            // The number must be even, since the bars below each close two opposite faces.
            const int segments = entry.shape == StageFile::Obstacle::Shape::pillar ? 10 : 16;
            // Round to the eye; to the world a fan of boxes across it, each
            // as wide as one face, so the rim is closed all round.
            GameObject& body =
                Make(name, group.transform(), {entry.center.x, height * 0.5f, entry.center.y});
            body.SetTag("Obstacle");
            body.SetLayer(LayerMask::NameToLayer("Wall"));
            body.AddComponent<MeshRenderer>(MeshBuilder::Cylinder(radius, height, segments), stone);
            // The distance from the centre to the middle of a face. For a pillar of radius 1 with
            // 10 faces it is cos 18° = 0.951, so a bar is 1.902 long and its ends don't stick out
            // beyond the faces.
            const float apothem = radius * std::cos(glm::pi<float>() / segments);
            // The length of one face, made 15 percent wider so that neighbouring bars overlap at
            // the corners. In the same pillar that is 0.618 * 1.15 = 0.711.
            const float face = 2.0f * radius * std::sin(glm::pi<float>() / segments) * 1.15f;
            const int bars = segments / 2;
            for (int i = 0; i < bars; ++i) {
                // Half a turn is enough, as each bar reaches through the centre to the far side.
                // Ten faces take 5 bars at 0, 36, 72, 108 and 144 degrees.
                const float barYaw = 180.0f / static_cast<float>(bars) * static_cast<float>(i);
                // Block lifts its object by half the height, but the body is already there, so the
                // position is set back to zero. Without that the colliders would float half a
                // height above the visible stone.
                Block("Rim", body.transform(), glm::vec2(0.0f), {apothem * 2.0f, face}, height,
                      barYaw, "Obstacle", stone, false)
                    .transform()
                    .SetLocalPosition(glm::vec3(0.0f));
            }
            // Can be a child of the body because the body is not scaled. From the body's middle,
            // half the height leads to its top and 0.08 is half the cap's thickness.
            GameObject& top = Make("Cap", body.transform(), {0.0f, height * 0.5f + 0.08f, 0.0f});
            top.AddComponent<MeshRenderer>(MeshBuilder::Cylinder(radius * 1.12f, 0.16f, segments),
                                           cap);
        }
    }

    // The points are empty objects named after the zone, such as SpawnZoneGem_0, in the order of
    // the file. Without points the zone is still made, so the StageInfo fields have an object to
    // refer to.
    GameObject& BuildPoints(GameObject& root, const char* name,
                            const std::vector<glm::vec2>& points) {
        GameObject& zone = Make(name, root.transform(), glm::vec3(0.0f));
        int index = 0;
        for (const glm::vec2 point : points) {
            Make(std::string(name) + "_" + std::to_string(index++), zone.transform(),
                 {point.x, 0.0f, point.y});
        }
        return zone;
    }

    void BuildBattleArea(GameObject& root, StageInfo& info) {
        // Without an area in the file the StageInfo keeps its own numbers and its battleArea is
        // left unset.
        if (!stage_.battleArea) {
            return;
        }
        const StageFile::BattleArea& area = *stage_.battleArea;
        Apply(area.startSize, info.startBattleAreaSize);
        Apply(area.finishSize, info.finishBattleAreaSize);
        Apply(area.startTime, info.battleAreaStartTime);
        Apply(area.speed, info.battleAreaSpeed);
        // Its scale is the radius: the meshes are of radius 1.
        GameObject& disc =
            Make("BattleArea", root.transform(), {area.center.x, 0.02f, area.center.y});
        GameObject& inside = Make("Inside", disc.transform(), glm::vec3(0.0f));
        inside.AddComponent<MeshRenderer>(MeshBuilder::Disc(1.0f, 48),
                                          palette_.Glass({0.45f, 0.85f, 1.0f, 0.10f}));
        // Being scaled with the disc, the edge grows with it: it covers the outer 3 percent, which
        // is 0.6 wide at a radius of 20. The small lift keeps it clear of the inside.
        GameObject& edge = Make("Edge", disc.transform(), {0.0f, 0.01f, 0.0f});
        edge.AddComponent<MeshRenderer>(MeshBuilder::Ring(0.97f, 1.0f, 64),
                                        palette_.Glass({1.0f, 0.25f, 0.2f, 0.75f}));
        // Hidden on its own account, so waking the stage does not show it. The handle stored in
        // the info is kept for whoever switches it on.
        disc.SetActive(false);
        info.battleArea = &disc;
    }

    // The stage's monsters, each with its model, brain and numbers from its
    // entry; the match places them on the NPC points.
    void BuildMonsters(GameObject& group) {
        // Tested before the builder, so a stage without monsters gives no warning when no builder
        // was passed.
        if (stage_.monsters.empty()) {
            return;
        }
        if (fighters_ == nullptr) {
            Log::Warning(stage_.stageName,
                         ": no fighter builder at hand; its monsters are left out");
            return;
        }
        for (const StageFile::Monster& entry : stage_.monsters) {
            GameObject& monster = fighters_->BuildTemplate(entry.CharacterNo);
            monster.transform().SetParent(&group.transform(), false);
            // Relies on each fighter template carrying an NPCCharacter; the pointer is used
            // without a test.
            NPCCharacter& npc = *monster.GetComponent<NPCCharacter>();
            // These overrides come before the monster is switched on, so it can't start with the
            // template's numbers.
            Apply(entry.AINo, npc.AINo);
            Apply(entry.NPC_hp, npc.NPC_hp);
            Apply(entry.NPC_damage, npc.NPC_damage);
            Apply(entry.NPC_speed, npc.NPC_speed);
            Apply(entry.NPC_dieDropAmount, npc.NPC_dieDropAmount);
            Apply(entry.NPC_dieHPBonus, npc.NPC_dieHPBonus);
            Apply(entry.NPC_dieDamageBonus, npc.NPC_dieDamageBonus);
            // Awake only with the stage it stands on.
            monster.SetActive(true);
        }
    }

    void BuildTraps(GameObject& root) {
        if (stage_.traps.empty()) {
            return;
        }
        GameObject& group = Make("Traps", root.transform(), glm::vec3(0.0f));
        // Both kinds of trap share one count: spikes, a cradle and spikes again become
        // TrapSpikes0, TrapCradle1 and TrapSpikes2.
        int index = 0;
        for (const StageFile::Trap& entry : stage_.traps) {
            if (entry.spikes) {
                BuildSpikes(group, index++, entry);
            } else {
                BuildCradle(group, index++, entry);
            }
        }
    }

    void BuildCradle(GameObject& group, int index, const StageFile::Trap& entry) {
        GameObject& trap = Make("TrapCradle" + std::to_string(index), group.transform(),
                                {entry.center.x, 0.0f, entry.center.y});
        trap.SetTag("Trap");
        auto& trigger = trap.AddComponent<BoxCollider>();
        trigger.isTrigger = true;
        trigger.size = {1.8f, 1.0f, 1.8f};
        // Raised by half its height, so the trigger stands on the floor instead of being half sunk
        // in it.
        trigger.center = {0.0f, 0.5f, 0.0f};
        GameObject& base = Make("Base", trap.transform(), {0.0f, 0.25f, 0.0f});
        base.AddComponent<MeshRenderer>(MeshBuilder::Frustum(0.95f, 0.75f, 0.5f, 8),
                                        palette_.Solid({0.28f, 0.28f, 0.32f}));
        // Lies 0.02 above the top of the base. Of the trap's effects this one starts visible,
        // while the ready cone and the bullet start hidden, so a new trap looks idle.
        GameObject& idle = Make("EffectIdle", trap.transform(), {0.0f, 0.52f, 0.0f});
        idle.AddComponent<MeshRenderer>(MeshBuilder::Ring(0.35f, 0.6f, 16),
                                        palette_.Solid({0.3f, 0.8f, 0.9f}, {0.1f, 0.5f, 0.6f}));
        GameObject& ready = Make("EffectReady", trap.transform(), {0.0f, 0.9f, 0.0f});
        ready.AddComponent<MeshRenderer>(MeshBuilder::Cone(0.45f, 0.8f, 8),
                                         palette_.Solid({1.0f, 0.3f, 0.2f}, {0.8f, 0.2f, 0.1f}));
        ready.SetActive(false);
        GameObject& bullet = Make("TrapBullet", trap.transform(), glm::vec3(0.0f));
        bullet.AddComponent<MeshRenderer>(MeshBuilder::Sphere(0.25f, 8, 6),
                                          palette_.Solid({1.0f, 0.5f, 0.2f}, {0.6f, 0.25f, 0.05f}));
        bullet.SetActive(false);
        auto& cradle = trap.AddComponent<TrapCradle>();
        cradle.EffectIdle = &idle;
        cradle.EffectReady = &ready;
        cradle.Bullet = &bullet;
        // This takes the base object, not a number; the amount of damage goes into the field of
        // that name below.
        cradle.weaponDamage = &base;
        cradle.Distance = entry.distance;
        cradle.ReadyTime = entry.readyTime;
        cradle.damage = entry.damage;
    }

    void BuildSpikes(GameObject& group, int index, const StageFile::Trap& entry) {
        GameObject& trap = Make("TrapSpikes" + std::to_string(index), group.transform(),
                                {entry.center.x, 0.0f, entry.center.y});
        trap.SetTag("Trap");
        auto& controller = trap.AddComponent<TrapController>();
        // The fraction is dropped, not rounded: 12.7 becomes 12.
        controller.Damage = static_cast<int>(entry.damage);
        const float length = entry.length;
        const auto plate = palette_.Solid({0.34f, 0.3f, 0.3f});
        const auto spike = palette_.Solid({0.82f, 0.82f, 0.86f});
        const auto spikeMesh = MeshBuilder::Cone(0.18f, 0.45f, 6);
        // Builds one of two layouts that differ just in the axis the strip runs along. Both are
        // made whichever way the trap lies, so the controller has an object for each.
        const auto makeLayout = [&](const char* name, bool alongZ) -> GameObject& {
            GameObject& layout = Make(name, trap.transform(), glm::vec3(0.0f));
            const glm::vec3 size =
                alongZ ? glm::vec3(1.2f, 0.08f, length) : glm::vec3(length, 0.08f, 1.2f);
            GameObject& base = Make("Plate", layout.transform(), {0.0f, 0.04f, 0.0f});
            base.transform().SetLocalScale(size);
            base.AddComponent<MeshRenderer>(unitBox_, plate);
            // The trigger sits on the layout, not on the plate, whose scale would flatten it to a
            // fraction of its height.
            auto& trigger = layout.AddComponent<BoxCollider>();
            trigger.isTrigger = true;
            trigger.size = {size.x, 0.8f, size.z};
            trigger.center = {0.0f, 0.4f, 0.0f};
            // Rows stand 0.8 apart, the first 0.4 from the end. A length of 4 gives rows at -1.6,
            // -0.8, 0, 0.8 and 1.6, ten spikes in all; multiples of 0.8 leave equal gaps at both
            // ends.
            for (float along = -length * 0.5f + 0.4f; along < length * 0.5f; along += 0.8f) {
                for (const float side : {-0.3f, 0.3f}) {
                    const glm::vec3 at =
                        alongZ ? glm::vec3(side, 0.3f, along) : glm::vec3(along, 0.3f, side);
                    Make("Spike", layout.transform(), at)
                        .AddComponent<MeshRenderer>(spikeMesh, spike);
                }
            }
            return layout;
        };
        GameObject& vertical = makeLayout("TypeVertical", true);
        GameObject& horizontal = makeLayout("TypeHorizontal", false);
        // The layouts carry the triggers, so they need the tag themselves and not just the trap
        // above them.
        vertical.SetTag("Trap");
        horizontal.SetTag("Trap");
        const bool alongZ = entry.alongZ;
        // Exactly one layout is active at a time, chosen by the file's direction.
        vertical.SetActive(alongZ);
        horizontal.SetActive(!alongZ);
        controller.TypeVertical = &vertical;
        controller.TypeHorizontal = &horizontal;
    }

    // A service point of the town: a trigger the fighter walks into, on a
    // pedestal that blocks.
    GameObject& ServicePoint(GameObject& root, const char* name, const char* tag, glm::vec2 at) {
        GameObject& point = Make(name, root.transform(), {at.x, 0.0f, at.y});
        point.SetTag(tag);
        auto& trigger = point.AddComponent<BoxCollider>();
        trigger.isTrigger = true;
        // Wider than the pedestal's collider of 1.6, which leaves a strip of 0.8 on every side
        // where a fighter can stand inside the trigger while the pedestal holds it back.
        trigger.size = {3.2f, 2.0f, 3.2f};
        trigger.center = {0.0f, 1.0f, 0.0f};
        GameObject& pedestal = Make("Pedestal", point.transform(), {0.0f, 0.4f, 0.0f});
        // Tagged and layered like an obstacle, but without the WeaponWall child that Block adds.
        pedestal.SetTag("Obstacle");
        pedestal.SetLayer(LayerMask::NameToLayer("Wall"));
        pedestal.AddComponent<MeshRenderer>(MeshBuilder::Frustum(1.1f, 0.9f, 0.8f, 8),
                                            palette_.Solid({0.86f, 0.82f, 0.74f}));
        pedestal.AddComponent<BoxCollider>().size = {1.6f, 0.8f, 1.6f};
        return point;
    }

    void BuildTown(GameObject& root) {
        if (!stage_.town) {
            return;
        }
        const StageFile::Town& town = *stage_.town;
        GameObject& healer = ServicePoint(root, "Healer", "TownHealer", town.healer);
        const auto green = palette_.Solid({0.3f, 0.9f, 0.45f}, {0.1f, 0.45f, 0.15f});
        // An empty parent for the two bars, so they can be moved or turned as one. Its lowest
        // point is at 1.0, clear of the pedestal's top at 0.8.
        GameObject& cross = Make("Cross", healer.transform(), {0.0f, 1.6f, 0.0f});
        Make("Bar", cross.transform(), glm::vec3(0.0f))
            .AddComponent<MeshRenderer>(MeshBuilder::Box({1.2f, 0.36f, 0.36f}), green);
        Make("Bar", cross.transform(), glm::vec3(0.0f))
            .AddComponent<MeshRenderer>(MeshBuilder::Box({0.36f, 1.2f, 0.36f}), green);

        GameObject& ability = ServicePoint(root, "AbilityHelper", "TownAbility", town.ability);
        Make("Crystal", ability.transform(), {0.0f, 1.7f, 0.0f})
            .AddComponent<MeshRenderer>(MeshBuilder::Gem(0.45f, 1.3f),
                                        palette_.Solid({0.75f, 0.45f, 1.0f}, {0.35f, 0.15f, 0.5f}));

        const float yaw = town.gateYaw;
        GameObject& gate = Make("Gate", root.transform(), {town.gate.x, 0.0f, town.gate.y});
        // The gate's parts are its children, so the sizes below are in its own space and turn with
        // this yaw.
        gate.transform().SetLocalEulerAngles({0.0f, yaw, 0.0f});
        gate.SetTag("TownGate");
        auto& trigger = gate.AddComponent<BoxCollider>();
        trigger.isTrigger = true;
        // Slightly narrower than the opening: the posts stand at 1.9 to each side and are 0.6
        // wide, which leaves 3.2 between them.
        trigger.size = {3.0f, 2.5f, 1.2f};
        trigger.center = {0.0f, 1.25f, 0.0f};
        const auto post = palette_.Solid({0.55f, 0.42f, 0.3f});
        for (const float side : {-1.9f, 1.9f}) {
            GameObject& pole = Make("Post", gate.transform(), {side, 1.5f, 0.0f});
            pole.SetTag("Obstacle");
            pole.SetLayer(LayerMask::NameToLayer("Wall"));
            pole.transform().SetLocalScale({0.6f, 3.0f, 0.6f});
            pole.AddComponent<MeshRenderer>(unitBox_, post);
            pole.AddComponent<BoxCollider>();
        }
        // The posts end at 3.0 and the lintel begins at 2.95, so they overlap without a gap. It is
        // 4.6 long against 4.4 across the posts, jutting out 0.1 at each end.
        GameObject& lintel = Make("Lintel", gate.transform(), {0.0f, 3.2f, 0.0f});
        lintel.transform().SetLocalScale({4.6f, 0.5f, 0.8f});
        lintel.AddComponent<MeshRenderer>(unitBox_, palette_.Solid(look_.obstacleCap));
        GameObject& portal = Make("Portal", gate.transform(), {0.0f, 1.45f, 0.0f});
        // The plane mesh lies flat, as the floor tiles use it, so it is tipped upright here. Its
        // 3.2 by 2.9 then fills the space between the posts, from the floor to just below the
        // lintel.
        portal.transform().SetLocalEulerAngles({-90.0f, 0.0f, 0.0f});
        portal.AddComponent<MeshRenderer>(MeshBuilder::Plane({3.2f, 2.9f}),
                                          palette_.Glass({0.5f, 0.8f, 1.0f, 0.45f}));

        // Only the healer and the ability helper are handed over; the gate is marked by its tag
        // alone.
        auto& stageTown = root.AddComponent<StageTown>();
        stageTown.healer = &healer;
        stageTown.abilityHelper = &ability;
    }

    const StageFile& stage_;
    const StageFile::Look& look_;
    // Makes the monsters; none leaves them out.
    FighterBuilder* fighters_ = nullptr;
    Palette palette_;
    // Shared by all pieces that get their size from the transform's scale instead of from a mesh
    // of their own.
    std::shared_ptr<const Mesh> unitBox_ = MeshBuilder::Box();
    // The bounds start inside out, so the first Extend replaces both corners. They mean something
    // only after at least one floor.
    glm::vec2 low_{1e9f};
    glm::vec2 high_{-1e9f};
};

}  // namespace

// Looks for the file under stages/ and returns null if it can't be read or its content is refused,
// so callers must test the result. The error is logged here and needs no second message.
GameObject* StageBuilder::BuildTemplate(std::string_view fileName, Transform* parent,
                                        FighterBuilder* fighters) {
    JsonReader reader("stages/" + std::string(fileName));
    const std::optional<StageFile> stage =
        reader.ReadFile() ? StageFile::Read(reader) : std::nullopt;
    if (!stage) {
        Log::Error("Stage file ", reader.file(), " is refused (", reader.problems(),
                   reader.problems() == 1 ? " problem" : " problems",
                   " above); the game goes on without it");
        return nullptr;
    }
    return &BuildTemplate(*stage, parent, fighters);
}

// A new Builder for each call, so palette and bounds start empty and materials are not shared
// between stages.
GameObject& StageBuilder::BuildTemplate(const StageFile& stage, Transform* parent,
                                        FighterBuilder* fighters) {
    return Builder(stage, fighters).Build(parent);
}

StageBuilder::StageFiles StageBuilder::ReadStageFiles(const JsonReader::Sink& problems) {
    StageFiles files;
    JsonReader reader(std::string(kStageListFile), problems);
    // An unreadable file or a root that is no object gives an empty result, with neither arenas
    // nor a town.
    if (!reader.ReadFile() || !reader.Root().IsObject(true)) {
        Log::Error("No list of stages in ", kStageListFile, "; there are no arenas");
        return files;
    }
    const JsonReader::Node arenas = reader.Root()["arenas"];
    const std::optional<std::size_t> count = arenas.List(kMostArenas, true);
    // A missing count ends the loop before its first pass, so a list that can't be used leaves no
    // arenas but the town is still read.
    for (std::size_t i = 0; count && i < *count; ++i) {
        // A slot of a name that is no text stays, so later arenas keep their
        // index.
        std::string name;
        arenas[i].Read(name, kLongestFileName, true);
        files.arenas.push_back(std::move(name));
    }
    reader.Root()["town"].Read(files.town, kLongestFileName, true);
    return files;
}

GameObject& StageBuilder::BuildGemTemplate(Transform* parent) {
    GameObject& gem = GameObject::Create("Gem", parent);
    // Put to sleep before any component is added, so that none wakes on the template itself.
    gem.SetActive(false);
    gem.AddComponent<DropItem>().type = PlayItemType::gem;
    auto& trigger = gem.AddComponent<SphereCollider>();
    trigger.isTrigger = true;
    trigger.radius = 0.6f;
    // With a radius of 0.6 around a height of 0.5 the trigger reaches from just below the floor up
    // to 1.1, enclosing the stone.
    trigger.center = {0.0f, 0.5f, 0.0f};
    auto material = std::make_shared<Material>();
    material->color = {0.35f, 0.9f, 1.0f, 1.0f};
    material->emissive = {0.1f, 0.35f, 0.45f};
    // BuildGemFlightTemplate looks this child up by name, so the two names must change together.
    GameObject& stone = GameObject::Create("Stone", &gem.transform());
    stone.transform().SetLocalPosition({0.0f, 0.55f, 0.0f});
    auto& renderer = stone.AddComponent<MeshRenderer>(MeshBuilder::Gem(0.3f, 0.7f), material);
    renderer.castShadow = true;
    // A gem lying there sparkles now and then.
    EffectBuilder::AddGlint(gem.transform(), {0.12f, 0.95f, -0.1f}, 1.1f, false);
    return gem;
}

// Expects a gem with a child called Stone that has a MeshRenderer. If either is missing, the
// flight object is still returned but has nothing to draw.
GameObject& StageBuilder::BuildGemFlightTemplate(Transform* parent, const GameObject& gem) {
    GameObject& flight = GameObject::Create("GemFlight", parent);
    flight.SetActive(false);
    flight.AddComponent<GemFlight>();
    // The gem's own mesh and material: every gem, lying or flying, is drawn
    // in one go.
    if (const Transform* stone = gem.transform().Find("Stone")) {
        if (const auto* look = stone->gameObject().GetComponent<MeshRenderer>()) {
            // Left at the parent's origin, unlike the lying gem's stone at 0.55, so the flight's
            // position is the middle of the visible gem.
            GameObject& shown = GameObject::Create("Stone", &flight.transform());
            shown.AddComponent<MeshRenderer>(look->mesh(), look->material());
        }
    }
    return flight;
}

GameObject& StageBuilder::BuildHPItemTemplate(Transform* parent) {
    GameObject& item = GameObject::Create("HPItem", parent);
    item.SetActive(false);
    item.AddComponent<DropItem>().type = PlayItemType::heal;
    auto& trigger = item.AddComponent<SphereCollider>();
    trigger.isTrigger = true;
    trigger.radius = 0.6f;
    trigger.center = {0.0f, 0.5f, 0.0f};
    auto material = std::make_shared<Material>();
    material->color = {1.0f, 0.3f, 0.35f, 1.0f};
    material->emissive = {0.4f, 0.05f, 0.08f};
    // A red cross: two crossed bars.
    for (const glm::vec3 size : {glm::vec3(0.6f, 0.2f, 0.2f), glm::vec3(0.2f, 0.6f, 0.2f)}) {
        // Both bars share a centre at 0.55, so the upright one spans 0.25 to 0.85 and the item
        // hovers above the floor.
        GameObject& bar = GameObject::Create("Cross", &item.transform());
        bar.transform().SetLocalPosition({0.0f, 0.55f, 0.0f});
        auto& renderer = bar.AddComponent<MeshRenderer>(MeshBuilder::Box(size), material);
        renderer.castShadow = true;
    }
    return item;
}

// Needs the GamePlayManager to exist beforehand if the arenas are to have monsters: its
// FighterFactory supplies the builder. Without one the stages are still built, their monsters are
// left out, and no item templates are made.
void StageBuilder::BuildStageList() {
    GameObject& templates = GameObject::Create("StageTemplates");
    // The holder sleeps, so nothing below it runs, whatever its own state. The StageList sits on a
    // separate object that stays active.
    templates.SetActive(false);
    GameObject& listObject = GameObject::Create("StageList");
    StageList& list = listObject.AddComponent<StageList>();
    const StageFiles files = ReadStageFiles();
    GamePlayManager* match = GamePlayManager::instance();
    FighterFactory* factory = match ? match->gameObject().GetComponent<FighterFactory>() : nullptr;
    FighterBuilder* fighters = factory ? &factory->builder() : nullptr;
    for (const std::string& file : files.arenas) {
        GameObject* arena =
            file.empty() ? nullptr : BuildTemplate(file, &templates.transform(), fighters);
        if (file.empty()) {
            Log::Error("stages/stages.json names an arena that is not a file name; it is skipped");
        }
        // A null is stored for a skipped or refused arena to keep the numbering: if the second of
        // three names is empty, the third is still at index 2. Whoever reads the list must expect
        // such gaps.
        list.stageList.emplace_back(arena);
    }
    if (!files.town.empty()) {
        // No fighter builder is passed, so monsters listed in a town's file would be left out with
        // a warning.
        list.stageTown = BuildTemplate(files.town, &templates.transform());
    }
    if (match != nullptr) {
        // Templates already set on the manager are kept; just the empty places are filled.
        if (!match->DropItem) {
            match->DropItem = &BuildGemTemplate(&templates.transform());
        }
        if (!match->HPItem) {
            match->HPItem = &BuildHPItemTemplate(&templates.transform());
        }
        // Comes after the gem because it copies the look of whatever DropItem now holds, be it the
        // one built here or one set before.
        if (!match->gemFlight && match->DropItem) {
            match->gemFlight = &BuildGemFlightTemplate(&templates.transform(), *match->DropItem);
        }
    }
}

}  // namespace gemfall
