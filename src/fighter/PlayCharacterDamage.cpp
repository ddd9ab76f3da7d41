/*
 * Carries a fighter through damage, death, rewards, item pickup and respawn. Attacked takes the
 * damage; at zero HP it calls Die and then credits the killer through Killed, which feeds
 * experience into SetPlayLvExp. Die stops the protection and battle-area routines, and WaitRespawn
 * starts both again once the fighter is restored. GetItem starts AbsorbItem, which draws the item
 * in and ends in TakeItem, where gems also give the local player experience. These steps share
 * currentState, currentHP, immortal and getGemList, and the die state turns away later hits and
 * pickups.
 */
#include "fighter/PlayCharacter.h"

#include <algorithm>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "ai/AICharacter.h"
#include "audio/SoundManager.h"
#include "core/SceneObjectPool.h"
#include "data/TableManager.h"
#include "fighter/CharacterRenderer.h"
#include "fighter/Cooldown.h"
#include "fighter/FighterMatch.h"
#include "fighter/FighterMath.h"
#include "match/DropItem.h"
#include "match/Effect.h"
#include "match/EffectManager.h"
#include "match/GameConfig.h"
#include "match/GamePlayConfig.h"
#include "match/StageInfo.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/physics/CharacterController.h"

namespace gemfall {

using fighter::Flat;

// Returns 0 when the hit is ignored, 1 when it lands and 2 when it kills. The pause, death and
// protection checks all come before HP is touched.
int PlayCharacter::Attacked(int enemyIndex, float damageTaken, bool critical, bool damageMotion,
                            bool useHitUI) {
    FighterMatch* playing = match();
    if (playing != nullptr && playing->IsGamePauseShowAds()) {
        return 0;
    }
    if (currentState == CharacterState::die) {
        return 0;
    }
    // The brain's attack is cancelled even when protection then ignores the hit.
    AICharacter* brain = AICharacterIns.Get();
    if (currentState == CharacterState::attack && brain != nullptr) {
        brain->OnAttackCancel();
    }
    if (immortal) {
        return 0;
    }
    if (IsLocalPlayer() && playing != nullptr && playing->IsBeginnerMode()) {
        if (const GamePlayConfig* config = GamePlayConfig::instance()) {
            // beginnerDamageReduce is the percentage that remains, not the part taken off: 70
            // turns a hit of 10 into 7. The reduced value is also what the damage number shows.
            damageTaken = config->beginnerDamageReduce * 0.01f * damageTaken;
        }
    }
    // Both flags must be set for a shake; poison passes them as false, so its ticks leave the
    // camera still.
    if (AttackedMotion && damageMotion && useHitUI && IsLocalPlayer() && cameraShake) {
        cameraShake();
    }

    currentHP -= damageTaken;
    if (const GamePlayConfig* config = GamePlayConfig::instance()) {
        if (CharacterRenderer* renderer = GetCharacterRenderer()) {
            renderer->Flash({1.0f, 1.0f, 1.0f, config->hitFlashStrength}, config->hitFlashTime);
        }
    }
    int result = 1;
    if (currentHP <= 0.0f) {
        currentHP = 0.0f;
        Die(enemyIndex);
        // The death is completed before the kill is credited, and a fighter that is its own
        // attacker earns nothing.
        if (playing != nullptr) {
            if (PlayCharacter* killer = playing->GetPlayCharacter(enemyIndex);
                killer != nullptr && killer != this) {
                killer->Killed(*this);
            }
        }
        result = 2;
    }

    // Feedback goes to the local player's HUD: the victim's own if it is local, otherwise that of
    // the fighter at index 0. Without a match a victim that is not local has no screen to use, and
    // the feedback is skipped.
    PlayCharacter* player = IsLocalPlayer()      ? this
                            : playing != nullptr ? playing->GetPlayCharacter(0)
                                                 : nullptr;
    Hud* screen = player != nullptr ? &player->hud : nullptr;
    if (screen != nullptr && enemyIndex == 0 && useHitUI && screen->SetHit) {
        screen->SetHit(critical ? 2 : 1);
    }
    // Numbers appear when the player is hit or does the hitting; fights between others show none.
    // useHitUI is not consulted here, so poison ticks get a number though they set no hit marker.
    if (screen != nullptr && (IsLocalPlayer() || enemyIndex == 0)) {
        if (IsLocalPlayer() && screen->SetHPAlert) {
            screen->SetHPAlert();
        }
        const float up = Random::Looks().Range(0.0f, 0.5f);
        const float side = Random::Looks().Range(-0.5f, 0.5f);
        if (screen->SetDamageUI) {
            // The cast drops the fraction: 12.9 is shown as 12.
            screen->SetDamageUI(
                static_cast<int>(damageTaken),
                transform().position() + glm::vec3(side, kDamageNumberLift + up, 0.0f),
                IsLocalPlayer() ? PlayerID::red : PlayerID::blue, critical);
        }
    }
    return result;
}

// Sets the die state first, so a call that comes back into Attacked, GetItem, SetSlow or OnPoison
// during the steps below is turned away. WaitRespawn later reverses the hidden model, the disabled
// brain and the disabled capsule.
void PlayCharacter::Die(int enemyIndex) {
    currentState = CharacterState::die;
    if (AICharacter* brain = AICharacterIns.Get()) {
        brain->SetEnable(false);
    }
    currentHP = 0.0f;
    ClearBoosts();

    if (EffectManager* effects = EffectManager::instance()) {
        if (Effect* cloud = effects->GetEffect(EffectManager::EffectType::PlayerDieCloud)) {
            cloud->transform().SetPosition(transform().position());
            cloud->StartPlay(true);
        }
    }
    if (GameObject* model = CharacterIns.Get()) {
        model->SetActive(false);
    }
    ReleaseHPUI();
    if (SoundManager::IsInstance() && NearLocalPlayer()) {
        SoundManager::instance()->PlayPlayerDie(playerIndex);
    }
    if (CharacterController* capsule = controller.Get()) {
        capsule->SetEnabled(false);
    }

    ReturnThrownWeapons();
    ReturnStatusEffects();
    checkBattleAreaCo.Stop();
    // A stopped routine does not reach its own ending, so the flag and the blink material that
    // StartImmortal would clear are cleared here.
    immortalCo.Stop();
    immortal = false;
    if (CharacterRenderer* renderer = GetCharacterRenderer()) {
        renderer->SetImmortal(nullptr);
    }

    if (FighterMatch* playing = match()) {
        playing->Die(*this, enemyIndex);
    }
    if (IsLocalPlayer()) {
        if (stopControls) {
            stopControls();
        }
        if (hud.SetAimGuideEnable) {
            hud.SetAimGuideEnable(false);
        }
        if (GameObject* guide = WeaponBoundaryGuide.Get()) {
            guide->SetActive(false);
        }
    }
}

// Counts the kill for whichever fighter made it, but only the local player goes on to the HUD and
// experience.
void PlayCharacter::Killed(PlayCharacter& enemy) {
    (void)enemy;
    ++killCount;
    if (!IsLocalPlayer()) {
        return;
    }
    if (hud.SetKillCount) {
        hud.SetKillCount(killCount);
    }
    if (hud.SetExpEffect) {
        hud.SetExpEffect(transform().position() + glm::vec3(0.0f, 2.0f, 0.0f));
    }
    if (const GamePlayConfig* config = GamePlayConfig::instance()) {
        exp += config->GetEnemyExpInPlay();
    }
    SetPlayLvExp();
}

// Derives the level and the gauge from the running total in exp, which a level-up does not reduce.
// With this level at 100 and the next at 200, an exp of 150 gives a gauge of 0.5.
void PlayCharacter::SetPlayLvExp() {
    const TableManager& tables = TableManager::instance();
    int need = tables.GetPlayNeedExp(level);
    int next = tables.GetPlayNeedExp(level + 1);
    // A table with two levels at the same experience shows a full gauge
    // rather than dividing by zero.
    const auto progress = [&] {
        return next > need ? static_cast<float>(exp - need) / static_cast<float>(next - need)
                           : 1.0f;
    };
    float gauge = 1.0f;
    // A next value of -1 means the table has no higher level; the gauge then stays full and the
    // level is left alone.
    if (next != -1) {
        if (exp < next) {
            gauge = progress();
        } else {
            // Several levels at once give one offer and one bonus, of the last.
            level = tables.GetPlayLevel(exp);
            // progress captures need and next by reference, so both are reloaded for the new level
            // before it is called again.
            need = tables.GetPlayNeedExp(level);
            next = tables.GetPlayNeedExp(level + 1);
            gauge = next == -1 ? 1.0f : progress();
            if (hud.SetPlayLv) {
                hud.SetPlayLv(level);
            }
            ShowSelectSkill();
            if (hud.SetLvupMessage) {
                hud.SetLvupMessage();
            }
            SetAbility();
        }
    }
    if (hud.SetPlayExpGauge) {
        hud.SetPlayExpGauge(gauge);
    }
}

// Contains no co_await, so it runs through without a pause; a delay has to pass before it is
// started. If the match is no longer playing, the fighter stays as death left it.
Routine PlayCharacter::WaitRespawn() {
    FighterMatch* playing = match();
    if (playing == nullptr || !playing->IsPlaying()) {
        co_return;
    }
    if (GameObject* model = CharacterIns.Get()) {
        model->SetActive(true);
    }
    // The death gave the bar and the label back.
    TakeHPUI();
    if (StageInfo* arena = stage.Get()) {
        transform().SetPosition(arena->GetPlayerSpawnPostion());
    }
    currentHP = hp;
    ResetCombatState();
    if (AICharacter* brain = AICharacterIns.Get()) {
        brain->SetEnable(true);
    }

    playing->Respawned(*this);
    if (SoundManager::IsInstance() && NearLocalPlayer()) {
        SoundManager::instance()->PlayPlayerRevive(playerIndex);
    }
    // The capsule that Die disabled comes back only after the fighter has been moved to its spawn
    // point.
    EnableMovementCapsule();
    SetHPUI(HPPercent());

    // Each old routine is stopped before its handle is replaced, so two protections or two area
    // checks do not run side by side.
    immortalCo.Stop();
    immortalCo = StartRoutine(StartImmortal());
    checkBattleAreaCo.Stop();
    checkBattleAreaCo = StartRoutine(CheckBattleAreaIn());
}

Routine PlayCharacter::StartImmortal() {
    immortal = true;
    Cooldown protection(kImmortalTime);
    float blinkTime = 0.0f;
    int blinkCount = 0;
    while (true) {
        co_await WaitSeconds(1.0f / 60.0f);
        blinkTime += protection.Tick();
        // Looked up again after each wait, since it may be missing; the timing goes on without it.
        CharacterRenderer* renderer = GetCharacterRenderer();
        // Counts 0, 2, 4 put the match's material on, and 1, 3, 5 take it off. Subtracting the
        // period instead of zeroing the timer carries the overshoot into the next blink.
        if (blinkTime > kImmortalBlink) {
            if (renderer != nullptr) {
                renderer->SetImmortal(blinkCount % 2 == 0 && match() != nullptr
                                          ? match()->ImmortalMaterial()
                                          : nullptr);
            }
            blinkTime -= kImmortalBlink;
            ++blinkCount;
        }
        if (protection.done()) {
            // The last blink may have left the material on, so it is removed whatever the count
            // was.
            if (renderer != nullptr) {
                renderer->SetImmortal(nullptr);
            }
            immortal = false;
            co_return;
        }
    }
}

// Waits a full period before the first check, so a fighter is not hurt the moment the routine
// starts. The loop has no end of its own and runs until checkBattleAreaCo is stopped, as Die and
// WaitRespawn do.
Routine PlayCharacter::CheckBattleAreaIn() {
    co_await WaitSeconds(kBattleAreaPeriod);
    while (true) {
        const StageInfo* arena = stage.Get();
        if (arena != nullptr && !arena->CheckBattleAreaIn(transform().position(), 0.0f)) {
            // The attacker index of -1 is not 0, so leaving the area is not shown to the player as
            // a hit of their own.
            Attacked(-1, kBattleAreaDamage, false, true, true);
        }
        co_await WaitSeconds(kBattleAreaPeriod);
    }
}

// The callback receives 1 when the item is accepted and 0 when it is refused. Acceptance only
// starts the flight; the item's effect comes later, in TakeItem.
void PlayCharacter::GetItem(DropItem* item, const std::function<void(int)>& callback) {
    if (item == nullptr || team == PlayerID::npc || currentState == CharacterState::die) {
        if (callback) {
            callback(0);
        }
        return;
    }
    if (StageInfo* arena = stage.Get()) {
        arena->RemoveDropItem(*item);
    }
    const ObjectRef<GameObject> held(&item->gameObject());
    // Listed before the routine starts, because AbsorbItem and TakeItem erase this entry when the
    // flight ends.
    getGemList.push_back(held);
    StartRoutine(AbsorbItem(held));
    if (callback) {
        callback(1);
    }
}

bool PlayCharacter::NearLocalPlayer() const {
    if (IsLocalPlayer()) {
        return true;
    }
    const FighterMatch* playing = match();
    if (playing == nullptr) {
        return false;
    }
    for (const PlayCharacter* fighter : playing->GetLiveFighters()) {
        if (fighter->IsLocalPlayer()) {
            return glm::distance(fighter->transform().position(), transform().position()) <=
                   kSoundRange;
        }
    }
    // With no local player among the live fighters nobody counts as near, and the callers skip
    // their sound.
    return false;
}

void PlayCharacter::TakeItem(GameObject& item) {
    const DropItem* drop = item.GetComponent<DropItem>();
    if (drop != nullptr && drop->GetItemType() == PlayItemType::gem) {
        ++currentGemItemCount;
        if (FighterMatch* playing = match()) {
            playing->FlyGem(item.transform().position(), *this);
        }
        if (IsLocalPlayer()) {
            if (const GamePlayConfig* config = GamePlayConfig::instance()) {
                exp += config->GetGemExpInPlay();
            }
            if (hud.SetExpEffect) {
                hud.SetExpEffect(transform().position() + glm::vec3(0.0f, 2.0f, 0.0f));
            }
            SetPlayLvExp();
        }
        if (SoundManager::IsInstance() && NearLocalPlayer()) {
            SoundManager::instance()->PlayPlayerGetGem(playerIndex);
        }
    } else if (drop != nullptr && drop->GetItemType() == PlayItemType::heal) {
        // Healing may lift HP above the maximum: a fighter can bank HP.
        if (const GameConfig* config = GameConfig::instance()) {
            // hpItemHealAmount is a fraction of hp, not a percentage: 0.3 with an hp of 1000 heals
            // 300.
            currentHP += hp * config->hpItemHealAmount;
        }
        if (FighterMatch* playing = match()) {
            playing->RemoveHPItem(item);
        }
    }
    // The item is released last, because its type and position are read above. This happens for
    // other item types too, even though they give nothing.
    std::erase(getGemList, ObjectRef<GameObject>(&item));
    if (SceneObjectPool* pool = SceneObjectPool::Registered()) {
        pool->ReturnItem(item);
    }
}

Routine PlayCharacter::AbsorbItem(ObjectRef<GameObject> item) {
    Cooldown drawIn(kAbsorbTime);
    while (true) {
        GameObject* object = item.Get();
        // Taken back by someone else (the match clearing its items): it gives
        // nothing and is no longer this fighter's.
        if (object == nullptr || !object->activeSelf()) {
            std::erase(getGemList, item);
            co_return;
        }
        drawIn.Tick();
        const glm::vec3 target = transform().position();
        const glm::vec3 from = object->transform().position();
        // Each step starts from the item's present place, not from where it was dropped, so the
        // pull grows with time: at 0.5 elapsed one step covers half of the remaining way, and at 1
        // all of it.
        const glm::vec3 at = glm::mix(from, target, std::min(drawIn.elapsed(), 1.0f));
        object->transform().SetPosition(at);
        // The reach test ignores height, and the time limit ends the chase when the fighter keeps
        // running away.
        if (glm::length(Flat(target - at)) < kAbsorbReach || drawIn.done()) {
            TakeItem(*object);
            co_return;
        }
        co_await WaitSeconds(1.0f / 60.0f);
    }
}

}  // namespace gemfall
