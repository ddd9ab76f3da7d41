#pragma once

#include <algorithm>
#include <functional>
#include <glm/geometric.hpp>
#include <memory>
#include <vector>

#include "core/SceneSingleton.h"
#include "fighter/PlayCharacter.h"
#include "platform/GameObject.h"
#include "platform/ObjectRef.h"
#include "platform/Transform.h"

namespace gemfall {

class FootPrint;
class GameObject;
struct Material;

enum class GamePlayState : int { ready = 0, play = 1, gameend = 2 };

// The match controller. Here only what the stage and the fighters ask of it:
// the gem template, the fighters in the match, the match's state, and the
// hooks its screens and the town answer.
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
    // The player's fighter.
    ObjectRef<PlayCharacter> CharacterMy;
    // Attacks go the way the fighter walks instead of where the pad aims.
    bool attackDirSyncMoveDir = false;
    // Fighters find no targets before the match has started.
    bool gameStart = false;
    // Shows the target marker under a fighter, or hides it for none.
    std::function<void(PlayCharacter*)> onAttackTarget;
    // The town's healer, ability stand and gate, touched by the player.
    std::function<void()> onCheckHealer;
    std::function<void()> onCheckAbility;
    std::function<void()> onEnterNextStep;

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

    PlayCharacter* GetMyCharacter() const {
        if (PlayCharacter* mine = CharacterMy.Get()) {
            return mine;
        }
        return GetPlayCharacter(0);
    }

    // The nearest live, detectable fighter other than `me` within
    // `maxDistance` (and below 1000); the earlier in the list on a tie.
    PlayCharacter* GetNearestCharacter(const PlayCharacter& me, float maxDistance) const {
        if (!gameStart) {
            return nullptr;
        }
        constexpr float kFarthest = 1000.0f;
        PlayCharacter* nearest = nullptr;
        float best = 0.0f;
        const glm::vec3 from = me.transform().position();
        for (const ObjectRef<GameObject>& entry : characterListLive) {
            const GameObject* object = entry.Get();
            PlayCharacter* other = object ? object->GetComponent<PlayCharacter>() : nullptr;
            if (other == nullptr || other == &me || !other->IsDetectable()) {
                continue;
            }
            const float away = glm::distance(other->transform().position(), from);
            if (away > maxDistance || away >= kFarthest) {
                continue;
            }
            if (nearest == nullptr || away < best) {
                nearest = other;
                best = away;
            }
        }
        return nearest;
    }

    void SetAttackTarget(PlayCharacter* enemy) const {
        if (onAttackTarget) {
            onAttackTarget(enemy);
        }
    }
    void CheckHealer() const {
        if (onCheckHealer) {
            onCheckHealer();
        }
    }
    void CheckAbility() const {
        if (onCheckAbility) {
            onCheckAbility();
        }
    }
    void EnterNextStep() const {
        if (onEnterNextStep) {
            onEnterNextStep();
        }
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
