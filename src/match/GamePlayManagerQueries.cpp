/*
 * Answers the fighters' questions about who and what is near them, and keeps the reusable objects
 * of a fight ready. The searches walk the fighter lists or ask the current stage, and give a null
 * pointer when nothing fits. ReservePools readies a step's weapons, healing items, gem flights and
 * footprints before play draws on them. Footprints are kept by the manager itself: each moves from
 * the free list to the lent list in GetFootPrint and back in ReleaseFootPrint, while the others
 * come from the registered object pool.
 */
#include "match/GamePlayManager.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "core/SceneObjectPool.h"
#include "fighter/PlayCharacter.h"
#include "fighter/PlayCharacterAttribute.h"
#include "match/DropItem.h"
#include "match/FootPrint.h"
#include "match/GamePlayConfig.h"
#include "match/GemFlight.h"
#include "match/StageInfo.h"
#include "platform/core/Transform.h"
#include "platform/render/SpriteRenderer.h"
#include "ui/match/UIPlay.h"
#include "ui/widgets/TweenCurveSpriteColor.h"

namespace gemfall {

// A negative index, such as the -1 that stands for no killer, ends the call before the scan.
// Entries that yield no fighter are passed over.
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
    // The lookup only narrows the candidates; each one's distance is still measured below before
    // it counts.
    for (PlayCharacter* fighter : GetLiveFightersNear(from, std::min(maxDistance, kSearchLimit))) {
        if (fighter == &me || !fighter->IsDetectable() ||
            (skipMonsters && fighter->GetTeamSide() == PlayerID::npc)) {
            continue;
        }
        const float distance = glm::distance(from, fighter->transform().position());
        // The caller's range is inclusive and kSearchLimit is not: with a range of 8 a fighter at
        // exactly 8 counts, but with a range of 1000 one at exactly 1000 does not.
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

// Chooses by distance, not by the size of the haul: a fighter with 5 gems at 10 units wins over
// one with 30 gems at 20. Exactly 4 gems is not enough, since the threshold itself is excluded.
// Starting `best` at kSearchLimit makes the one comparison serve both as the range check and as
// the search for the nearest.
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
    const StageInfo* stage = CurrentStage();
    return stage != nullptr ? stage->GetNearestGem(pos, maxDistance) : nullptr;
}

void GamePlayManager::ReservePools() {
    // Footprints are counted for the fighters who start, while the list of places below has room
    // for the step's total, because refill bots fall too. The clamp to zero there matters: a
    // negative count cast to size_t would ask for an enormous reservation.
    ReserveFootPrints(gameInfo.startPlayerCount);
    // Every fall of the step is filed, and healing items drop in play.
    stepPlaces.reserve(static_cast<std::size_t>(std::max(0, gameInfo.totalPlayerCount)));
    createHPItemList.reserve(kHPItemReserve);
    // What was readied above belongs to the manager, so it is done even when no pool is
    // registered.
    SceneObjectPool* pool = SceneObjectPool::Registered();
    if (pool == nullptr) {
        return;
    }
    // Fighters of one model share its weapon; refilled bots take the models
    // of those they replace.
    std::vector<std::pair<const GameObject*, int>> weapons;
    for (const ObjectRef<GameObject>& entry : characterListAll) {
        const GameObject* object = entry.Get();
        const PlayCharacter* fighter = object ? object->GetComponent<PlayCharacter>() : nullptr;
        const PlayCharacterAttribute* attribute = fighter ? fighter->GetAttribute() : nullptr;
        const GameObject* weapon = attribute ? attribute->WeaponProjectile.Get() : nullptr;
        if (weapon == nullptr) {
            continue;
        }
        // Weapons are matched by name, not by address, so separate objects with one name are
        // counted together.
        const auto same = std::find_if(weapons.begin(), weapons.end(), [&](const auto& counted) {
            return counted.first->name() == weapon->name();
        });
        if (same != weapons.end()) {
            ++same->second;
        } else {
            weapons.emplace_back(weapon, 1);
        }
    }
    // Each weapon is reserved once, for all its users: three fighters sharing one give 3 * 4 = 12.
    for (const auto& [weapon, fighters] : weapons) {
        pool->Reserve(*weapon, fighters * kWeaponsPerFighter);
    }
    if (const GameObject* heal = HPItem.Get()) {
        pool->Reserve(*heal, kHPItemReserve);
    }
    if (const GameObject* flight = gemFlight.Get()) {
        pool->Reserve(*flight, kGemFlightReserve);
    }
}

// Only shows the flight; the collector's gem count is not touched here. Without a look, a pool or
// a config nothing flies, and the caller is not told.
void GamePlayManager::FlyGem(const glm::vec3& from, PlayCharacter& collector) {
    const GameObject* look = gemFlight.Get();
    SceneObjectPool* pool = SceneObjectPool::Registered();
    const GamePlayConfig* config = GamePlayConfig::instance();
    if (look == nullptr || pool == nullptr || config == nullptr) {
        return;
    }
    GameObject& flight = pool->GetItem(*look);
    if (auto* flying = flight.GetComponent<GemFlight>()) {
        flying->Fly(from, collector.gameObject(), config->gemFlightHeight, config->gemFlightTime);
    }
}

void GamePlayManager::ReserveFootPrints(int fighters) {
    const GameObject* print = footPrint.Get();
    if (print == nullptr || fighters <= 0) {
        return;
    }
    // A footprint is taken every kFootPrintTime while its fighter walks, and
    // comes back after its visible time and its fade.
    float fade = 0.0f;
    // The fade lasts the curve's length divided by its speed: a curve ending at 1 played at speed
    // 2 takes half a second. A speed of zero or less counts as no fade, which also avoids dividing
    // by zero.
    if (const auto* tween = print->GetComponent<TweenCurveSpriteColor>();
        tween != nullptr && tween->curveSpeed > 0.0f) {
        fade = tween->animationCurve.endTime() / tween->curveSpeed;
    }
    // Rounded up, with one to spare. If a print stayed 2 seconds in all and one were taken every
    // 0.3, that would be ceil(6.67) + 1 = 8 per fighter, so 80 for ten fighters.
    const int perFighter = static_cast<int>(std::ceil((FootPrint::kVisibleSeconds + fade) /
                                                      PlayCharacter::kFootPrintTime)) +
                           1;
    const std::size_t wanted =
        static_cast<std::size_t>(fighters) * static_cast<std::size_t>(perFighter);
    // Both lists get room for the full number, because all the prints may be free or all lent;
    // moving them between the lists then does not reallocate during play.
    FootPrintList.reserve(wanted);
    FootPrintAllocList.reserve(wanted);
    // Lent prints count too, so a later step that needs no more than an earlier one makes nothing.
    // The pool is not shrunk here.
    while (FootPrintList.size() + FootPrintAllocList.size() < wanted) {
        FootPrintList.emplace_back(&MakeFootPrint());
    }
}

// Takes from the front while released prints join at the back, so the one free longest is used
// first. Entries whose object is gone are stepped over. With no free print and no template the
// result is null, so callers must check it.
FootPrint* GamePlayManager::GetFootPrint() {
    for (std::size_t i = 0; i < FootPrintList.size(); ++i) {
        GameObject* print = FootPrintList[i].Get();
        if (print == nullptr) {
            continue;
        }
        // Copied to the lent list before the erase, which would otherwise leave index `i` naming
        // the next entry.
        FootPrintAllocList.push_back(FootPrintList[i]);
        FootPrintList.erase(FootPrintList.begin() + static_cast<std::ptrdiff_t>(i));
        return print->GetComponent<FootPrint>();
    }
    if (footPrint.Get() == nullptr) {
        return nullptr;
    }
    GameObject& made = MakeFootPrint();
    FootPrintAllocList.emplace_back(&made);
    return made.GetComponent<FootPrint>();
}

// The print is hidden in any case, but it returns to the free list only if it was on the lent one.
// Releasing it twice therefore cannot list it twice and lend it to two fighters.
void GamePlayManager::ReleaseFootPrint(FootPrint& item) {
    item.gameObject().SetActive(false);
    const ObjectRef<GameObject> entry(&item.gameObject());
    const auto used = std::find(FootPrintAllocList.begin(), FootPrintAllocList.end(), entry);
    if (used != FootPrintAllocList.end()) {
        FootPrintAllocList.erase(used);
        FootPrintList.push_back(entry);
    }
}

// Drops only the list's reference; the object itself is left as it is. An item not in the list
// changes nothing.
void GamePlayManager::RemoveHPItem(GameObject& item) {
    std::erase(createHPItemList, ObjectRef<GameObject>(&item));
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
    // The position is copied once per call, so the marker follows a moving target only if this is
    // called again. It is moved before it is shown, so that it does not appear at its old place.
    marker->transform().SetPosition(enemy->transform().position());
    marker->SetActive(true);
}

// A negative result puts `a` first. Equal counts also give -1, whichever way round the two are
// passed.
int GamePlayManager::CompareScoreByGem(const PlayCharacter& a, const PlayCharacter& b) {
    return a.GetCurrentGemItemCount() < b.GetCurrentGemItemCount() ? 1 : -1;
}

int GamePlayManager::CompareScoreByKill(const PlayCharacter& a, const PlayCharacter& b) {
    return a.GetKillCount() < b.GetKillCount() ? 1 : -1;
}

// Refill bots may not be in the list yet, so the expected total plus the monsters is weighed
// against the fighters already listed. With 10 listed, 30 expected and 4 monsters the answer is
// 34.
std::size_t GamePlayManager::FighterCapacity() const {
    return std::max<std::size_t>(
        characterListAll.size(),
        static_cast<std::size_t>(std::max(gameInfo.totalPlayerCount, 0)) + characterListNPC.size());
}

FighterBars* GamePlayManager::Bars() const {
    return UIPlay::Registered();
}

}  // namespace gemfall
