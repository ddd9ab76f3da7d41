#include "content/StageBuilder.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <tuple>

#include "content/FighterFactory.h"
#include "core/SceneObjectPool.h"
#include "data/ConfigFile.h"
#include "fighter/NPCCharacter.h"
#include "match/DropItem.h"
#include "match/GamePlayManager.h"
#include "match/JsonField.h"
#include "match/StageInfo.h"
#include "match/StageList.h"
#include "match/StageTown.h"
#include "match/TrapController.h"
#include "match/TrapCradle.h"
#include "platform/BoxCollider.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/LayerMask.h"
#include "platform/Light.h"
#include "platform/Log.h"
#include "platform/Material.h"
#include "platform/MeshBuilder.h"
#include "platform/MeshRenderer.h"
#include "platform/SphereCollider.h"
#include "platform/Transform.h"

namespace gemfall {

namespace {

using Json = nlohmann::ordered_json;

constexpr float kFloorThickness = 1.0f;
constexpr float kTileSize = 4.0f;
// How far the ground reaches beyond the arena, so the camera never sees its
// edge.
constexpr float kGroundMargin = 40.0f;
// The weapons' collider sits just inside the wall's, so rays from outside
// meet the wall first.
constexpr float kWeaponWallShrink = 0.98f;

glm::vec3 Rgb(const Json& value, glm::vec3 fallback) {
    if (value.is_array() && value.size() == 3 &&
        std::all_of(value.begin(), value.end(), [](const Json& v) { return v.is_number(); })) {
        return {value[0].get<float>(), value[1].get<float>(), value[2].get<float>()};
    }
    return fallback;
}

// Reads one stage file; the first broken member ends the build with a log
// line naming the file and the member.
class StageReader {
public:
    StageReader(std::string_view file, const Json& json) : file_(file), json_(json) {}

    bool ok() const { return ok_; }
    const std::string& file() const { return file_; }

    void Fail(std::string_view what) {
        if (ok_) {
            Log::Error("Stage file ", file_, " is broken: ", what, "; the stage is skipped");
        }
        ok_ = false;
    }

    std::optional<glm::vec2> Point(const Json& value, std::string_view what) {
        if (value.is_array() && value.size() == 2 && value[0].is_number() && value[1].is_number()) {
            return glm::vec2(value[0].get<float>(), value[1].get<float>());
        }
        Fail(std::string(what) + " is not an [x, z] pair");
        return std::nullopt;
    }

    // Member `key` as an array; a missing optional one is empty.
    const Json& Array(const Json& object, std::string_view key, bool required) {
        static const Json empty = Json::array();
        const auto found = object.find(key);
        if (found == object.end()) {
            if (required) {
                Fail("'" + std::string(key) + "' is missing");
            }
            return empty;
        }
        if (!found->is_array()) {
            Fail("'" + std::string(key) + "' is not an array");
            return empty;
        }
        return *found;
    }

    std::vector<glm::vec2> Points(std::string_view key, bool required) {
        std::vector<glm::vec2> points;
        for (const Json& value : Array(json_, key, required)) {
            if (const auto p = Point(value, key)) {
                points.push_back(*p);
            }
        }
        return points;
    }

    float Number(const Json& object, std::string_view key, float fallback) {
        float value = fallback;
        ReadJsonField(object, key, value, file_);
        return value;
    }

private:
    std::string file_;
    const Json& json_;
    bool ok_ = true;
};

// Materials shared by colour, so the renderer draws alike pieces in one go.
class Palette {
public:
    std::shared_ptr<Material> Solid(glm::vec3 rgb, glm::vec3 emissive = glm::vec3(0.0f)) {
        const auto key = std::make_tuple(rgb.r, rgb.g, rgb.b, emissive.r, emissive.g, emissive.b);
        auto& material = solids_[key];
        if (!material) {
            material = std::make_shared<Material>();
            material->color = glm::vec4(rgb, 1.0f);
            material->emissive = emissive;
        }
        return material;
    }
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

struct Look {
    glm::vec3 floor{0.80f, 0.72f, 0.56f};
    glm::vec3 tile{0.75f, 0.66f, 0.50f};
    glm::vec3 ground{0.42f, 0.62f, 0.36f};
    glm::vec3 wall{0.40f, 0.46f, 0.58f};
    glm::vec3 wallCap{0.62f, 0.68f, 0.78f};
    glm::vec3 obstacle{0.64f, 0.58f, 0.52f};
    glm::vec3 obstacleCap{0.93f, 0.60f, 0.32f};
};

class Builder {
public:
    Builder(StageReader& reader, const Json& json, FighterBuilder* fighters)
        : reader_(reader), json_(json), fighters_(fighters) {
        if (const auto colors = json.find("colors"); colors != json.end()) {
            look_.floor = Rgb(colors->value("floor", Json()), look_.floor);
            look_.tile = Rgb(colors->value("tile", Json()), look_.tile);
            look_.ground = Rgb(colors->value("ground", Json()), look_.ground);
            look_.wall = Rgb(colors->value("wall", Json()), look_.wall);
            look_.wallCap = Rgb(colors->value("wallCap", Json()), look_.wallCap);
            look_.obstacle = Rgb(colors->value("obstacle", Json()), look_.obstacle);
            look_.obstacleCap = Rgb(colors->value("obstacleCap", Json()), look_.obstacleCap);
        }
    }

    GameObject* Build(Transform* parent) {
        std::string name = "Stage";
        ReadJsonField(json_, "stageName", name, reader_.file());
        GameObject& root = GameObject::Create(name, parent);
        // Inactive before anything is added, so nothing of a template wakes.
        root.SetActive(false);
        StageInfo& info = root.AddComponent<StageInfo>();
        info.stageName = name;
        ReadSettings(info);
        BuildFloors(root);
        BuildWalls(root);
        BuildObstacles(root);
        info.spawnZonePlayer = &BuildPoints(root, "SpawnZonePlayer", "playerSpawns", true);
        info.spawnZoneNPC = &BuildPoints(root, "SpawnZoneNPC", "npcSpawns", false);
        info.spawnZoneGem = &BuildPoints(root, "SpawnZoneGem", "gemPoints", false);
        info.npcPlayer = &GameObject::Create("NPCPlayer", &root.transform());
        BuildMonsters(*info.npcPlayer.Get(), info);
        BuildBattleArea(root, info);
        BuildTraps(root);
        BuildTown(root);
        if (!reader_.ok()) {
            Object::DestroyImmediate(root);
            return nullptr;
        }
        return &root;
    }

private:
    GameObject& Make(std::string name, Transform& parent, glm::vec3 position) {
        GameObject& object = GameObject::Create(std::move(name), &parent);
        object.transform().SetLocalPosition(position);
        return object;
    }

    void ReadSettings(StageInfo& info) {
        const std::string& file = reader_.file();
        ReadJsonField(json_, "spawnZoneWidth", info.spawnZoneWidth, file);
        ReadJsonField(json_, "PlayerCount", info.PlayerCount, file);
        ReadJsonField(json_, "PlayTime", info.PlayTime, file);
        ReadJsonField(json_, "respawnWaitTime", info.respawnWaitTime, file);
        ReadJsonField(json_, "useCharacterScale", info.useCharacterScale, file);
        ReadJsonField(json_, "gemRespawnTime", info.gemRespawnTime, file);
        if (const auto bounds = json_.find("cameraBoundary"); bounds != json_.end()) {
            if (bounds->is_array() && bounds->size() == 4 &&
                std::all_of(bounds->begin(), bounds->end(),
                            [](const Json& v) { return v.is_number(); })) {
                info.cameraBoundary = {(*bounds)[0].get<float>(), (*bounds)[1].get<float>(),
                                       (*bounds)[2].get<float>(), (*bounds)[3].get<float>()};
            } else {
                reader_.Fail("'cameraBoundary' is not [minX, maxX, minZ, maxZ]");
            }
        }
    }

    void Extend(glm::vec2 center, glm::vec2 half) {
        low_ = glm::min(low_, center - half);
        high_ = glm::max(high_, center + half);
    }

    void BuildFloors(GameObject& root) {
        GameObject& group = Make("Floor", root.transform(), glm::vec3(0.0f));
        const int floorLayer = LayerMask::NameToLayer("Floor");
        const auto floorMaterial = palette_.Solid(look_.floor);
        const auto tileMaterial = palette_.Solid(look_.tile);
        const Json& floors = reader_.Array(json_, "floors", true);
        if (floors.empty()) {
            reader_.Fail("there is no floor");
        }
        int index = 0;
        for (const Json& floor : floors) {
            const auto center = reader_.Point(floor.value("center", Json()), "a floor's centre");
            if (!center) {
                continue;
            }
            GameObject& slab = Make("Floor" + std::to_string(index++), group.transform(),
                                    {center->x, -kFloorThickness * 0.5f, center->y});
            slab.SetTag("Floor");
            slab.SetLayer(floorLayer);
            if (floor.value("shape", "box") == "disc") {
                const float radius = reader_.Number(floor, "radius", 10.0f);
                slab.AddComponent<MeshRenderer>(MeshBuilder::Cylinder(radius, kFloorThickness, 32),
                                                floorMaterial);
                slab.AddComponent<BoxCollider>().size = {radius * 2.0f, kFloorThickness,
                                                         radius * 2.0f};
                // Rings of tiles, so the eye can judge distances on the disc.
                for (float r = radius - 1.0f; r > 2.0f; r -= kTileSize * 2.0f) {
                    GameObject& band = Make("Band", slab.transform(),
                                            {0.0f, kFloorThickness * 0.5f + 0.004f, 0.0f});
                    band.AddComponent<MeshRenderer>(
                        MeshBuilder::Ring(std::max(0.5f, r - kTileSize), r, 32), tileMaterial);
                }
                Extend(*center, glm::vec2(radius));
                continue;
            }
            const auto size = reader_.Point(floor.value("size", Json()), "a floor's size");
            if (!size) {
                continue;
            }
            slab.transform().SetLocalScale({size->x, kFloorThickness, size->y});
            slab.AddComponent<MeshRenderer>(unitBox_, floorMaterial);
            slab.AddComponent<BoxCollider>();
            BuildTiles(group, *center, *size, tileMaterial);
            Extend(*center, *size * 0.5f);
        }
        // The ground beyond the walls, where thrown things come down.
        const glm::vec2 middle = (low_ + high_) * 0.5f;
        const glm::vec2 extent = high_ - low_ + glm::vec2(kGroundMargin * 2.0f);
        GameObject& ground = Make("Ground", group.transform(),
                                  {middle.x, -0.05f - kFloorThickness * 0.5f, middle.y});
        ground.SetTag("Stage_Floor");
        ground.SetLayer(floorLayer);
        ground.transform().SetLocalScale({extent.x, kFloorThickness, extent.y});
        ground.AddComponent<MeshRenderer>(unitBox_, palette_.Solid(look_.ground));
        ground.AddComponent<BoxCollider>();
    }

    // A checkerboard of slightly darker tiles, drawn only.
    void BuildTiles(GameObject& group, glm::vec2 center, glm::vec2 size,
                    const std::shared_ptr<Material>& material) {
        const int columns = std::max(1, static_cast<int>(size.x / kTileSize));
        const int rows = std::max(1, static_cast<int>(size.y / kTileSize));
        const glm::vec2 tile{size.x / static_cast<float>(columns),
                             size.y / static_cast<float>(rows)};
        const auto mesh = MeshBuilder::Plane(tile);
        const glm::vec2 origin = center - size * 0.5f + tile * 0.5f;
        for (int row = 0; row < rows; ++row) {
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
        GameObject& block = Make(name, parent, {center.x, height * 0.5f, center.y});
        block.SetTag(tag);
        block.SetLayer(LayerMask::NameToLayer("Wall"));
        block.transform().SetLocalEulerAngles({0.0f, yaw, 0.0f});
        block.transform().SetLocalScale({size.x, height, size.y});
        if (visible) {
            block.AddComponent<MeshRenderer>(unitBox_, material);
        }
        block.AddComponent<BoxCollider>();
        GameObject& weaponWall = Make("WeaponWall", block.transform(), glm::vec3(0.0f));
        weaponWall.SetTag("WeaponWall");
        weaponWall.SetLayer(LayerMask::NameToLayer("Wall"));
        weaponWall.AddComponent<BoxCollider>().size = glm::vec3(kWeaponWallShrink);
        return block;
    }

    void Cap(Transform& parent, glm::vec2 center, glm::vec2 size, float height, float yaw,
             const std::shared_ptr<Material>& material) {
        GameObject& cap = Make("Cap", parent, {center.x, height + 0.06f, center.y});
        cap.transform().SetLocalEulerAngles({0.0f, yaw, 0.0f});
        cap.transform().SetLocalScale({size.x + 0.12f, 0.12f, size.y + 0.12f});
        cap.AddComponent<MeshRenderer>(unitBox_, material);
    }

    void BuildWalls(GameObject& root) {
        GameObject& group = Make("Walls", root.transform(), glm::vec3(0.0f));
        const float height = reader_.Number(json_, "wallHeight", 2.0f);
        const auto wall = palette_.Solid(look_.wall);
        const auto cap = palette_.Solid(look_.wallCap);
        int index = 0;
        for (const Json& entry : reader_.Array(json_, "walls", true)) {
            const auto center = reader_.Point(entry.value("center", Json()), "a wall's centre");
            const auto size = reader_.Point(entry.value("size", Json()), "a wall's size");
            if (!center || !size) {
                continue;
            }
            const float yaw = reader_.Number(entry, "yaw", 0.0f);
            const float h = reader_.Number(entry, "height", height);
            Block("Wall" + std::to_string(index++), group.transform(), *center, *size, h, yaw,
                  "Wall", wall);
            Cap(group.transform(), *center, *size, h, yaw, cap);
        }
    }

    void BuildObstacles(GameObject& root) {
        GameObject& group = Make("Obstacles", root.transform(), glm::vec3(0.0f));
        const auto stone = palette_.Solid(look_.obstacle);
        const auto cap = palette_.Solid(look_.obstacleCap);
        int index = 0;
        for (const Json& entry : reader_.Array(json_, "obstacles", false)) {
            const auto center =
                reader_.Point(entry.value("center", Json()), "an obstacle's centre");
            if (!center) {
                continue;
            }
            const std::string shape = entry.value("shape", "box");
            const float height = reader_.Number(entry, "height", 2.0f);
            const float yaw = reader_.Number(entry, "yaw", 0.0f);
            const std::string name = "Obstacle" + std::to_string(index++);
            if (shape == "box") {
                const auto size = reader_.Point(entry.value("size", Json()), "an obstacle's size");
                if (!size) {
                    continue;
                }
                Block(name, group.transform(), *center, *size, height, yaw, "Obstacle", stone);
                Cap(group.transform(), *center, *size, height, yaw, cap);
            } else if (shape == "pillar" || shape == "round") {
                const float radius = reader_.Number(entry, "radius", 0.7f);
                const int segments = shape == "pillar" ? 10 : 16;
                // Round to the eye; to the world a fan of boxes across it, each
                // as wide as one face, so the rim is closed all round.
                GameObject& body =
                    Make(name, group.transform(), {center->x, height * 0.5f, center->y});
                body.SetTag("Obstacle");
                body.SetLayer(LayerMask::NameToLayer("Wall"));
                body.AddComponent<MeshRenderer>(MeshBuilder::Cylinder(radius, height, segments),
                                                stone);
                const float apothem = radius * std::cos(glm::pi<float>() / segments);
                const float face = 2.0f * radius * std::sin(glm::pi<float>() / segments) * 1.15f;
                const int bars = segments / 2;
                for (int i = 0; i < bars; ++i) {
                    const float barYaw = 180.0f / static_cast<float>(bars) * static_cast<float>(i);
                    Block("Rim", body.transform(), glm::vec2(0.0f), {apothem * 2.0f, face}, height,
                          barYaw, "Obstacle", stone, false)
                        .transform()
                        .SetLocalPosition(glm::vec3(0.0f));
                }
                GameObject& top =
                    Make("Cap", body.transform(), {0.0f, height * 0.5f + 0.08f, 0.0f});
                top.AddComponent<MeshRenderer>(
                    MeshBuilder::Cylinder(radius * 1.12f, 0.16f, segments), cap);
            } else {
                reader_.Fail("an obstacle has the unknown shape '" + shape + "'");
            }
        }
    }

    GameObject& BuildPoints(GameObject& root, const char* name, std::string_view key,
                            bool required) {
        GameObject& zone = Make(name, root.transform(), glm::vec3(0.0f));
        int index = 0;
        for (const glm::vec2 point : reader_.Points(key, required)) {
            Make(std::string(name) + "_" + std::to_string(index++), zone.transform(),
                 {point.x, 0.0f, point.y});
        }
        return zone;
    }

    void BuildBattleArea(GameObject& root, StageInfo& info) {
        const auto found = json_.find("battleArea");
        if (found == json_.end()) {
            return;
        }
        const Json& area = *found;
        const auto center = reader_.Point(area.value("center", Json()), "the battle area's centre");
        if (!center) {
            return;
        }
        info.startBattleAreaSize = reader_.Number(area, "startSize", info.startBattleAreaSize);
        info.finishBattleAreaSize = reader_.Number(area, "finishSize", info.finishBattleAreaSize);
        info.battleAreaStartTime = reader_.Number(area, "startTime", info.battleAreaStartTime);
        info.battleAreaSpeed = reader_.Number(area, "speed", info.battleAreaSpeed);
        // Its scale is the radius: the meshes are of radius 1.
        GameObject& disc = Make("BattleArea", root.transform(), {center->x, 0.02f, center->y});
        GameObject& inside = Make("Inside", disc.transform(), glm::vec3(0.0f));
        inside.AddComponent<MeshRenderer>(MeshBuilder::Disc(1.0f, 48),
                                          palette_.Glass({0.45f, 0.85f, 1.0f, 0.10f}));
        GameObject& edge = Make("Edge", disc.transform(), {0.0f, 0.01f, 0.0f});
        edge.AddComponent<MeshRenderer>(MeshBuilder::Ring(0.97f, 1.0f, 64),
                                        palette_.Glass({1.0f, 0.25f, 0.2f, 0.75f}));
        disc.SetActive(false);
        info.battleArea = &disc;
    }

    // The stage's monsters, each with its model, brain and numbers from its
    // entry; the match places them on the NPC points.
    void BuildMonsters(GameObject& group, const StageInfo& info) {
        const Json& monsters = reader_.Array(json_, "npcs", false);
        if (monsters.empty()) {
            return;
        }
        const std::string& file = reader_.file();
        if (fighters_ == nullptr) {
            Log::Warning(file, ": no fighter builder at hand; its monsters are left out");
            return;
        }
        const int points = info.spawnZoneNPC ? info.spawnZoneNPC->transform().childCount() : 0;
        int made = 0;
        for (const Json& entry : monsters) {
            int characterNo = 0;
            if (!ReadJsonField(entry, "CharacterNo", characterNo, file) || characterNo < 101) {
                Log::Warning(file, ": a monster without a CharacterNo of 101 or more; skipped");
                continue;
            }
            if (made >= points) {
                Log::Warning(file, ": more monsters than NPC points; the rest are left out");
                break;
            }
            GameObject& monster = fighters_->BuildTemplate(characterNo);
            monster.transform().SetParent(&group.transform(), false);
            NPCCharacter& npc = *monster.GetComponent<NPCCharacter>();
            ReadJsonField(entry, "AINo", npc.AINo, file);
            ReadJsonField(entry, "NPC_hp", npc.NPC_hp, file);
            ReadJsonField(entry, "NPC_damage", npc.NPC_damage, file);
            ReadJsonField(entry, "NPC_speed", npc.NPC_speed, file);
            ReadJsonField(entry, "NPC_dieDropAmount", npc.NPC_dieDropAmount, file);
            ReadJsonField(entry, "NPC_dieHPBonus", npc.NPC_dieHPBonus, file);
            ReadJsonField(entry, "NPC_dieDamageBonus", npc.NPC_dieDamageBonus, file);
            // Awake only with the stage it stands on.
            monster.SetActive(true);
            ++made;
        }
    }

    void BuildTraps(GameObject& root) {
        const Json& traps = reader_.Array(json_, "traps", false);
        if (traps.empty()) {
            return;
        }
        GameObject& group = Make("Traps", root.transform(), glm::vec3(0.0f));
        int index = 0;
        for (const Json& entry : traps) {
            const auto center = reader_.Point(entry.value("center", Json()), "a trap's centre");
            if (!center) {
                continue;
            }
            const std::string type = entry.value("type", "cradle");
            if (type == "cradle") {
                BuildCradle(group, index++, *center, entry);
            } else if (type == "spikes") {
                BuildSpikes(group, index++, *center, entry);
            } else {
                reader_.Fail("a trap has the unknown type '" + type + "'");
            }
        }
    }

    void BuildCradle(GameObject& group, int index, glm::vec2 center, const Json& entry) {
        GameObject& trap = Make("TrapCradle" + std::to_string(index), group.transform(),
                                {center.x, 0.0f, center.y});
        trap.SetTag("Trap");
        auto& trigger = trap.AddComponent<BoxCollider>();
        trigger.isTrigger = true;
        trigger.size = {1.8f, 1.0f, 1.8f};
        trigger.center = {0.0f, 0.5f, 0.0f};
        GameObject& base = Make("Base", trap.transform(), {0.0f, 0.25f, 0.0f});
        base.AddComponent<MeshRenderer>(MeshBuilder::Frustum(0.95f, 0.75f, 0.5f, 8),
                                        palette_.Solid({0.28f, 0.28f, 0.32f}));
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
        cradle.weaponDamage = &base;
        cradle.Distance = reader_.Number(entry, "distance", 6.0f);
        cradle.ReadyTime = reader_.Number(entry, "readyTime", 1.0f);
        cradle.damage = reader_.Number(entry, "damage", 10.0f);
    }

    void BuildSpikes(GameObject& group, int index, glm::vec2 center, const Json& entry) {
        GameObject& trap = Make("TrapSpikes" + std::to_string(index), group.transform(),
                                {center.x, 0.0f, center.y});
        trap.SetTag("Trap");
        auto& controller = trap.AddComponent<TrapController>();
        controller.Damage = static_cast<int>(reader_.Number(entry, "damage", 10.0f));
        const float length = reader_.Number(entry, "length", 4.0f);
        const auto plate = palette_.Solid({0.34f, 0.3f, 0.3f});
        const auto spike = palette_.Solid({0.82f, 0.82f, 0.86f});
        const auto spikeMesh = MeshBuilder::Cone(0.18f, 0.45f, 6);
        const auto makeLayout = [&](const char* name, bool alongZ) -> GameObject& {
            GameObject& layout = Make(name, trap.transform(), glm::vec3(0.0f));
            const glm::vec3 size =
                alongZ ? glm::vec3(1.2f, 0.08f, length) : glm::vec3(length, 0.08f, 1.2f);
            GameObject& base = Make("Plate", layout.transform(), {0.0f, 0.04f, 0.0f});
            base.transform().SetLocalScale(size);
            base.AddComponent<MeshRenderer>(unitBox_, plate);
            auto& trigger = layout.AddComponent<BoxCollider>();
            trigger.isTrigger = true;
            trigger.size = {size.x, 0.8f, size.z};
            trigger.center = {0.0f, 0.4f, 0.0f};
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
        vertical.SetTag("Trap");
        horizontal.SetTag("Trap");
        const bool alongZ = entry.value("orientation", "vertical") != "horizontal";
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
        trigger.size = {3.2f, 2.0f, 3.2f};
        trigger.center = {0.0f, 1.0f, 0.0f};
        GameObject& pedestal = Make("Pedestal", point.transform(), {0.0f, 0.4f, 0.0f});
        pedestal.SetTag("Obstacle");
        pedestal.SetLayer(LayerMask::NameToLayer("Wall"));
        pedestal.AddComponent<MeshRenderer>(MeshBuilder::Frustum(1.1f, 0.9f, 0.8f, 8),
                                            palette_.Solid({0.86f, 0.82f, 0.74f}));
        pedestal.AddComponent<BoxCollider>().size = {1.6f, 0.8f, 1.6f};
        return point;
    }

    void BuildTown(GameObject& root) {
        const auto found = json_.find("town");
        if (found == json_.end()) {
            return;
        }
        const Json& town = *found;
        const auto healerAt = reader_.Point(town.value("healer", Json()), "the town's healer");
        const auto abilityAt =
            reader_.Point(town.value("ability", Json()), "the town's ability stand");
        const auto gateAt = reader_.Point(town.value("gate", Json()), "the town's gate");
        if (!healerAt || !abilityAt || !gateAt) {
            return;
        }
        GameObject& healer = ServicePoint(root, "Healer", "TownHealer", *healerAt);
        const auto green = palette_.Solid({0.3f, 0.9f, 0.45f}, {0.1f, 0.45f, 0.15f});
        GameObject& cross = Make("Cross", healer.transform(), {0.0f, 1.6f, 0.0f});
        Make("Bar", cross.transform(), glm::vec3(0.0f))
            .AddComponent<MeshRenderer>(MeshBuilder::Box({1.2f, 0.36f, 0.36f}), green);
        Make("Bar", cross.transform(), glm::vec3(0.0f))
            .AddComponent<MeshRenderer>(MeshBuilder::Box({0.36f, 1.2f, 0.36f}), green);

        GameObject& ability = ServicePoint(root, "AbilityHelper", "TownAbility", *abilityAt);
        Make("Crystal", ability.transform(), {0.0f, 1.7f, 0.0f})
            .AddComponent<MeshRenderer>(MeshBuilder::Gem(0.45f, 1.3f),
                                        palette_.Solid({0.75f, 0.45f, 1.0f}, {0.35f, 0.15f, 0.5f}));

        const float yaw = reader_.Number(town, "gateYaw", 0.0f);
        GameObject& gate = Make("Gate", root.transform(), {gateAt->x, 0.0f, gateAt->y});
        gate.transform().SetLocalEulerAngles({0.0f, yaw, 0.0f});
        gate.SetTag("TownGate");
        auto& trigger = gate.AddComponent<BoxCollider>();
        trigger.isTrigger = true;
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
        GameObject& lintel = Make("Lintel", gate.transform(), {0.0f, 3.2f, 0.0f});
        lintel.transform().SetLocalScale({4.6f, 0.5f, 0.8f});
        lintel.AddComponent<MeshRenderer>(unitBox_, palette_.Solid(look_.obstacleCap));
        GameObject& portal = Make("Portal", gate.transform(), {0.0f, 1.45f, 0.0f});
        portal.transform().SetLocalEulerAngles({-90.0f, 0.0f, 0.0f});
        portal.AddComponent<MeshRenderer>(MeshBuilder::Plane({3.2f, 2.9f}),
                                          palette_.Glass({0.5f, 0.8f, 1.0f, 0.45f}));

        auto& stageTown = root.AddComponent<StageTown>();
        stageTown.healer = &healer;
        stageTown.abilityHelper = &ability;
    }

    StageReader& reader_;
    const Json& json_;
    // Makes the monsters; none leaves them out.
    FighterBuilder* fighters_ = nullptr;
    Look look_;
    Palette palette_;
    std::shared_ptr<const Mesh> unitBox_ = MeshBuilder::Box();
    glm::vec2 low_{1e9f};
    glm::vec2 high_{-1e9f};
};

}  // namespace

GameObject* StageBuilder::BuildTemplate(std::string_view fileName, Transform* parent,
                                        FighterBuilder* fighters) {
    const std::string path = "stages/" + std::string(fileName);
    const auto json = ConfigFile::Read(path);
    if (!json) {
        Log::Error("Stage file ", path, " could not be read; the stage is skipped");
        return nullptr;
    }
    if (!json->is_object()) {
        Log::Error("Stage file ", path, " is broken: not an object; the stage is skipped");
        return nullptr;
    }
    StageReader reader(path, *json);
    Builder builder(reader, *json, fighters);
    return builder.Build(parent);
}

StageBuilder::StageFiles StageBuilder::ReadStageFiles() {
    StageFiles files;
    const auto json = ConfigFile::Read("stages/stages.json");
    if (!json || !json->is_object()) {
        Log::Error("No list of stages in stages/stages.json; there are no arenas");
        return files;
    }
    if (const auto arenas = json->find("arenas"); arenas != json->end() && arenas->is_array()) {
        for (const auto& name : *arenas) {
            // A slot of a name that is no text stays, so later arenas keep
            // their index.
            files.arenas.push_back(name.is_string() ? name.get<std::string>() : std::string());
        }
    }
    ReadJsonField(*json, "town", files.town, "stages/stages.json");
    return files;
}

GameObject& StageBuilder::BuildGemTemplate(Transform* parent) {
    GameObject& gem = GameObject::Create("Gem", parent);
    gem.SetActive(false);
    gem.AddComponent<DropItem>().type = PlayItemType::gem;
    auto& trigger = gem.AddComponent<SphereCollider>();
    trigger.isTrigger = true;
    trigger.radius = 0.6f;
    trigger.center = {0.0f, 0.5f, 0.0f};
    auto material = std::make_shared<Material>();
    material->color = {0.35f, 0.9f, 1.0f, 1.0f};
    material->emissive = {0.1f, 0.35f, 0.45f};
    GameObject& stone = GameObject::Create("Stone", &gem.transform());
    stone.transform().SetLocalPosition({0.0f, 0.55f, 0.0f});
    auto& renderer = stone.AddComponent<MeshRenderer>(MeshBuilder::Gem(0.3f, 0.7f), material);
    renderer.castShadow = true;
    return gem;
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
        GameObject& bar = GameObject::Create("Cross", &item.transform());
        bar.transform().SetLocalPosition({0.0f, 0.55f, 0.0f});
        auto& renderer = bar.AddComponent<MeshRenderer>(MeshBuilder::Box(size), material);
        renderer.castShadow = true;
    }
    return item;
}

void StageBuilder::BuildStageList() {
    GameObject& templates = GameObject::Create("StageTemplates");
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
        list.stageList.emplace_back(arena);
    }
    if (!files.town.empty()) {
        list.stageTown = BuildTemplate(files.town, &templates.transform());
    }
    if (match != nullptr) {
        if (!match->DropItem) {
            match->DropItem = &BuildGemTemplate(&templates.transform());
        }
        if (!match->HPItem) {
            match->HPItem = &BuildHPItemTemplate(&templates.transform());
        }
    }
}

}  // namespace gemfall
