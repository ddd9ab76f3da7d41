#include "match/GamePlayManager.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "match/DropItem.h"
#include "match/StageInfo.h"
#include "match/StageList.h"
#include "platform/Transform.h"

namespace gemfall {

namespace {

PlayCharacter* FighterOf(const ObjectRef<GameObject>& entry) {
    const GameObject* object = entry.Get();
    return object != nullptr ? object->GetComponent<PlayCharacter>() : nullptr;
}

}  // namespace

PlayCharacter* GamePlayManager::GetPlayCharacter(int index) const {
    if (index < 0) {
        return nullptr;
    }
    for (const ObjectRef<GameObject>& entry : characterListAll) {
        PlayCharacter* fighter = FighterOf(entry);
        if (fighter != nullptr && fighter->GetPlayerIndex() == index) {
            return fighter;
        }
    }
    return nullptr;
}

PlayCharacter* GamePlayManager::Nearest(const PlayCharacter& me, float maxDistance,
                                        bool skipMonsters) const {
    if (!gameStart) {
        return nullptr;
    }
    const glm::vec3 from = me.transform().position();
    PlayCharacter* nearest = nullptr;
    float best = 0.0f;
    for (const ObjectRef<GameObject>& entry : characterListLive) {
        PlayCharacter* fighter = FighterOf(entry);
        if (fighter == nullptr || fighter == &me || !fighter->IsDetectable() ||
            (skipMonsters && fighter->GetTeamSide() == PlayerID::npc)) {
            continue;
        }
        const float distance = glm::distance(from, fighter->transform().position());
        if (distance > maxDistance || distance >= kSearchLimit) {
            continue;
        }
        // Strictly nearer only: on a tie the earlier fighter stays.
        if (nearest == nullptr || distance < best) {
            best = distance;
            nearest = fighter;
        }
    }
    return nearest;
}

PlayCharacter* GamePlayManager::GetNearestCharacter(const PlayCharacter& me,
                                                    float maxDistance) const {
    return Nearest(me, maxDistance, false);
}

PlayCharacter* GamePlayManager::GetNearestCharacterOnly(const PlayCharacter& me,
                                                        float maxDistance) const {
    return Nearest(me, maxDistance, true);
}

PlayCharacter* GamePlayManager::GetMaxGemCharacter(const PlayCharacter& me) const {
    const glm::vec3 from = me.transform().position();
    PlayCharacter* nearest = nullptr;
    float best = kSearchLimit;
    for (const ObjectRef<GameObject>& entry : characterListPlayer) {
        PlayCharacter* fighter = FighterOf(entry);
        if (fighter == nullptr || fighter == &me || !fighter->IsDetectable() ||
            fighter->GetCurrentGemItemCount() <= kGemHuntThreshold) {
            continue;
        }
        const float distance = glm::distance(from, fighter->transform().position());
        if (distance < best) {
            best = distance;
            nearest = fighter;
        }
    }
    return nearest;
}

DropItem* GamePlayManager::GetNearestGem(const glm::vec3& pos, float maxDistance) const {
    if (!gameStart) {
        return nullptr;
    }
    const StageList* stages = StageList::instance();
    const StageInfo* stage = stages != nullptr ? stages->GetCurrentStage() : nullptr;
    return stage != nullptr ? stage->GetNearestGem(pos, maxDistance) : nullptr;
}

void GamePlayManager::SetAttackTarget(const PlayCharacter* enemy) {
    GameObject* marker = attackTargetIns.Get();
    if (marker == nullptr) {
        return;
    }
    if (enemy == nullptr) {
        marker->SetActive(false);
        return;
    }
    marker->transform().SetPosition(enemy->transform().position());
    marker->SetActive(true);
}

void GamePlayManager::Die(PlayCharacter& character, int enemyIndex) {
    std::erase(characterListLive, ObjectRef<GameObject>(&character.gameObject()));
    if (onCharacterDie) {
        onCharacterDie(character, enemyIndex);
    }
}

void GamePlayManager::Respawned(PlayCharacter& character) {
    const ObjectRef<GameObject> entry(&character.gameObject());
    if (std::find(characterListLive.begin(), characterListLive.end(), entry) ==
        characterListLive.end()) {
        characterListLive.push_back(entry);
    }
}

void GamePlayManager::RemoveHPItem(GameObject& item) {
    std::erase(createHPItemList, ObjectRef<GameObject>(&item));
}

}  // namespace gemfall
