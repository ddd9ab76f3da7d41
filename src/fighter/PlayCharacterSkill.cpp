/*
 * Applies chosen skills to a fighter and runs its timed slow and poison. ShowSelectSkill draws an
 * offer and shows it, or queues it in selectSkillList while another is open. UseSkill raises the
 * level of the chosen skill, lets ApplySkill write the matching table row into weaponAbility,
 * speed and HP, and then shows the next queued offer. SetSlow and OnPoison stop the running
 * routine, give its effect back and start a new one, so a second slow or poison replaces the first
 * instead of adding to it.
 */
#include "fighter/PlayCharacter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "data/LocalizeManager.h"
#include "data/TableManager.h"
#include "fighter/Cooldown.h"
#include "fighter/FighterMath.h"
#include "fighter/SkillManager.h"
#include "match/Effect.h"
#include "match/EffectManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace gemfall {

namespace {

// Numbers in skill messages read as plainly as possible: 110, 12.5.
std::string Number(float value) {
    char text[32];
    // Without a format or precision to_chars writes the shortest text that reads back as the same
    // float. It adds no terminating zero, so the string is built from the end pointer.
    const auto end = std::to_chars(text, text + sizeof(text), value).ptr;
    return std::string(text, end);
}

std::string Change(float before, float after) {
    return Number(before) + "% -> " + Number(after) + "%";
}

// The message prefix of a skill: its localized "taken" line.
std::string SkillPrefix(SkillType skill) {
    const TableManager& tables = TableManager::instance();
    const TableSkillInfo* info = tables.GetSkillInfo(static_cast<int>(skill));
    if (info == nullptr) {
        return {};
    }
    const LanguageInfo* word =
        tables.GetLanguageWord(info->SelectDesc, LocalizeManager::GetLanguageType());
    return (word != nullptr ? word->Text : std::string("NoName")) + "\n";
}

// An effect of `type` riding on `owner`, playing; none without effects.
Effect* AttachEffect(EffectManager::EffectType type, Transform& owner) {
    EffectManager* effects = EffectManager::instance();
    Effect* effect = effects != nullptr ? effects->GetEffect(type) : nullptr;
    if (effect != nullptr) {
        effect->transform().SetParent(&owner, false);
        effect->transform().SetLocalPosition(glm::vec3(0.0f));
        effect->StartPlay(false);
    }
    return effect;
}

// Does nothing for an empty handle, so callers need not check first. The handle is cleared even
// without an effect manager, and a second call cannot return the same effect twice.
void GiveBack(ObjectRef<Effect>& held) {
    if (Effect* effect = held.Get()) {
        if (EffectManager* effects = EffectManager::instance()) {
            effects->ReturnEffect(*effect);
        }
    }
    held = {};
}

}  // namespace

// Assigns into the existing object instead of replacing it, so pointers to it stay valid.
// skillList is not touched here.
void PlayCharacter::InitSkillInfo() {
    *weaponAbility = WeaponAbility{};
}

// A first pick enters the list at level 1, and picking the skill again raises it by one. The level
// goes up even if the table has no row for it, in which case ApplySkill changes nothing.
void PlayCharacter::UseSkill(SkillType skill) {
    auto found = skillList.find(skill);
    if (found != skillList.end()) {
        ++found->second.level;
    } else {
        found = skillList.emplace(skill, UserSkillInfo{skill, 1}).first;
    }
    ApplySkill(skill, found->second.level);
    if (!selectSkillList.empty() && hud.ShowSelectSkills) {
        // The offer is moved out before its entry is erased, because it is still needed for the
        // call below.
        const std::vector<SkillType> next = std::move(selectSkillList.front());
        selectSkillList.erase(selectSkillList.begin());
        hud.ShowSelectSkills(next);
    }
}

// Table values are totals for the level, not increments: a row of 120 after one of 110 makes the
// field 120. For the percentage fields used in sums here, 100 means no change.
void PlayCharacter::ApplySkill(SkillType skill, int skillLevel) {
    const TableSkillAbilityInfo* row =
        TableManager::instance().GetSkillAbilityInfo(static_cast<int>(skill), skillLevel);
    if (row == nullptr) {
        return;
    }
    const float v1 = row->AbilityValue01;
    const float v2 = row->AbilityValue02;
    WeaponAbility& a = *weaponAbility;
    // Only the player is told what changed, so only then is it written.
    const bool describe = playerIndex == 0 && hud.ShowSelectSkillInfo;
    std::string text = describe ? SkillPrefix(skill) : std::string();
    const auto note = [&](float before, float after) {
        if (describe) {
            text += Change(before, after);
        }
    };
    // Sets a percentage and says how it changed.
    const auto set = [&](float& field, float value) {
        // The message needs the old value, so it is written before the field is overwritten.
        note(field, value);
        field = value;
    };
    switch (skill) {
        case SkillType::weaponDistance:
            set(a.distancePer, v1);
            break;
        case SkillType::weaponSpeed:
            set(a.weaponSpeedPer, v1);
            break;
        case SkillType::moveSpeed: {
            set(a.moveSpeedPer, v1);
            // Keeps a running slow in proportion. With speed 5, no bonus yet and a slowed
            // currentSpeed of 2.5, the factor is 0.5; a value of 120 then makes addSpeed 1 and
            // currentSpeed 6 * 0.5 = 3.
            const float oldFull = speed + addSpeed;
            const float slowFactor = IsSlow && oldFull > 0.0f ? currentSpeed / oldFull : 1.0f;
            addSpeed = speed * (a.moveSpeedPer - 100.0f) * 0.01f;
            currentSpeed = (speed + addSpeed) * slowFactor;
            break;
        }
        case SkillType::weaponSize:
            set(a.weaponSize, v1);
            break;
        case SkillType::weaponThrowSide:
            set(a.sideDamage, v1);
            // Directions are flags joined with OR, so side and back throws can be held together.
            a.throwDir |= WeaponAbility::kThrowSide;
            break;
        case SkillType::weaponThrowBack:
            set(a.backDamage, v1);
            a.throwDir |= WeaponAbility::kThrowBack;
            break;
        case SkillType::weaponReboundWall:
            a.reboundWall = true;
            set(a.reboundDamagePer, v1);
            break;
        case SkillType::increaseDamage:
            set(a.damagePer, v1);
            break;
        case SkillType::increaseMaxHP: {
            set(a.hpPer, v1);
            // The bonus is computed from the base hp, and only its growth is added to currentHP:
            // with hp 1000, going from 110 to 120 raises HPAdd from 100 to 200 and currentHP by
            // 100.
            const float bonus = std::floor(hp * (a.hpPer - 100.0f) * 0.01f);
            currentHP += bonus - HPAdd;
            HPAdd = bonus;
            currentHP = std::min(currentHP, hp + HPAdd);
            break;
        }
        case SkillType::criticalChance:
            // criticalChancePer is stored without the default chance, so the default is added to
            // both numbers of the message.
            note(a.criticalChanceDefault + a.criticalChancePer, a.criticalChanceDefault + v1);
            a.criticalChancePer = v1;
            a.criticalDamage = v2;
            break;
        case SkillType::penetrationWall:
            a.penetrationWall = true;
            break;
        case SkillType::penetrationEnemy:
            a.penetrationEnemy = true;
            break;
        case SkillType::reloadSpeed:
            set(a.reloadSpeedPer, v1);
            break;
        case SkillType::poison:
            note(a.poisonDamage, v2);
            a.poisonTime = v1;
            a.poisonDamage = v2;
            break;
        case SkillType::explosion:
        case SkillType::weaponCount:
            break;
    }
    // Skills that only set a switch, or change nothing here, still send their message, made of the
    // prefix alone.
    if (describe) {
        hud.ShowSelectSkillInfo(skill, text);
    }
}

void PlayCharacter::ShowSelectSkill() {
    if (!SkillManager::IsInstance()) {
        return;
    }
    const std::vector<SkillType>& offer = SkillManager::instance()->DrawSkillType(kSkillOfferCount);
    if (hud.IsShowSelectSkill && hud.IsShowSelectSkill()) {
        // Stores a copy of the offer, which UseSkill shows after the open one has been answered.
        selectSkillList.push_back(offer);
    } else if (hud.ShowSelectSkills) {
        hud.ShowSelectSkills(offer);
    }
}

void PlayCharacter::SetSlow(float time, float slow) {
    if (currentState == CharacterState::die) {
        return;
    }
    // Stopping the routine skips its own cleanup, so the flag and the effect are cleared here
    // before the new slow starts.
    IsSlow = false;
    slowCo.Stop();
    GiveBack(EffectSlow);
    slowCo = StartRoutine(StartSlow(time, slow));
}

// `slow` is the percentage of the base speed that remains: 40 with a speed of 5 leaves 2.
Routine PlayCharacter::StartSlow(float time, float slow) {
    IsSlow = true;
    // The slow is of the base speed: a move-speed bonus does not soften it.
    currentSpeed = speed * slow * 0.01f;
    EffectSlow = ObjectRef<Effect>(AttachEffect(EffectManager::EffectType::IceSlow, transform()));
    Cooldown slowed(time);
    while (true) {
        co_await WaitSeconds(1.0f / 60.0f);
        slowed.Tick();
        if (slowed.done()) {
            GiveBack(EffectSlow);
            IsSlow = false;
            currentSpeed = speed;
            co_return;
        }
    }
}

void PlayCharacter::OnPoison(int enemyIndex, float duration, float damageTick) {
    if (currentState == CharacterState::die) {
        return;
    }
    // The old poison's effect is returned before the new routine stores its own in the same
    // handle, which would otherwise lose it.
    poisonCo.Stop();
    GiveBack(EffectPoison);
    poisonCo = StartRoutine(StartPoison(enemyIndex, duration, damageTick));
}

Routine PlayCharacter::StartPoison(int enemyIndex, float duration, float damageTick) {
    Cooldown poisoned(duration);
    float tick = 0.0f;
    EffectPoison = ObjectRef<Effect>(AttachEffect(EffectManager::EffectType::Poison, transform()));
    while (true) {
        co_await WaitSeconds(1.0f / 60.0f);
        // Adds up the time between frames and hurts about once a second. This test comes before
        // the one for the end, so a tick due on the last frame still lands.
        tick += poisoned.Tick();
        if (tick >= 1.0f) {
            tick = 0.0f;
            // Passing the poisoner's index credits that fighter with a kill made by the poison.
            Attacked(enemyIndex, damageTick, false, false, false);
        }
        if (poisoned.done()) {
            GiveBack(EffectPoison);
            co_return;
        }
    }
}

}  // namespace gemfall
