/*
 * Builds, readies, resets and clears one fighter of a match. SetCharacterInfo stores the record
 * and has to come before CreateCharacter, which makes the model, capsule and base numbers from it.
 * Ready then borrows the HUD bars, wakes the brain and opens Update; Stop closes it again, and
 * Clear gives back what was borrowed. hp, damage and speed are base values, while currentHP,
 * currentDamage and currentSpeed are the working ones that the resets refill from them. Model,
 * brain, bars and effects are looked up through references at each use, and a missing one is
 * skipped.
 */
#include "fighter/PlayCharacter.h"

#include <algorithm>

#include "ai/AICharacter.h"
#include "ai/AIConfig.h"
#include "controls/PlayCameraController.h"
#include "core/SceneObjectPool.h"
#include "data/TableManager.h"
#include "fighter/CharacterAnimation.h"
#include "fighter/CharacterRenderer.h"
#include "fighter/FighterBars.h"
#include "fighter/FighterMatch.h"
#include "fighter/FighterMath.h"
#include "fighter/PlayCharacterAttribute.h"
#include "fighter/WeaponThrow.h"
#include "match/DropItem.h"
#include "match/Effect.h"
#include "match/EffectManager.h"
#include "match/GamePlayConfig.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/LayerMask.h"
#include "ui/match/UIHPInfo.h"

namespace gemfall {

namespace {

// Seen through walls in the team's colour, the player's strongest.
glm::vec4 TeamSilhouette(PlayerID team) {
    switch (team) {
        case PlayerID::blue:
            return {0.25f, 0.55f, 1.0f, 0.7f};
        case PlayerID::red:
            return {0.95f, 0.3f, 0.25f, 0.45f};
        default:
            return {0.7f, 0.45f, 0.95f, 0.45f};
    }
}

}  // namespace

void PlayCharacter::SetCharacterInfo(std::shared_ptr<GamePlayCharacterInfo> info) {
    // A null record changes nothing: the fighter keeps the one it had, if any.
    if (!info) {
        Log::Warning("Fighter ", gameObject().name(), " was given no match record");
        return;
    }
    characterInfo = std::move(info);
    characterBase = ObjectRef<GameObject>(&gameObject());
    moveType = CharacterMoveType::characterController;
    // Read through characterInfo, because `info` is empty after the move.
    team = characterInfo->team;
    playerIndex = characterInfo->playerIndex;
    immortal = false;

    gameObject().SetLayer(LayerMask::NameToLayer("CharacterNormal"));

    // Index 0 is the player, who gets no brain. CreateBrain picks its list by `team`, so the team
    // has to be set before this point. The move target is made once and kept for later records.
    if (playerIndex > 0) {
        CreateBrain();
        if (!moveTarget) {
            moveTarget = ObjectRef<GameObject>(&GameObject::Create("MoveTarget", &transform()));
        }
    }

    killCount = 0;
    // The healing glow is fetched once and waits switched off under the fighter. A second record
    // finds healEffect_ set and takes no other; after ReturnEffects has emptied it, the next
    // record fetches a new one.
    if (EffectManager* effects = EffectManager::instance(); effects != nullptr && !healEffect_) {
        if (Effect* heal = effects->GetEffect(EffectManager::EffectType::Heal)) {
            heal->transform().SetParent(&transform(), false);
            heal->transform().SetLocalPosition(glm::vec3(0.0f));
            heal->gameObject().SetActive(false);
            healEffect_ = ObjectRef<Effect>(heal);
        }
    }
}

void PlayCharacter::CreateBrain() {
    // The old brain goes before the new one is looked up, so a missing config or template leaves
    // the fighter with no brain rather than with one chosen for an earlier record.
    if (AICharacter* old = AICharacterIns.Get()) {
        Object::Destroy(old->gameObject());
        AICharacterIns = {};
    }
    const AIConfig* config = AIConfig::Registered();
    if (config == nullptr) {
        return;
    }
    // Monsters take their brain from the monster list by the number their
    // stage gave them.
    const int index = characterInfo->abilityInfo.AIIndex;
    GameObject* brainTemplate =
        team == PlayerID::npc ? config->GetNPCAIInfo(index) : config->GetAIInfo(index);
    if (brainTemplate == nullptr) {
        Log::Warning("No brain template ", index, " for fighter ", gameObject().name());
        return;
    }
    GameObject& brainObject = Object::Instantiate(*brainTemplate, &transform());
    brainObject.SetActive(true);
    AICharacterIns = ObjectRef<AICharacter>(brainObject.GetComponent<AICharacter>());
}

// Replaces the model and loads the numbers again from the record. `init` decides one thing,
// whether the table fighters are dealt their starting gems; with false the gem count stays as it
// is.
void PlayCharacter::CreateCharacter(bool init) {
    if (!characterInfo) {
        Log::Warning("Fighter ", gameObject().name(), " has no match record to build from");
        return;
    }
    currentCharacterNo = characterInfo->characterNo;
    if (GameObject* previous = CharacterIns.Get()) {
        // The ring outlives the model it stood under.
        if (GameObject* ring = groundRing.Get()) {
            ring->transform().SetParent(&transform(), false);
        }
        previous->SetActive(false);
        Object::Destroy(*previous);
        CharacterIns = {};
    }
    if (!modelSource) {
        Log::Warning("Fighter ", gameObject().name(), " has no model source");
        return;
    }
    GameObject* base = characterBase.Get();
    GameObject& model = modelSource(currentCharacterNo, base ? base->transform() : transform());
    model.transform().SetLocalPosition(glm::vec3(0.0f));
    model.transform().SetLocalEulerAngles(glm::vec3(0.0f));
    // Built hidden. Show or Ready switches the model on.
    model.SetActive(false);
    CharacterIns = ObjectRef<GameObject>(&model);
    // Under the model, the ring shows and hides with it (death, respawn).
    if (GameObject* ring = groundRing.Get()) {
        ring->transform().SetParent(&model.transform(), false);
        ring->transform().SetLocalPosition(glm::vec3(0.0f));
    }

    PlayCharacterAttribute* attribute = model.GetComponent<PlayCharacterAttribute>();
    if (attribute != nullptr) {
        attribute->SetPlayCharacter(*this);
        AttackedMotion = attribute->UseAttackedMotion;
    } else {
        Log::Warning("Model of fighter ", currentCharacterNo, " has no PlayCharacterAttribute");
    }

    // The capsule sits on the fighter and not on the model, so it survives a change of model and
    // is given the new model's measures. Without an attribute it keeps the shape it had.
    CharacterController* capsule = gameObject().GetComponent<CharacterController>();
    if (capsule == nullptr) {
        capsule = &gameObject().AddComponent<CharacterController>();
    }
    if (attribute != nullptr) {
        capsule->center = attribute->capsuleCenter;
        capsule->radius = attribute->capsuleRadius;
        capsule->height = attribute->capsuleHeight;
    }
    controller = ObjectRef<CharacterController>(capsule);

    // The guide is made without a parent, so destroying the old model does not take it along. It
    // is removed here by hand, even when the new model brings no guide.
    if (IsLocalPlayer()) {
        GameObject* guideTemplate = attribute ? attribute->WeaponBoundaryGuide.Get() : nullptr;
        if (GameObject* old = WeaponBoundaryGuide.Get()) {
            Object::Destroy(*old);
            WeaponBoundaryGuide = {};
        }
        if (guideTemplate != nullptr) {
            GameObject& guide = Object::Instantiate(*guideTemplate);
            guide.transform().SetPosition({0.0f, 0.1f, 0.0f});
            guide.SetActive(false);
            WeaponBoundaryGuide = ObjectRef<GameObject>(&guide);
        }
    }

    Stand();
    InitSkillInfo();

    const TableManager& tables = TableManager::instance();
    const int characterLv = characterInfo->abilityInfo.CharacterLv;
    // The row's values are assigned, not added, so a rebuild starts from fresh numbers before
    // SetAbility and the skills add theirs. With no table entry or row, hp, damage and speed stay
    // as they were. SetNPCCharacterInfo writes its own numbers after this call for that reason:
    // written earlier, a matching row would replace them.
    if (const TableCharacterInfo* entry = tables.GetCharacterInfo(currentCharacterNo)) {
        if (const TableCharacterAbilityInfo* row =
                tables.GetCharacterAbilityInfo(currentCharacterNo, characterLv)) {
            hp = row->hp;
            damage = row->damage;
            speed = row->moveSpeed;
            if (init) {
                if (const GamePlayConfig* config = GamePlayConfig::instance()) {
                    currentGemItemCount = config->GetPlayerGemAmount();
                }
            }
            if (IsLocalPlayer() && hud.SetAimGuideUI) {
                hud.SetAimGuideUI(entry->AimUI, entry->AimUIScale);
            }
        }
    }

    // Bots and monsters take their level and skills straight from the record. The level has to be
    // set before SetAbility, which looks up its row by it.
    if (playerIndex > 0) {
        level = characterInfo->abilityInfo.PlayLv;
        SetAbility();
        const auto& skills = characterInfo->abilityInfo.Skill;
        const auto& skillLevels = characterInfo->abilityInfo.SkillLv;
        for (std::size_t i = 0; i < skills.size(); ++i) {
            // Skills and their levels are paired by position, and a number of 0 or less marks an
            // empty slot.
            if (skills[i] > 0) {
                ApplySkill(static_cast<SkillType>(skills[i]), skillLevels[i]);
            }
        }
    }

    // A fighter without a projectile gets an attack distance of 0.
    const WeaponThrow* projectile = GetProjectile();
    attackDistance = projectile != nullptr ? projectile->GetThrowDistance() : 0.0f;
}

void PlayCharacter::SetAbility() {
    // The row is added on top of the present numbers, so every call stacks. Call it once for each
    // level reached, or after the base values have been loaded again.
    const TableCharacterAbilityPlayInfo* row =
        TableManager::instance().GetCharacterAbilityPlayInfo(currentCharacterNo, level);
    if (row == nullptr) {
        return;
    }
    hp += row->addHp;
    damage += row->addDamage;
    speed += row->addMoveSpeed;
    // hp already holds the bonus here, so the cap is the new maximum. With hp 100, 60 left and
    // addHp 20, hp becomes 120 and currentHP min(80, 120) = 80: the 40 missing points stay
    // missing.
    currentHP = std::min(currentHP + row->addHp, hp + HPAdd);
}

void PlayCharacter::ResetCharacter(bool resetLevel) {
    if (resetLevel) {
        // ResetCombatState clears HPAdd just after this, so the base hp is the whole maximum
        // again.
        currentHP = hp;
    }
    ResetCombatState();
    if (IsLocalPlayer()) {
        if (GameObject* guide = WeaponBoundaryGuide.Get()) {
            guide->SetActive(false);
        }
    }
    EnableMovementCapsule();
    // Level and experience start over for the player alone; the other fighters have their level
    // set in CreateCharacter. Each HUD callback may be unset and is tested before it is called.
    if (resetLevel && IsLocalPlayer()) {
        // Offers of an earlier stage are not carried into a new one.
        selectSkillList.clear();
        if (hud.HideSelectSkills) {
            hud.HideSelectSkills();
        }
        level = 1;
        exp = 0;
        if (hud.SetPlayLv) {
            hud.SetPlayLv(1);
        }
        if (hud.SetPlayExpGauge) {
            hud.SetPlayExpGauge(0.0f);
        }
    }
}

void PlayCharacter::Show() {
    if (EffectManager* effects = EffectManager::instance()) {
        if (Effect* cloud = effects->GetEffect(EffectManager::EffectType::SpawnCloud)) {
            cloud->transform().SetPosition(transform().position());
            cloud->StartPlay(true);
        }
    }
    if (GameObject* model = CharacterIns.Get()) {
        model->SetActive(true);
    }
    if (IsLocalPlayer()) {
        // Stopped before a new one starts, so showing the player twice restarts the protection
        // instead of running two routines side by side.
        immortalCo.Stop();
        immortalCo = StartRoutine(StartImmortal());
        // The kills of the stage's earlier steps count on.
        if (hud.SetKillCount) {
            hud.SetKillCount(killCount);
        }
    }
}

void PlayCharacter::ReserveHeldItems() {
    // Play only fills these, so they are given their room before it: the
    // gems drawn in, and the lobs in the air, at once by one fighter as a rule.
    constexpr std::size_t kHeldItemReserve = 8;
    getGemList.reserve(kHeldItemReserve);
    throwWeaponList.reserve(kHeldItemReserve);
    // The healing glow, the ice and the poison ride on the fighter.
    constexpr int kAttachedEffects = 3;
    transform().ReserveChildren(transform().childCount() + kAttachedEffects);
}

// match_ is the pointer that calls go through, and matchHolder_ tells whether the component behind
// it still lives. A match that is no component, such as a plain fake in a test, cannot be watched:
// matchHeld_ stays false, and whoever owns it has to keep it alive while the fighter may use it.
void PlayCharacter::SetMatch(FighterMatch* match) {
    match_ = match;
    Component* holder = dynamic_cast<Component*>(match);
    matchHolder_ = ObjectRef<Component>(holder);
    matchHeld_ = holder != nullptr;
}

FighterMatch* PlayCharacter::match() const {
    // Reads as (matchHeld_ && !matchHolder_) ? nullptr : match_. The answer is null when the match
    // was a component that is now gone, so callers test it each time and do not store it.
    return matchHeld_ && !matchHolder_ ? nullptr : match_;
}

// Does work ahead of play that would otherwise fall into it: making room in the lists and walking
// the model for renderers. Ready repeats these calls, and the renderer walk then returns at once.
void PlayCharacter::Prepare() {
    ReserveHeldItems();
    if (CharacterRenderer* renderer = GetCharacterRenderer()) {
        renderer->Collect();
    }
    if (AICharacter* brain = AICharacterIns.Get()) {
        brain->InitInfo(*this);
    }
}

// Puts the fighter into play. With resetHP the health is refilled and the skill list emptied;
// without it both are kept. The boosts, the attack state and the spawn protection are reset either
// way.
void PlayCharacter::Ready(bool resetHP) {
    TakeHPUI();
    isReady = true;
    ReserveHeldItems();
    if (GameObject* model = CharacterIns.Get()) {
        model->SetActive(true);
    }
    if (CharacterRenderer* renderer = GetCharacterRenderer()) {
        // The player's own fighter shows through a crowd in front of it too.
        renderer->SetSilhouette(TeamSilhouette(team), IsLocalPlayer());
    }
    if (AICharacter* brain = AICharacterIns.Get()) {
        brain->InitInfo(*this);
        brain->SetEnable(true);
    }
    if (resetHP) {
        currentHP = hp;
    }
    ResetCombatState();
    EnableMovementCapsule();
    if (resetHP) {
        skillList.clear();
    }

    // The stop keeps a second Ready from leaving two area checks running.
    checkBattleAreaCo.Stop();
    checkBattleAreaCo = StartRoutine(CheckBattleAreaIn());

    // Spawn protection lasts only until the fighter plays.
    immortalCo.Stop();
    immortal = false;
    // A stopped routine never reaches its end, so the protection look is taken off here. Null
    // gives each renderer its own material back.
    if (CharacterRenderer* renderer = GetCharacterRenderer()) {
        renderer->SetImmortal(nullptr);
    }
}

// Update returns early once isReady is false, so it no longer moves the fighter or starts attacks.
// Bars, effects and thrown weapons are given back by Clear.
void PlayCharacter::Stop() {
    currentMoveState = CharacterMoveState::stand;
    currentState = CharacterState::none;
    Stand();
    isReady = false;
}

void PlayCharacter::ReturnEffects() {
    ReturnStatusEffects();
    if (EffectManager* effects = EffectManager::instance()) {
        if (Effect* heal = healEffect_.Get()) {
            effects->ReturnEffect(*heal);
        }
    }
    // Emptied even when there is no effect manager, so that SetCharacterInfo sees that a new glow
    // is needed.
    healEffect_ = {};
}

void PlayCharacter::Clear() {
    ReturnEffects();
    ReturnThrownWeapons();
    skillList.clear();
    checkBattleAreaCo.Stop();
    immortalCo.Stop();
    ReleaseHPUI();
}

void PlayCharacter::ReleaseHPUI() {
    // Without a match or a screen nothing can be given back, but the references are dropped all
    // the same. Since they end up empty, TakeHPUI, Clear and OnDestroy may each call this without
    // returning a bar twice.
    FighterBars* screen = match() != nullptr ? match()->Bars() : nullptr;
    if (UIHPInfo* bar = hpUI.Get(); bar != nullptr && screen != nullptr) {
        screen->ReleaseHP(*bar);
    }
    if (UIHPInfo* label = hpUIText.Get(); label != nullptr && screen != nullptr) {
        screen->ReleaseHPText(*label);
    }
    hpUI = {};
    hpUIText = {};
}

void PlayCharacter::TakeHPUI() {
    // The old pair goes back first; otherwise a second Ready would borrow another and lose hold of
    // the first.
    ReleaseHPUI();
    if (FighterBars* screen = match() != nullptr ? match()->Bars() : nullptr) {
        hpUI = screen->AllocHP();
        hpUIText = screen->AllocHPText();
        if (UIHPInfo* bar = hpUI.Get()) {
            bar->SetTeam(team);
        }
        if (UIHPInfo* label = hpUIText.Get()) {
            label->SetNickName(characterInfo ? characterInfo->nickName : std::string());
        }
    }
}

float PlayCharacter::HPPercent() const {
    // Boosted health counts in the maximum: 90 left with hp 100 and HPAdd 50 gives 90 / 150 * 100
    // = 60. A maximum of zero or less gives 0 and avoids the division.
    const float maximum = hp + HPAdd;
    return maximum > 0.0f ? currentHP / maximum * 100.0f : 0.0f;
}

void PlayCharacter::SetHPUI(float hpPercent) {
    UIHPInfo* bar = hpUI.Get();
    UIHPInfo* label = hpUIText.Get();
    // Bar and label are shown as a pair; with either one missing neither is touched.
    if (bar == nullptr || label == nullptr) {
        return;
    }
    hpPos = transform().position() + glm::vec3(0.0f, 2.0f, 0.0f);
    bar->gameObject().SetActive(true);
    label->gameObject().SetActive(true);
    bar->SetHPInfo(hpPercent);
    bar->SetWorldPosition(hpPos);
    label->SetWorldPosition(hpPos);
    const float fade = TagFade();
    bar->SetDistanceFade(fade);
    label->SetDistanceFade(fade);
}

float PlayCharacter::TagFade() const {
    const GamePlayConfig* config = GamePlayConfig::instance();
    const PlayCharacter* player = match() != nullptr ? match()->GetPlayCharacter(0) : nullptr;
    // The player's own tag never fades, and without a config or a player to measure from the
    // others show in full as well.
    if (IsLocalPlayer() || config == nullptr || player == nullptr) {
        return 1.0f;
    }
    const float span = config->tagFadeFar - config->tagFadeNear;
    const float distance =
        glm::length(fighter::Flat(transform().position() - player->transform().position()));
    // t runs from 0 at tagFadeNear to 1 at tagFadeFar, measured on the ground. With near 10, far
    // 20 and least 0.4, a fighter 15 away has t = 0.5 and gets 1 - 0.5 * 0.6 = 0.7. If far is not
    // beyond near, the fade turns into a hard step at near, which also avoids dividing by zero.
    const float t = span > 0.0f ? std::clamp((distance - config->tagFadeNear) / span, 0.0f, 1.0f)
                                : (distance > config->tagFadeNear ? 1.0f : 0.0f);
    return 1.0f - t * (1.0f - config->tagFadeLeast);
}

void PlayCharacter::OnDestroy() {
    // A fallen bot is destroyed without a Clear: its bar must not stay behind.
    ReleaseHPUI();
}

void PlayCharacter::ReturnStatusEffects() {
    // The routines stop before their effects go back, so they cannot go on working with an effect
    // that was returned. IsSlow is cleared by hand because a stopped routine no longer can.
    slowCo.Stop();
    IsSlow = false;
    poisonCo.Stop();
    EffectManager* effects = EffectManager::instance();
    // Looping over the members' addresses lets the same body empty both references, whether or not
    // a manager was there to take the effects.
    for (ObjectRef<Effect>* held : {&EffectSlow, &EffectPoison}) {
        if (Effect* effect = held->Get(); effect != nullptr && effects != nullptr) {
            effects->ReturnEffect(*effect);
        }
        *held = {};
    }
}

void PlayCharacter::ReturnThrownWeapons() {
    SceneObjectPool* pool = SceneObjectPool::Registered();
    // References whose weapon is already gone are skipped. With no pool registered the weapon is
    // just hidden.
    for (const ObjectRef<GameObject>& weapon : throwWeaponList) {
        if (GameObject* thrown = weapon.Get()) {
            if (pool != nullptr) {
                pool->ReturnItem(*thrown);
            } else {
                thrown->SetActive(false);
            }
        }
    }
    throwWeaponList.clear();
}

void PlayCharacter::SetAIPause(bool flag) {
    AICharacter* brain = AICharacterIns.Get();
    if (brain == nullptr) {
        return;
    }
    // Stance and attack flags are cleared for pausing and resuming alike, so the brain picks up
    // again from a standing fighter with no attack pending.
    currentMoveState = CharacterMoveState::stand;
    currentState = CharacterState::none;
    Stand();
    attackNow = false;
    attackTry = false;
    brain->SetPause(flag);
}

void PlayCharacter::SetCamera() {
    PlayCameraController* follow = PlayCameraController::Find();
    if (follow == nullptr) {
        Log::Warning("SetCamera: no follow camera in the scene");
        return;
    }
    follow->SetCharacter(&gameObject());
    // The callback keeps its own reference and looks the camera up at each shake, so one that
    // outlives the camera does nothing.
    ObjectRef<PlayCameraController> camera(follow);
    cameraShake = [camera] {
        if (PlayCameraController* view = camera.Get()) {
            view->Shake2();
        }
    };
}

float PlayCharacter::GetHPAI() const {
    // The share of health left, scaled to the base hp so that a boost does not inflate it. With hp
    // 100, HPAdd 50 and 75 left the result is 100 * 75 / 150 = 50.
    const float maximum = hp + HPAdd;
    return maximum > 0.0f ? hp * currentHP / maximum : 0.0f;
}

bool PlayCharacter::IsDetectable() const {
    // A fighter without a model, or whose model lacks the attribute, counts as not detectable.
    const PlayCharacterAttribute* attribute = GetAttribute();
    return attribute != nullptr && attribute->TrapCollision;
}

CharacterAnimation* PlayCharacter::GetCharacterAnimation() const {
    GameObject* model = CharacterIns.Get();
    return model ? model->GetComponent<CharacterAnimation>() : nullptr;
}

CharacterRenderer* PlayCharacter::GetCharacterRenderer() const {
    GameObject* model = CharacterIns.Get();
    return model ? model->GetComponent<CharacterRenderer>() : nullptr;
}

PlayCharacterAttribute* PlayCharacter::GetAttribute() const {
    GameObject* model = CharacterIns.Get();
    if (model == nullptr) {
        return nullptr;
    }
    // The remembered attribute counts only while CharacterIns is still the model it was found on,
    // so a change of model needs no reset here. A model without the attribute is searched again on
    // each call.
    if (attributeModel_ == CharacterIns) {
        if (PlayCharacterAttribute* known = attribute_.Get()) {
            return known;
        }
    }
    PlayCharacterAttribute* found = model->GetComponent<PlayCharacterAttribute>();
    attributeModel_ = CharacterIns;
    attribute_ = ObjectRef<PlayCharacterAttribute>(found);
    return found;
}

void PlayCharacter::ClearBoosts() {
    HPAdd = 0.0f;
    addSpeed = 0.0f;
}

void PlayCharacter::ResetCombatState() {
    // The working numbers are copied from the base values, so any change to damage or speed has to
    // be made before this call. currentHP is left alone; the callers decide whether to refill it.
    ClearBoosts();
    currentDamage = damage;
    damageAdd = 0.0f;
    currentSpeed = speed;
    currentMoveState = CharacterMoveState::stand;
    currentState = CharacterState::none;
    Stand();
    attackNow = false;
    attackStartTime = 0.0f;
}

void PlayCharacter::EnableMovementCapsule() {
    if (CharacterController* capsule = controller.Get()) {
        capsule->SetEnabled(true);
    }
}

void PlayCharacter::OnDisable() {
    // Items half drawn in go back, so they can be laid again.
    if (!SceneObjectPool::IsInstance()) {
        return;
    }
    if (SceneObjectPool* pool = SceneObjectPool::instance()) {
        FighterMatch* playing = match();
        for (const ObjectRef<GameObject>& item : getGemList) {
            if (GameObject* held = item.Get()) {
                const DropItem* drop = held->GetComponent<DropItem>();
                // A healing item is also struck from the match's books before it returns to the
                // pool, as the match keeps track of those itself.
                if (playing != nullptr && drop != nullptr &&
                    drop->GetItemType() == PlayItemType::heal) {
                    playing->RemoveHPItem(*held);
                }
                pool->ReturnItem(*held);
            }
        }
        getGemList.clear();
    }
}

void PlayCharacter::Start() {
    initPos = transform().position();
}

void PlayCharacter::Update() {
    // Nothing moves or attacks from here before Ready or after Stop. AutoAttack runs first, so a
    // change it makes to the move state already counts for the movement of the same frame.
    if (!isReady) {
        return;
    }
    if (IsLocalPlayer()) {
        AutoAttack();
    }
    if (currentMoveState == CharacterMoveState::move) {
        UpdateMove(moveDir);
    }
    UpdateAttackTime();
}

}  // namespace gemfall
