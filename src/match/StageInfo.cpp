/*
 * Runs a stage from its placed child objects to its last gem. A clone starts with its run-time
 * lists empty and its references repointed, Awake fills the point and monster lists from child
 * objects, and StartPlay lays the gems, starts the refill routine and sets the play clock going.
 * Update advances that clock and, from it, the battle area, whose current radius also limits where
 * a fighter may respawn. A gem laid on a point is tracked both in dropItemList and at that point,
 * and RemoveDropItem and ClearStage keep the two in step.
 */
#include "match/StageInfo.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "core/SceneObjectPool.h"
#include "match/DropItem.h"
#include "match/GamePlayManager.h"
#include "platform/core/CloneMap.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace gemfall {

namespace {

// Seconds a player spawn point handed out in play stays taken.
constexpr double kSpawnPointReuseTime = 2.0;
// Seconds between two looks for empty gem points.
constexpr float kGemRefillInterval = 3.0f;
// How far inside the battle area a spawn point must lie.
constexpr float kSpawnInsideArea = 5.0f;

// Takes direct children only, in their order. With no zone object the list ends up empty, which
// PickSpawnPoints answers with the battle area's centre.
void CollectChildren(const ObjectRef<GameObject>& zone, std::vector<ObjectRef<GameObject>>& out) {
    out.clear();
    if (GameObject* root = zone.Get()) {
        const Transform& t = root->transform();
        for (int i = 0; i < t.childCount(); ++i) {
            out.emplace_back(t.GetChild(i).gameObject());
        }
    }
}

}  // namespace

std::unique_ptr<Component> StageInfo::Clone() const {
    auto copy = std::make_unique<StageInfo>(*this);
    // A copy starts as a template does: nothing collected, nothing running.
    copy->spawnzonePlayerList.clear();
    copy->spawnzoneNPCList.clear();
    copy->spawnzoneGemList.clear();
    copy->npcList.clear();
    copy->playerSpawnList.clear();
    copy->dropItemList.clear();
    // The handle copied from the source must be dropped, or StartPlay on the copy could stop the
    // source's refill.
    copy->respawnGemCo = {};
    copy->startPlay = false;
    copy->playTime = 0.0f;
    copy->battleAreaScale = 0.0f;
    copy->startBattleAreaScale = false;
    copy->finishBattleAreaScale = false;
    return copy;
}

// The copied references still name the source's objects. They must be remapped before Awake reads
// them, or the lists would hold the source's points and monsters.
void StageInfo::OnCloned(const CloneMap& map) {
    spawnZonePlayer = map.Remap(spawnZonePlayer);
    spawnZoneNPC = map.Remap(spawnZoneNPC);
    spawnZoneGem = map.Remap(spawnZoneGem);
    npcPlayer = map.Remap(npcPlayer);
    battleArea = map.Remap(battleArea);
}

void StageInfo::Awake() {
    CollectChildren(spawnZonePlayer, spawnzonePlayerList);
    CollectChildren(spawnZoneNPC, spawnzoneNPCList);
    npcList.clear();
    if (GameObject* npcs = npcPlayer.Get()) {
        const Transform& t = npcs->transform();
        for (int i = 0; i < t.childCount(); ++i) {
            GameObject& child = t.GetChild(i).gameObject();
            // A monster is a fighter standing on the stage; fighters carry
            // their own tag.
            if (child.activeSelf() && child.CompareTag("CharacterNormal")) {
                npcList.emplace_back(child);
            }
        }
    }
    std::vector<ObjectRef<GameObject>> gemPoints;
    CollectChildren(spawnZoneGem, gemPoints);
    spawnzoneGemList.clear();
    for (std::size_t i = 0; i < gemPoints.size(); ++i) {
        StageSpawnzoneGemInfo info;
        info.position = gemPoints[i];
        info.index = static_cast<int>(i);
        spawnzoneGemList.push_back(info);
    }
}

// Draws without putting back, so a point repeats only once all have been used. A count of zero or
// less gives an empty list, and with no live points everyone gets the battle area's centre without
// an offset.
std::vector<glm::vec3> StageInfo::PickSpawnPoints(const std::vector<ObjectRef<GameObject>>& points,
                                                  int count, int width, const char* what) const {
    std::vector<glm::vec3> positions;
    if (count <= 0) {
        return positions;
    }
    positions.reserve(static_cast<std::size_t>(count));
    std::vector<glm::vec3> remaining;
    for (const auto& point : points) {
        if (const GameObject* p = point.Get()) {
            remaining.push_back(p->transform().position());
        }
    }
    if (remaining.empty()) {
        Log::Error("Stage ", stageName, " has no ", what, " spawn points; ", count,
                   " fighters start at the battle area's centre");
        positions.assign(static_cast<std::size_t>(count), GetBattleAreaCenterPos());
        return positions;
    }
    if (static_cast<int>(remaining.size()) < count) {
        // Better two fighters on one point than a fighter nowhere.
        Log::Warning("Stage ", stageName, " has ", remaining.size(), " ", what,
                     " spawn points for ", count, " fighters; some points are used twice");
    }
    // Kept whole because each pick erases from remaining. With 3 points and 8 fighters the set is
    // refilled twice, so two points serve three fighters and one serves two.
    const std::vector<glm::vec3> all = remaining;
    for (int i = 0; i < count; ++i) {
        if (remaining.empty()) {
            remaining = all;
        }
        const int pick = Random::Range(0, static_cast<int>(remaining.size()));
        glm::vec3 position = remaining[static_cast<std::size_t>(pick)];
        // The integer Range leaves out its upper end, as the index pick above relies on. A width
        // of 2 therefore shifts each axis by -2, -1, 0 or 1.
        if (width > 0) {
            position.x += static_cast<float>(Random::Range(-width, width));
            position.z += static_cast<float>(Random::Range(-width, width));
        }
        positions.push_back(position);
        remaining.erase(remaining.begin() + pick);
    }
    return positions;
}

std::vector<glm::vec3> StageInfo::GetPlayerSpawnZoneList(int count) {
    return PickSpawnPoints(spawnzonePlayerList, count, spawnZoneWidth, "player");
}

// A width of 0 skips the random offset, so NPCs stand exactly on their points.
std::vector<glm::vec3> StageInfo::GetNPCSpawnZoneList(int count) {
    return PickSpawnPoints(spawnzoneNPCList, count, 0, "NPC");
}

// The time is tested as well as the point, so an entry that has run out but is still listed does
// not block its point.
bool StageInfo::IsSpawnPointUsed(const GameObject& point) const {
    const double now = Time::time();
    for (const UsedSpawnPoint& used : playerSpawnList) {
        if (used.point.Get() == &point && now < used.freeAt) {
            return true;
        }
    }
    return false;
}

// Narrows the player points in three steps: not handed out lately, far enough inside the battle
// area, and not occupied by a live fighter. One of those left is drawn at random and held for a
// while.
glm::vec3 StageInfo::GetPlayerSpawnPostion() {
    const double now = Time::time();
    // Dropping expired entries first keeps at most one entry per point, so the list stays within
    // the room StartPlay reserved.
    std::erase_if(playerSpawnList,
                  [now](const UsedSpawnPoint& used) { return !used.point || now >= used.freeAt; });

    candidates_.clear();
    for (const auto& point : spawnzonePlayerList) {
        GameObject* p = point.Get();
        if (p != nullptr && !IsSpawnPointUsed(*p) &&
            CheckBattleAreaIn(p->transform().position(), kSpawnInsideArea)) {
            candidates_.push_back(p);
        }
    }

    fighters_.clear();
    if (GamePlayManager* match = GamePlayManager::instance()) {
        for (const auto& fighter : match->GetCharacterListLive()) {
            if (GameObject* f = fighter.Get()) {
                fighters_.push_back(f);
            }
        }
    }
    // Each fighter rules out at most the first candidate it stands by.
    const float width = static_cast<float>(spawnZoneWidth);
    // Nearness is a square test on x and z with strict limits: at width 2 a fighter 1.5 away on
    // both axes blocks the point, one 2 away on either axis does not. At width 0 no fighter blocks
    // anything.
    std::erase_if(candidates_, [&](GameObject* candidate) {
        const glm::vec3 c = candidate->transform().position();
        const auto near = std::find_if(fighters_.begin(), fighters_.end(), [&](GameObject* f) {
            const glm::vec3 p = f->transform().position();
            return std::abs(p.x - c.x) < width && std::abs(p.z - c.z) < width;
        });
        if (near == fighters_.end()) {
            return false;
        }
        // Using up the fighter keeps a crowded stage from running out of points: one fighter
        // standing near two points blocks only one of them.
        fighters_.erase(near);
        return true;
    });

    // The centre is not entered in playerSpawnList, so several fighters may be sent there in a
    // row.
    if (candidates_.empty()) {
        return GetBattleAreaCenterPos();
    }
    GameObject* chosen = candidates_[static_cast<std::size_t>(
        Random::Range(0, static_cast<int>(candidates_.size())))];
    // A point handed out at 10.0 s is passed over until 12.0 s, which covers the time before its
    // fighter shows up in the nearness test.
    playerSpawnList.push_back({ObjectRef<GameObject>(chosen), now + kSpawnPointReuseTime});
    return chosen->transform().position();
}

void StageInfo::StartPlay() {
    // Refills look for a free point in play: the lists they use have their
    // room now.
    playerSpawnList.reserve(spawnzonePlayerList.size());
    candidates_.reserve(spawnzonePlayerList.size());
    if (const GamePlayManager* match = GamePlayManager::instance()) {
        fighters_.reserve(match->characterListAll.capacity());
    }
    // Points that still hold a gem are left alone, so starting again does not stack a second gem
    // on them.
    for (StageSpawnzoneGemInfo& point : spawnzoneGemList) {
        if (!point.gem) {
            LayGem(point);
        }
    }
    // Stopping the old routine first keeps a repeated start from running two refills side by side.
    respawnGemCo.Stop();
    if (gameObject().activeInHierarchy()) {
        respawnGemCo = StartRoutine(RespawnGem());
    }
    if (GameObject* area = battleArea.Get()) {
        area->SetActive(false);
    }
    playTime = 0.0f;
    startBattleAreaScale = false;
    finishBattleAreaScale = false;
    startPlay = true;
}

// Leaves the point empty when the template, spot, pool or component is missing. Its emptyTime is
// then unchanged, so the refill tries again on its next round.
void StageInfo::LayGem(StageSpawnzoneGemInfo& point) {
    GamePlayManager* match = GamePlayManager::instance();
    const GameObject* gemTemplate = match != nullptr ? match->DropItem.Get() : nullptr;
    GameObject* spot = point.position.Get();
    SceneObjectPool* pool = SceneObjectPool::instance();
    if (gemTemplate == nullptr || spot == nullptr || pool == nullptr) {
        return;
    }
    GameObject& gemObject = pool->GetItem(*gemTemplate);
    DropItem* gem = gemObject.GetComponent<DropItem>();
    if (gem == nullptr) {
        Log::Error("The gem template ", gemTemplate->name(), " has no DropItem; no gems laid");
        pool->ReturnItem(gemObject);
        return;
    }
    gemObject.transform().SetPosition(spot->transform().position());
    gem->CreateItem();
    // RemoveDropItem finds the point through this reference, and without it the point would never
    // count as emptied.
    point.gem = ObjectRef<DropItem>(gem);
    AddDropItem(*gem);
}

// Looks every 3 s, so a gem returns somewhat later than gemRespawnTime. At 10 s, a gem taken 1 s
// after a look is passed over 2, 5 and 8 s later and replaced at 11 s. The loop does not read
// startPlay, so EndPlay and SetPause leave it running.
Routine StageInfo::RespawnGem() {
    while (true) {
        co_await WaitSeconds(kGemRefillInterval);
        const auto now = static_cast<float>(Time::realtimeSinceStartup());
        for (StageSpawnzoneGemInfo& point : spawnzoneGemList) {
            if (!point.gem && now - point.emptyTime > gemRespawnTime) {
                LayGem(point);
            }
        }
    }
}

// The area appears at full size in one frame and begins to shrink in the next. With the default
// values it goes from 30 to 5 at 3 a second, in about 8.3 s.
void StageInfo::Update() {
    if (!startPlay) {
        return;
    }
    const float elapsed = Time::deltaTime();
    playTime += elapsed;
    GameObject* area = battleArea.Get();
    if (area == nullptr) {
        return;
    }
    if (startBattleAreaScale) {
        battleAreaScale -= elapsed * battleAreaSpeed;
        // Once at the smallest radius, each later frame subtracts and is clamped again, so the
        // size holds.
        if (battleAreaScale < finishBattleAreaSize) {
            battleAreaScale = finishBattleAreaSize;
            finishBattleAreaScale = true;
        }
        SetBattleAreaScale(battleAreaScale);
    } else if (playTime >= battleAreaStartTime) {
        area->SetActive(true);
        battleAreaScale = startBattleAreaSize;
        SetBattleAreaScale(battleAreaScale);
        startBattleAreaScale = true;
    }
}

// Only x and z follow the radius; the disc keeps its height.
void StageInfo::SetBattleAreaScale(float radius) {
    if (GameObject* area = battleArea.Get()) {
        const glm::vec3 scale = area->transform().localScale();
        area->transform().SetLocalScale({radius, scale.y, radius});
    }
}

bool StageInfo::CheckBattleAreaIn(const glm::vec3& position, float distance) const {
    if (!startBattleAreaScale) {
        return true;
    }
    const glm::vec3 center = GetBattleAreaCenterPos();
    const float dx = position.x - center.x;
    const float dz = position.z - center.z;
    // At radius 30 and distance 5 a position up to 25 from the centre passes. When the radius is
    // below the distance the right side is negative and nothing passes.
    return std::sqrt(dx * dx + dz * dz) <= battleAreaScale - distance;
}

glm::vec3 StageInfo::GetBattleAreaCenterPos() const {
    if (const GameObject* area = battleArea.Get()) {
        return area->transform().position();
    }
    return transform().position();
}

DropItem* StageInfo::GetNearestGem(const glm::vec3& pos, float maxDistance) const {
    DropItem* nearest = nullptr;
    // Starting from the limit makes one comparison serve both range and nearness. A gem exactly at
    // the limit is not found, and of two equally near the earlier in the list wins.
    float best = std::min(maxDistance, 1000.0f);
    for (const auto& item : dropItemList) {
        DropItem* gem = item.Get();
        if (gem == nullptr) {
            continue;
        }
        const float distance = glm::distance(pos, gem->transform().position());
        if (distance < best) {
            best = distance;
            nearest = gem;
        }
    }
    return nearest;
}

void StageInfo::AddDropItem(DropItem& item) {
    dropItemList.emplace_back(item);
}

// A gem that was not laid on a point just leaves the list. Otherwise the point is stamped with the
// same real-time clock that RespawnGem compares against.
void StageInfo::RemoveDropItem(DropItem& item) {
    const ObjectRef<DropItem> ref(item);
    std::erase(dropItemList, ref);
    for (StageSpawnzoneGemInfo& point : spawnzoneGemList) {
        if (point.gem == ref) {
            point.gem.Reset();
            point.emptyTime = static_cast<float>(Time::realtimeSinceStartup());
        }
    }
}

void StageInfo::ClearStage() {
    SceneObjectPool* pool = SceneObjectPool::Registered();
    for (const auto& item : dropItemList) {
        if (DropItem* gem = item.Get(); gem != nullptr && pool != nullptr) {
            pool->ReturnItem(gem->gameObject());
        }
    }
    dropItemList.clear();
    // With the points emptied, a later StartPlay lays gems on them again.
    for (StageSpawnzoneGemInfo& point : spawnzoneGemList) {
        point.gem.Reset();
    }
    // A refill left running would put new gems on the cleared stage.
    respawnGemCo.Stop();
}

}  // namespace gemfall
