#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "core/SceneSingleton.h"
#include "fighter/PlayCharacter.h"
#include "platform/GameObject.h"
#include "platform/ObjectRef.h"

namespace gemfall {

class FootPrint;
class GameObject;
struct Material;

enum class GamePlayState : int { ready = 0, play = 1, gameend = 2 };

// The match controller. Here only what the stage and the fighters ask of it:
// the gem template, the fighters in the match and the match's state.
class GamePlayManager final : public SceneSingleton<GamePlayManager> {
public:
    GamePlayState currentState = GamePlayState::ready;
    // Set while a rewarded advertisement runs; fighters take no damage then.
    bool gamePauseShowAds = false;
    int currentStageNo = 1;
    // Every fighter of the match, alive or not; found by index here.
    std::vector<ObjectRef<GameObject>> characterListAll;
    // Told of each death with the killer's index (-1: nobody), to choose
    // between a respawn offer, removal and the end of the match.
    std::function<void(PlayCharacter&, int)> onCharacterDie;
    // The gem template the stage lays on its gem points.
    ObjectRef<GameObject> DropItem;
    // The healing-item template dropped where a fighter died.
    ObjectRef<GameObject> HPItem;
    // Healing items lying on the arena or being drawn in.
    std::vector<ObjectRef<GameObject>> createHPItemList;
    // Fighters alive and in the running.
    std::vector<ObjectRef<GameObject>> characterListLive;
    // The look of a fighter under spawn protection.
    std::shared_ptr<Material> CharacterImmortal;
    // Lends a footprint from the match's pool; none while unset.
    std::function<FootPrint*()> footPrintSource;

    FootPrint* GetFootPrint() const { return footPrintSource ? footPrintSource() : nullptr; }

    const std::vector<ObjectRef<GameObject>>& GetCharacterListLive() const {
        return characterListLive;
    }

    GamePlayState GetCurrentState() const { return currentState; }
    bool IsGamePauseShowAds() const { return gamePauseShowAds; }
    // The first stage is played with the player's damage reduced.
    bool IsBeginnerMode() const { return currentStageNo == 1; }

    // The fighter with `index` among all of the match's, or none.
    PlayCharacter* GetPlayCharacter(int index) const {
        if (index < 0) {
            return nullptr;
        }
        for (const auto* list : {&characterListAll, &characterListLive}) {
            for (const ObjectRef<GameObject>& entry : *list) {
                const GameObject* object = entry.Get();
                PlayCharacter* fighter = object ? object->GetComponent<PlayCharacter>() : nullptr;
                if (fighter != nullptr && fighter->GetPlayerIndex() == index) {
                    return fighter;
                }
            }
        }
        return nullptr;
    }

    // A fighter died: it leaves the running.
    void Die(PlayCharacter& character, int enemyIndex) {
        std::erase(characterListLive, ObjectRef<GameObject>(&character.gameObject()));
        if (onCharacterDie) {
            onCharacterDie(character, enemyIndex);
        }
    }

    // A fighter came back: it is in the running again.
    void Respawned(PlayCharacter& character) {
        const ObjectRef<GameObject> entry(&character.gameObject());
        if (std::find(characterListLive.begin(), characterListLive.end(), entry) ==
            characterListLive.end()) {
            characterListLive.push_back(entry);
        }
    }

    // Forgets a healing item that was taken or given back.
    void RemoveHPItem(GameObject& item) {
        std::erase(createHPItemList, ObjectRef<GameObject>(&item));
    }

    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<GamePlayManager>(*this);
    }
};

}  // namespace gemfall
