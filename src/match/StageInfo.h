#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <vector>

#include "match/StageSpawnzoneGemInfo.h"
#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace gemfall {

class DropItem;
class GameObject;

// An arena (or the town) as it is loaded: its spawn points, its monsters, the
// gems lying on it, its play clock and the battle area, a circle shown after
// a while that shrinks, outside which fighters are punished.
class StageInfo final : public Component {
public:
    // Set on the template.
    std::string stageName;
    // Children of these are the player, NPC and gem points.
    ObjectRef<GameObject> spawnZonePlayer;
    ObjectRef<GameObject> spawnZoneNPC;
    ObjectRef<GameObject> spawnZoneGem;
    // Half-width of a spawn square, in world units.
    int spawnZoneWidth = 2;
    // Its active children that are fighters are the stage's monsters.
    ObjectRef<GameObject> npcPlayer;
    int PlayerCount = 8;
    int PlayTime = 120;
    int respawnWaitTime = 3;
    bool useCharacterScale = true;
    // The battle-area disc: its horizontal scale is the area's radius. May be
    // absent.
    ObjectRef<GameObject> battleArea;
    float startBattleAreaSize = 30.0f;
    float finishBattleAreaSize = 5.0f;
    float battleAreaStartTime = 60.0f;
    // Radius lost a second.
    float battleAreaSpeed = 3.0f;
    // Seconds a gem point stays empty before a new gem may appear.
    float gemRespawnTime = 10.0f;
    // Where the match camera may go: smallest x, largest x, smallest z,
    // largest z.
    glm::vec4 cameraBoundary{-1000.0f, 1000.0f, -1000.0f, 1000.0f};

    // Run-time state.
    std::vector<ObjectRef<GameObject>> spawnzonePlayerList;
    std::vector<ObjectRef<GameObject>> spawnzoneNPCList;
    std::vector<StageSpawnzoneGemInfo> spawnzoneGemList;
    std::vector<ObjectRef<GameObject>> npcList;
    // Player spawn points handed out in the last 2 s, with the game time at
    // which each becomes free again.
    struct UsedSpawnPoint {
        ObjectRef<GameObject> point;
        double freeAt = 0.0;
    };
    std::vector<UsedSpawnPoint> playerSpawnList;
    // Gems lying on the stage now.
    std::vector<ObjectRef<DropItem>> dropItemList;
    RoutineHandle respawnGemCo;
    // The clock runs.
    bool startPlay = false;
    float playTime = 0.0f;
    // Current radius of the battle area.
    float battleAreaScale = 0.0f;
    // The area is shown.
    bool startBattleAreaScale = false;
    // The area reached its smallest radius.
    bool finishBattleAreaScale = false;

    // Start positions for a whole field: `count` distinct player points, each
    // with a random whole offset inside its square.
    std::vector<glm::vec3> GetPlayerSpawnZoneList(int count);
    // `count` distinct NPC points, exactly.
    std::vector<glm::vec3> GetNPCSpawnZoneList(int count);
    // A free spawn position for a fighter entering or respawning in play;
    // the battle area's centre when no point is free.
    glm::vec3 GetPlayerSpawnPostion();

    void StartPlay();
    void EndPlay() { startPlay = false; }
    void SetPause(bool flag) { startPlay = !flag; }

    // The position lies at least `distance` inside the battle area (always,
    // while the area is not shown).
    bool CheckBattleAreaIn(const glm::vec3& position, float distance) const;
    glm::vec3 GetBattleAreaCenterPos() const;
    // The nearest lying gem closer than maxDistance (and 1000), or null.
    DropItem* GetNearestGem(const glm::vec3& pos, float maxDistance) const;

    void AddDropItem(DropItem& item);
    void RemoveDropItem(DropItem& item);
    // Gives every lying gem back to the pool and stops the refill.
    void ClearStage();

    const std::vector<ObjectRef<GameObject>>& GetNPCList() const { return npcList; }
    int GetPlayerCount() const { return PlayerCount; }
    int GetPlayTime() const { return PlayTime; }
    int GetRespawnWaitTime() const { return respawnWaitTime; }
    bool GetUseCharacterScale() const { return useCharacterScale; }

    std::unique_ptr<Component> Clone() const override;

protected:
    void Awake() override;
    void Update() override;
    void OnCloned(const CloneMap& map) override;

private:
    // Picks `count` distinct points of `points` at random; reuses points
    // (with a log line) when there are fewer than asked.
    std::vector<glm::vec3> PickSpawnPoints(const std::vector<ObjectRef<GameObject>>& points,
                                           int count, int width, const char* what) const;
    void LayGem(StageSpawnzoneGemInfo& point);
    void SetBattleAreaScale(float radius);
    Routine RespawnGem();
    bool IsSpawnPointUsed(const GameObject& point) const;

    // Reused by GetPlayerSpawnPostion, so respawns allocate nothing once warm.
    std::vector<GameObject*> candidates_;
    std::vector<GameObject*> fighters_;
};

}  // namespace gemfall
