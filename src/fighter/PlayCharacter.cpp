#include "fighter/PlayCharacter.h"

#include <algorithm>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "audio/SoundManager.h"
#include "core/CommonFunc.h"
#include "core/SceneObjectPool.h"
#include "core/TimeManager.h"
#include "data/TableManager.h"
#include "fighter/CharacterAnimation.h"
#include "fighter/CharacterRenderer.h"
#include "fighter/PlayCharacterAttribute.h"
#include "match/DropItem.h"
#include "match/Effect.h"
#include "match/EffectManager.h"
#include "match/FootPrint.h"
#include "match/GameConfig.h"
#include "match/GamePlayConfig.h"
#include "match/GamePlayManager.h"
#include "match/StageInfo.h"
#include "platform/CharacterController.h"
#include "platform/GameObject.h"
#include "platform/LayerMask.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/Transform.h"

namespace gemfall {

namespace {

// The game clock: scaled time, standing still while the game is paused.
double GameClock() {
    if (const TimeManager* clock = TimeManager::instance()) {
        return clock->GetScaledGameTime();
    }
    return Time::time();
}

glm::vec3 Flat(glm::vec3 v) {
    v.y = 0.0f;
    return v;
}

glm::vec3 NormalizedOrZero(const glm::vec3& v) {
    const float length = glm::length(v);
    return length > 1e-6f ? v / length : glm::vec3(0.0f);
}

}  // namespace

void PlayCharacter::SetCharacterInfo(std::shared_ptr<GamePlayCharacterInfo> info) {
    if (!info) {
        Log::Warning("Fighter ", gameObject().name(), " was given no match record");
        return;
    }
    characterInfo = std::move(info);
    characterBase = ObjectRef<GameObject>(&gameObject());
    moveType = CharacterMoveType::characterController;
    team = characterInfo->team;
    playerIndex = characterInfo->playerIndex;
    immortal = false;

    gameObject().SetLayer(LayerMask::NameToLayer("CharacterNormal"));

    if (playerIndex > 0 && !moveTarget) {
        moveTarget = ObjectRef<GameObject>(&GameObject::Create("MoveTarget", &transform()));
    }

    killCount = 0;
    if (EffectManager* effects = EffectManager::instance(); effects != nullptr && !healEffect_) {
        if (Effect* heal = effects->GetEffect(EffectManager::EffectType::Heal)) {
            heal->transform().SetParent(&transform(), false);
            heal->transform().SetLocalPosition(glm::vec3(0.0f));
            heal->gameObject().SetActive(false);
            healEffect_ = ObjectRef<Effect>(heal);
        }
    }
}

void PlayCharacter::CreateCharacter(bool init) {
    if (!characterInfo) {
        Log::Warning("Fighter ", gameObject().name(), " has no match record to build from");
        return;
    }
    currentCharacterNo = characterInfo->characterNo;
    if (GameObject* previous = CharacterIns.Get()) {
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
    model.SetActive(false);
    CharacterIns = ObjectRef<GameObject>(&model);

    PlayCharacterAttribute* attribute = model.GetComponent<PlayCharacterAttribute>();
    if (attribute != nullptr) {
        attribute->SetPlayCharacter(*this);
        AttackedMotion = attribute->UseAttackedMotion;
    } else {
        Log::Warning("Model of fighter ", currentCharacterNo, " has no PlayCharacterAttribute");
    }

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

    const TableManager& tables = TableManager::instance();
    const int characterLv = characterInfo->abilityInfo.CharacterLv;
    if (tables.GetCharacterInfo(currentCharacterNo) != nullptr) {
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
        }
    }

    if (playerIndex > 0) {
        level = characterInfo->abilityInfo.PlayLv;
        SetAbility();
        const auto& skills = characterInfo->abilityInfo.Skill;
        const auto& skillLevels = characterInfo->abilityInfo.SkillLv;
        for (std::size_t i = 0; i < skills.size(); ++i) {
            if (skills[i] > 0 && applySkill) {
                applySkill(skills[i], skillLevels[i]);
            }
        }
    }

    attackDistance = attribute ? attribute->WeaponThrowDistance : 0.0f;
}

void PlayCharacter::SetAbility() {
    const TableCharacterAbilityPlayInfo* row =
        TableManager::instance().GetCharacterAbilityPlayInfo(currentCharacterNo, level);
    if (row == nullptr) {
        return;
    }
    hp += row->addHp;
    damage += row->addDamage;
    speed += row->addMoveSpeed;
    currentHP = std::min(currentHP + row->addHp, hp + HPAdd);
}

void PlayCharacter::ResetCharacter(bool resetLevel) {
    if (resetLevel) {
        currentHP = hp;
    }
    HPAdd = 0.0f;
    addSpeed = 0.0f;
    currentDamage = damage;
    damageAdd = 0.0f;
    currentSpeed = speed;
    currentMoveState = CharacterMoveState::stand;
    currentState = CharacterState::none;
    Stand();
    attackNow = false;
    attackStartTime = 0.0f;
    if (IsLocalPlayer()) {
        if (GameObject* guide = WeaponBoundaryGuide.Get()) {
            guide->SetActive(false);
        }
    }
    EnableMovementCapsule();
    if (resetLevel && IsLocalPlayer()) {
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
        immortalCo.Stop();
        immortalCo = StartRoutine(StartImmortal());
    }
}

void PlayCharacter::Ready(bool resetHP) {
    isReady = true;
    if (GameObject* model = CharacterIns.Get()) {
        model->SetActive(true);
    }
    if (brain.InitInfo) {
        brain.InitInfo(*this);
    }
    if (brain.SetEnable) {
        brain.SetEnable(true);
    }
    if (resetHP) {
        currentHP = hp;
    }
    attackNow = false;
    attackStartTime = 0.0f;
    currentDamage = damage;
    damageAdd = 0.0f;
    HPAdd = 0.0f;
    addSpeed = 0.0f;
    currentSpeed = speed;
    currentMoveState = CharacterMoveState::stand;
    currentState = CharacterState::none;
    Stand();
    EnableMovementCapsule();

    checkBattleAreaCo.Stop();
    checkBattleAreaCo = StartRoutine(CheckBattleAreaIn());

    // Spawn protection lasts only until the fighter plays.
    immortalCo.Stop();
    immortal = false;
    if (CharacterRenderer* renderer = GetCharacterRenderer()) {
        renderer->SetImmortal(false);
    }
}

void PlayCharacter::Stop() {
    currentMoveState = CharacterMoveState::stand;
    currentState = CharacterState::none;
    Stand();
    isReady = false;
}

void PlayCharacter::Clear() {
    ReturnStatusEffects();
    if (EffectManager* effects = EffectManager::instance()) {
        if (Effect* heal = healEffect_.Get()) {
            effects->ReturnEffect(*heal);
        }
    }
    healEffect_ = {};
    ReturnThrownWeapons();
    checkBattleAreaCo.Stop();
    immortalCo.Stop();
}

void PlayCharacter::ReturnStatusEffects() {
    slowCo.Stop();
    IsSlow = false;
    poisonCo.Stop();
    EffectManager* effects = EffectManager::instance();
    for (ObjectRef<Effect>* held : {&EffectSlow, &EffectPoison}) {
        if (Effect* effect = held->Get(); effect != nullptr && effects != nullptr) {
            effects->ReturnEffect(*effect);
        }
        *held = {};
    }
}

void PlayCharacter::ReturnThrownWeapons() {
    SceneObjectPool* pool = SceneObjectPool::IsInstance() ? SceneObjectPool::instance() : nullptr;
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
    if (!brain.IsSet()) {
        return;
    }
    currentMoveState = CharacterMoveState::stand;
    currentState = CharacterState::none;
    Stand();
    attackNow = false;
    attackTry = false;
    if (brain.SetPause) {
        brain.SetPause(flag);
    }
}

int PlayCharacter::Attacked(int enemyIndex, float damageTaken, bool critical, bool damageMotion,
                            bool useHitUI) {
    GamePlayManager* match = GamePlayManager::IsInstance() ? GamePlayManager::instance() : nullptr;
    if (match != nullptr && match->IsGamePauseShowAds()) {
        return 0;
    }
    if (currentState == CharacterState::die) {
        return 0;
    }
    // The brain's attack is cancelled even when protection then ignores the hit.
    if (currentState == CharacterState::attack && brain.OnAttackCancel) {
        brain.OnAttackCancel();
    }
    if (immortal) {
        return 0;
    }
    if (IsLocalPlayer() && match != nullptr && match->IsBeginnerMode()) {
        if (const GamePlayConfig* config = GamePlayConfig::instance()) {
            damageTaken = config->beginnerDamageReduce * 0.01f * damageTaken;
        }
    }
    if (AttackedMotion && damageMotion && useHitUI && IsLocalPlayer() && cameraShake) {
        cameraShake();
    }

    currentHP -= damageTaken;
    int result = 1;
    if (currentHP <= 0.0f) {
        currentHP = 0.0f;
        Die(enemyIndex);
        if (match != nullptr) {
            if (PlayCharacter* killer = match->GetPlayCharacter(enemyIndex);
                killer != nullptr && killer != this) {
                killer->Killed(*this);
            }
        }
        result = 2;
    }

    PlayCharacter* player = IsLocalPlayer()    ? this
                            : match != nullptr ? match->GetPlayCharacter(0)
                                               : nullptr;
    Hud* screen = player != nullptr ? &player->hud : nullptr;
    if (screen != nullptr && enemyIndex == 0 && useHitUI && screen->SetHit) {
        screen->SetHit(critical ? 2 : 1);
    }
    if (screen != nullptr && (IsLocalPlayer() || enemyIndex == 0)) {
        if (IsLocalPlayer() && screen->SetHPAlert) {
            screen->SetHPAlert();
        }
        const float up = Random::Range(0.0f, 0.5f);
        const float side = Random::Range(-0.5f, 0.5f);
        if (screen->SetDamageUI) {
            screen->SetDamageUI(static_cast<int>(damageTaken),
                                transform().position() + glm::vec3(side, 3.0f + up, 0.0f),
                                IsLocalPlayer() ? PlayerID::red : PlayerID::blue);
        }
    }
    return result;
}

void PlayCharacter::Die(int enemyIndex) {
    currentState = CharacterState::die;
    if (brain.SetEnable) {
        brain.SetEnable(false);
    }
    currentHP = 0.0f;
    HPAdd = 0.0f;
    addSpeed = 0.0f;

    if (EffectManager* effects = EffectManager::instance()) {
        if (Effect* cloud = effects->GetEffect(EffectManager::EffectType::PlayerDieCloud)) {
            cloud->transform().SetPosition(transform().position());
            cloud->StartPlay(true);
        }
    }
    if (GameObject* model = CharacterIns.Get()) {
        model->SetActive(false);
    }
    if (SoundManager::IsInstance() && NearLocalPlayer()) {
        SoundManager::instance()->PlayPlayerDie(playerIndex);
    }
    if (CharacterController* capsule = controller.Get()) {
        capsule->SetEnabled(false);
    }

    ReturnThrownWeapons();
    ReturnStatusEffects();
    checkBattleAreaCo.Stop();
    immortalCo.Stop();
    immortal = false;
    if (CharacterRenderer* renderer = GetCharacterRenderer()) {
        renderer->SetImmortal(false);
    }

    if (GamePlayManager::IsInstance()) {
        GamePlayManager::instance()->Die(*this, enemyIndex);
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
    if (next != -1) {
        if (exp < next) {
            gauge = progress();
        } else {
            // Several levels at once give one offer and one bonus, of the last.
            level = tables.GetPlayLevel(exp);
            need = tables.GetPlayNeedExp(level);
            next = tables.GetPlayNeedExp(level + 1);
            gauge = next == -1 ? 1.0f : progress();
            if (hud.SetPlayLv) {
                hud.SetPlayLv(level);
            }
            if (skillOffer) {
                std::vector<SkillType> offer = skillOffer(kSkillOfferCount);
                if (hud.IsShowSelectSkill && hud.IsShowSelectSkill()) {
                    selectSkillList.push_back(std::move(offer));
                } else if (hud.ShowSelectSkills) {
                    hud.ShowSelectSkills(offer);
                }
            }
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

Routine PlayCharacter::WaitRespawn() {
    GamePlayManager* match = GamePlayManager::IsInstance() ? GamePlayManager::instance() : nullptr;
    if (match == nullptr || match->GetCurrentState() != GamePlayState::play) {
        co_return;
    }
    if (GameObject* model = CharacterIns.Get()) {
        model->SetActive(true);
    }
    if (StageInfo* arena = stage.Get()) {
        transform().SetPosition(arena->GetPlayerSpawnPostion());
    }
    currentHP = hp;
    currentSpeed = speed;
    currentDamage = damage;
    damageAdd = 0.0f;
    currentMoveState = CharacterMoveState::stand;
    currentState = CharacterState::none;
    Stand();
    if (brain.SetEnable) {
        brain.SetEnable(true);
    }
    attackNow = false;
    attackStartTime = 0.0f;

    match->Respawned(*this);
    if (SoundManager::IsInstance() && NearLocalPlayer()) {
        SoundManager::instance()->PlayPlayerRevive(playerIndex);
    }
    EnableMovementCapsule();

    immortalCo.Stop();
    immortalCo = StartRoutine(StartImmortal());
    checkBattleAreaCo.Stop();
    checkBattleAreaCo = StartRoutine(CheckBattleAreaIn());
}

float PlayCharacter::GetHPAI() const {
    const float maximum = hp + HPAdd;
    return maximum > 0.0f ? hp * currentHP / maximum : 0.0f;
}

bool PlayCharacter::IsDetectable() const {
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
    return model ? model->GetComponent<PlayCharacterAttribute>() : nullptr;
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
        GamePlayManager* match =
            GamePlayManager::IsInstance() ? GamePlayManager::instance() : nullptr;
        for (const ObjectRef<GameObject>& item : getGemList) {
            if (GameObject* held = item.Get()) {
                const DropItem* drop = held->GetComponent<DropItem>();
                if (match != nullptr && drop != nullptr &&
                    drop->GetItemType() == PlayItemType::heal) {
                    match->RemoveHPItem(*held);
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
    if (!isReady) {
        return;
    }
    if (currentMoveState == CharacterMoveState::move) {
        UpdateMove(moveDir);
    }
    if (attackStartTime > 0.0f) {
        attackStartTime = std::max(0.0f, attackStartTime - Time::deltaTime());
    }
}

// After every fighter's update, so a fighter pushed up this frame lands back
// before it is drawn.
void PlayCharacter::LateUpdate() {
    HeightClamp();
}

void PlayCharacter::HeightClamp() {
    glm::vec3 position = transform().position();
    if (position.y <= initPos.y) {
        return;
    }
    if (HeightLock() || position.y > kFreeClimbHeight) {
        position.y = initPos.y;
        transform().SetPosition(position);
    }
}

void PlayCharacter::UpdateMove(const glm::vec3& dir) {
    const float dt = Time::deltaTime();
    if (CharacterController* capsule = controller.Get();
        capsule != nullptr && capsule->isActiveAndEnabled()) {
        capsule->Move(dir * dt * currentSpeed);
    }

    moveFootTime += dt;
    if (moveFootTime > kFootPrintTime) {
        if (GamePlayManager* match = GamePlayManager::instance()) {
            if (FootPrint* print = match->GetFootPrint()) {
                print->transform().SetPosition(transform().position());
                print->StartActive();
            }
        }
        moveFootTime = 0.0f;
    }

    const glm::vec3 euler = transform().eulerAngles();
    const float a = CommonFunc::GetDegreeAbs(euler.y);
    const float d = CommonFunc::GetDegreeAbs(frontRotate.y - euler.y);
    if (d == 0.0f) {
        return;
    }
    frontRotate.y = a + d;
    const float t = 0.2f + (speed > 0.0f ? 0.2f * addSpeed / speed : 0.0f);
    const glm::vec3 from{CommonFunc::GetDegreeAbs(euler.x), a, CommonFunc::GetDegreeAbs(euler.z)};
    transform().SetEulerAngles(from + (frontRotate - from) * t);
}

void PlayCharacter::OnMove(glm::vec3 dir) {
    GameObject* model = CharacterIns.Get();
    if (!isReady || !gameObject().activeInHierarchy() || model == nullptr ||
        !model->activeInHierarchy()) {
        return;
    }
    dir = NormalizedOrZero(Flat(dir));
    if (dir == glm::vec3(0.0f)) {
        return;
    }
    moveDir = dir;
    if (currentState == CharacterState::none) {
        frontRotate.y = CommonFunc::GetDegree(dir);
    }
    if (currentMoveState == CharacterMoveState::move) {
        return;
    }
    moveFootTime = 0.0f;
    currentMoveState = CharacterMoveState::move;
    if (currentState == CharacterState::none) {
        Move();
    }
}

void PlayCharacter::OnMoveTarget(const glm::vec3& targetPos, bool isAttackTarget) {
    if (!isReady) {
        return;
    }
    if (GameObject* marker = moveTarget.Get()) {
        marker->transform().SetPosition(targetPos);
    }
    glm::vec3 dir = NormalizedOrZero(Flat(targetPos - transform().position()));
    if (dir == glm::vec3(0.0f)) {
        return;
    }
    dir = CheckFloor(dir, isAttackTarget ? 5.0f : 2.0f);
    dir = CheckBattleArea(dir);
    moveDir = dir;
    if (currentState == CharacterState::none) {
        frontRotate.y = CommonFunc::GetDegree(dir);
    }
    if (currentMoveState != CharacterMoveState::move) {
        currentMoveState = CharacterMoveState::move;
        if (currentState == CharacterState::none) {
            Move();
        }
    }
}

glm::vec3 PlayCharacter::CheckFloor(const glm::vec3& dir, float distance) const {
    const std::uint32_t walls = LayerMask::GetMask({"Wall"});
    const glm::vec3 origin = transform().position();
    if (!Physics::Raycast(origin, dir, distance, walls)) {
        return dir;
    }
    // Nearest turn first: +60, -60, +120, -120, then back the way it came.
    const float base = CommonFunc::GetDegree(dir);
    for (int i = 1; i <= 2; ++i) {
        const glm::vec3 left =
            CommonFunc::GetVectorFromDegree(base + 60.0f * static_cast<float>(i));
        if (!Physics::Raycast(origin, left, distance, walls)) {
            return left;
        }
        const glm::vec3 right =
            CommonFunc::GetVectorFromDegree(base - 60.0f * static_cast<float>(i));
        if (!Physics::Raycast(origin, right, distance, walls)) {
            return right;
        }
    }
    return -dir;
}

glm::vec3 PlayCharacter::CheckBattleArea(const glm::vec3& dir) const {
    const StageInfo* arena = stage.Get();
    const glm::vec3 position = transform().position();
    if (arena == nullptr || arena->CheckBattleAreaIn(position, kBattleAreaMargin)) {
        return dir;
    }
    const glm::vec3 toCentre = NormalizedOrZero(Flat(arena->GetBattleAreaCenterPos() - position));
    return toCentre == glm::vec3(0.0f) ? dir : toCentre;
}

void PlayCharacter::OnStand() {
    if (!isReady) {
        return;
    }
    moveDir = glm::vec3(0.0f);
    if (currentMoveState == CharacterMoveState::move) {
        currentMoveState = CharacterMoveState::stand;
        if (currentState == CharacterState::none) {
            Stand();
        }
    }
}

void PlayCharacter::PlayClip(CharacterAnimType type) {
    if (CharacterAnimation* animation = GetCharacterAnimation()) {
        animation->Play(type, 1.0f);
    }
}

void PlayCharacter::Stand() {
    PlayClip(CharacterAnimType::stand);
    frontRotate.y = CommonFunc::GetDegreeAbs(transform().eulerAngles().y);
}

void PlayCharacter::Move() {
    PlayClip(CharacterAnimType::move);
}

void PlayCharacter::RotateToAttackTarget(const glm::vec3& target) {
    const glm::vec3 toTarget = Flat(target - transform().position());
    if (glm::length(toTarget) > 1e-6f) {
        frontRotate.y = CommonFunc::GetDegree(toTarget);
    }
    transform().SetEulerAngles(frontRotate);
}

glm::vec3 PlayCharacter::GetMoveDir(float time) const {
    const glm::vec3 position = transform().position();
    // Three times in ten the fighter is taken to stop where it is.
    if (Random::Range(0, 10) < 3) {
        return position;
    }
    return position + NormalizedOrZero(moveDir) * time * currentSpeed;
}

void PlayCharacter::Attack(const glm::vec3& target) {
    if (!isReady) {
        return;
    }
    attackTry = true;
    if (attackNow) {
        return;
    }
    attackNow = true;
    attackTargetPoint = target;
    RotateToAttackTarget(target);
    currentState = CharacterState::attack;
    PlayClip(CharacterAnimType::attack);
    if (characterInfo) {
        HeightLockTemp = characterInfo->heightLock;
        characterInfo->heightLock = true;
    }
}

void PlayCharacter::OnAnimEnd() {
    if (moveType != CharacterMoveType::characterController ||
        currentState != CharacterState::attack) {
        return;
    }
    attackNow = false;
    currentState = CharacterState::none;
    attackStartTime2 = 0.0f;
    PlayClip(currentMoveState == CharacterMoveState::move ? CharacterAnimType::move
                                                          : CharacterAnimType::stand);
    if (brain.OnAttackEnd) {
        brain.OnAttackEnd();
    }
    if (characterInfo) {
        characterInfo->heightLock = HeightLockTemp;
    }
}

void PlayCharacter::OnAnimThrow() {
    if (throwWeapon) {
        throwWeapon();
    }
}

Routine PlayCharacter::StartImmortal() {
    immortal = true;
    float timeLeft = kImmortalTime;
    float blinkTime = 0.0f;
    int blinkCount = 0;
    double last = GameClock();
    while (true) {
        co_await WaitSeconds(1.0f / 60.0f);
        const double now = GameClock();
        const auto elapsed = static_cast<float>(now - last);
        last = now;
        blinkTime += elapsed;
        timeLeft -= elapsed;
        CharacterRenderer* renderer = GetCharacterRenderer();
        if (blinkTime > kImmortalBlink) {
            if (renderer != nullptr) {
                renderer->SetImmortal(blinkCount % 2 == 0);
            }
            blinkTime -= kImmortalBlink;
            ++blinkCount;
        }
        if (timeLeft <= 0.0f) {
            if (renderer != nullptr) {
                renderer->SetImmortal(false);
            }
            immortal = false;
            co_return;
        }
    }
}

Routine PlayCharacter::CheckBattleAreaIn() {
    co_await WaitSeconds(kBattleAreaPeriod);
    while (true) {
        const StageInfo* arena = stage.Get();
        if (arena != nullptr && !arena->CheckBattleAreaIn(transform().position(), 0.0f)) {
            Attacked(-1, kBattleAreaDamage, false, true, true);
        }
        co_await WaitSeconds(kBattleAreaPeriod);
    }
}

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
    if (!GamePlayManager::IsInstance()) {
        return false;
    }
    for (const ObjectRef<GameObject>& live : GamePlayManager::instance()->GetCharacterListLive()) {
        const GameObject* object = live.Get();
        const PlayCharacter* fighter = object ? object->GetComponent<PlayCharacter>() : nullptr;
        if (fighter != nullptr && fighter->IsLocalPlayer()) {
            return glm::distance(fighter->transform().position(), transform().position()) <=
                   kSoundRange;
        }
    }
    return false;
}

void PlayCharacter::TakeItem(GameObject& item) {
    const DropItem* drop = item.GetComponent<DropItem>();
    if (drop != nullptr && drop->GetItemType() == PlayItemType::gem) {
        ++currentGemItemCount;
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
            currentHP += hp * config->hpItemHealAmount;
        }
        if (GamePlayManager::IsInstance()) {
            GamePlayManager::instance()->RemoveHPItem(item);
        }
    }
    std::erase(getGemList, ObjectRef<GameObject>(&item));
    if (SceneObjectPool* pool =
            SceneObjectPool::IsInstance() ? SceneObjectPool::instance() : nullptr) {
        pool->ReturnItem(item);
    }
}

Routine PlayCharacter::AbsorbItem(ObjectRef<GameObject> item) {
    float t = 0.0f;
    double last = GameClock();
    while (true) {
        GameObject* object = item.Get();
        // Taken back by someone else (the match clearing its items): it gives
        // nothing and is no longer this fighter's.
        if (object == nullptr || !object->activeSelf()) {
            std::erase(getGemList, item);
            co_return;
        }
        const double now = GameClock();
        t += static_cast<float>(now - last);
        last = now;
        const glm::vec3 target = transform().position();
        const glm::vec3 from = object->transform().position();
        const glm::vec3 at = glm::mix(from, target, std::min(t, 1.0f));
        object->transform().SetPosition(at);
        if (glm::length(Flat(target - at)) < kAbsorbReach || t >= kAbsorbTime) {
            TakeItem(*object);
            co_return;
        }
        co_await WaitSeconds(1.0f / 60.0f);
    }
}

}  // namespace gemfall
