#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "core/SceneSingleton.h"
#include "fighter/PlayCharacter.h"
#include "platform/GameObject.h"
#include "platform/ObjectRef.h"

namespace gemfall {

class DropItem;
class FootPrint;
class GameObject;
struct Material;

enum class GamePlayState : int { ready = 0, play = 1, gameend = 2 };

// The match controller. Here only what the stage, the fighters and the brains
// ask of it: the item templates, the fighters in the match, the match's state
// and the target queries.
class GamePlayManager final : public SceneSingleton<GamePlayManager> {
public:
    // Searches reach no farther than this.
    static constexpr float kSearchLimit = 1000.0f;
    // Fighters carrying more gems than this are worth hunting.
    static constexpr int kGemHuntThreshold = 4;

    GamePlayState currentState = GamePlayState::ready;
    // Set while a rewarded advertisement runs; fighters take no damage then.
    bool gamePauseShowAds = false;
    // The countdown has handed the fighters over; searches find nobody before.
    bool gameStart = false;
    // Read by the brains; nothing sets them yet.
    bool gameEndReady = false;
    bool gameEndAlmost = false;
    int currentStageNo = 1;
    // The player's fighter.
    ObjectRef<PlayCharacter> CharacterMy;
    // Every fighter of the match, alive or not; found by index here.
    std::vector<ObjectRef<GameObject>> characterListAll;
    // Fighters alive and in the running.
    std::vector<ObjectRef<GameObject>> characterListLive;
    // The player and the bots.
    std::vector<ObjectRef<GameObject>> characterListPlayer;
    // Told of each death with the killer's index (-1: nobody), to choose
    // between a respawn offer, removal and the end of the match.
    std::function<void(PlayCharacter&, int)> onCharacterDie;
    // The gem template the stage lays on its gem points.
    ObjectRef<GameObject> DropItem;
    // The healing-item template dropped where a fighter died.
    ObjectRef<GameObject> HPItem;
    // Healing items lying on the arena or being drawn in.
    std::vector<ObjectRef<GameObject>> createHPItemList;
    // The look of a fighter under spawn protection.
    std::shared_ptr<Material> CharacterImmortal;
    // Lends a footprint from the match's pool; none while unset.
    std::function<FootPrint*()> footPrintSource;
    // The marker shown under the player's target.
    ObjectRef<GameObject> attackTargetIns;

    FootPrint* GetFootPrint() const { return footPrintSource ? footPrintSource() : nullptr; }

    const std::vector<ObjectRef<GameObject>>& GetCharacterListLive() const {
        return characterListLive;
    }
    PlayCharacter* GetMyCharacter() const { return CharacterMy.Get(); }
    GamePlayState GetCurrentState() const { return currentState; }
    bool IsGamePauseShowAds() const { return gamePauseShowAds; }
    bool IsGameEndReady() const { return gameEndReady; }
    bool IsGameEndAlmost() const { return gameEndAlmost; }
    // The first stage is played with the player's damage reduced.
    bool IsBeginnerMode() const { return currentStageNo == 1; }

    // The fighter with `index` among all of the match's, or none.
    PlayCharacter* GetPlayCharacter(int index) const;
    // The nearest detectable live fighter other than `me` within
    // `maxDistance`; none before the start. Ties go to the earlier one.
    PlayCharacter* GetNearestCharacter(const PlayCharacter& me, float maxDistance) const;
    // The same among the player and the bots only.
    PlayCharacter* GetNearestCharacterOnly(const PlayCharacter& me, float maxDistance) const;
    // The nearest detectable player or bot other than `me` carrying more than
    // a few gems.
    PlayCharacter* GetMaxGemCharacter(const PlayCharacter& me) const;
    // The stage's nearest gem within `maxDistance`; none before the start.
    class DropItem* GetNearestGem(const glm::vec3& pos, float maxDistance) const;
    // Shows the marker under `enemy`, or hides it.
    void SetAttackTarget(const PlayCharacter* enemy);

    // A fighter died: it leaves the running.
    void Die(PlayCharacter& character, int enemyIndex);
    // A fighter came back: it is in the running again.
    void Respawned(PlayCharacter& character);
    // Forgets a healing item that was taken or given back.
    void RemoveHPItem(GameObject& item);

    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<GamePlayManager>(*this);
    }

private:
    PlayCharacter* Nearest(const PlayCharacter& me, float maxDistance, bool skipMonsters) const;
};

}  // namespace gemfall
