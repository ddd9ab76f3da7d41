#pragma once

#include <functional>
#include <glm/vec3.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/TableRecords.h"
#include "fighter/CharacterAnimType.h"
#include "fighter/GamePlayCharacterInfo.h"
#include "fighter/WeaponAbility.h"
#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"
#include "platform/core/Routine.h"
#include "profile/UserRecords.h"

namespace gemfall {

class AICharacter;
class CharacterAnimation;
class CharacterController;
class CharacterRenderer;
class Collider;
class DropItem;
class Effect;
class FighterMatch;
class GameObject;
class PlayCharacterAttribute;
class StageInfo;
class Transform;
class UIHPInfo;
class WeaponThrow;

// A fighter in the arena: the player's, a bot or a monster. It holds the
// fighter's numbers and states, wears a model from its model source, walks
// with a character controller and shows the clip its states call for.
class PlayCharacter : public Component {
public:
    enum class CharacterMoveState : int { stand = 0, move = 1 };
    // The match never enters `attacked`.
    enum class CharacterState : int { none = 0, attack = 1, attacked = 2, die = 3 };
    // Every fighter the match makes walks with the character controller.
    enum class CharacterMoveType : int { rigidbody = 0, characterController = 1 };

    // The play screen's side of the player's fighter, wired by the screen;
    // every hook may be left empty.
    struct Hud {
        // 1 for a hit by the player, 2 for a critical one.
        std::function<void(int)> SetHit;
        std::function<void()> SetHPAlert;
        // A damage number at a world point, coloured by `team`; a critical
        // hit's reads differently.
        std::function<void(int damage, const glm::vec3& point, PlayerID team, bool critical)>
            SetDamageUI;
        std::function<void(int)> SetKillCount;
        std::function<void(int)> SetPlayLv;
        std::function<void(float)> SetPlayExpGauge;
        // The experience effect rising from a world point.
        std::function<void(const glm::vec3&)> SetExpEffect;
        std::function<bool()> IsShowSelectSkill;
        std::function<void(const std::vector<SkillType>&)> ShowSelectSkills;
        std::function<void()> HideSelectSkills;
        std::function<void()> SetLvupMessage;
        std::function<void(bool)> SetAimGuideEnable;
        // The aim guide's picture (a resource path) and scale, from the
        // fighter's table entry.
        std::function<void(const std::string& img, float scale)> SetAimGuideUI;
        // The taken skill's icon and what it changed, for a moment.
        std::function<void(SkillType, const std::string&)> ShowSelectSkillInfo;
        // The attack pad's fill while reloading: the share of the reload left.
        std::function<void(float)> RightPadState;
    };

    // Seconds of spawn protection.
    static constexpr float kImmortalTime = 3.0f;
    // The protection look blinks at this period.
    static constexpr float kImmortalBlink = 0.1f;
    // Without the height lock a fighter may climb this high.
    static constexpr float kFreeClimbHeight = 3.0f;
    // Seconds between footprints while walking.
    static constexpr float kFootPrintTime = 0.2f;
    // Margin inside the battle area within which a brain's fighter walks on.
    static constexpr float kBattleAreaMargin = 3.0f;
    // Outside the battle area a fighter loses this much HP every period.
    static constexpr float kBattleAreaDamage = 50.0f;
    static constexpr float kBattleAreaPeriod = 0.5f;
    // An item being drawn in is absorbed once this close (heights ignored) or
    // after this many seconds of game time.
    static constexpr float kAbsorbReach = 0.3f;
    static constexpr float kAbsorbTime = 1.0f;
    // The fighter's sounds are heard only this close to the player's fighter.
    static constexpr float kSoundRange = 20.0f;
    // A damage number starts this high over the fighter hit (its head) and
    // the HUD lets it rise from there.
    static constexpr float kDamageNumberLift = 1.4f;
    // Skills offered at each level-up.
    static constexpr int kSkillOfferCount = 3;
    // A shorter aim on the attack pad is a tap: it aims at the nearest
    // fighter within kTapAimRange.
    static constexpr float kTapAimLength = 0.3f;
    static constexpr float kTapAimRange = 100.0f;
    // The player's auto-attack looks this far beyond the throw's reach.
    static constexpr float kAutoAttackReach = 1.5f;
    // A brain's aim more than this far clockwise of its facing is refused
    // while the match ties attacks to the walking direction.
    static constexpr float kSyncAimLimit = 30.0f;
    // An attack whose end never came is ended this long after its reload.
    static constexpr float kAttackSafetyTime = 2.0f;

    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<PlayCharacter>(*this);
    }

    std::shared_ptr<GamePlayCharacterInfo> characterInfo;
    int currentCharacterNo = 0;
    ObjectRef<GameObject> characterBase;
    CharacterMoveType moveType = CharacterMoveType::characterController;
    ObjectRef<CharacterController> controller;
    CharacterMoveState currentMoveState = CharacterMoveState::stand;
    CharacterState currentState = CharacterState::none;
    // The model worn now.
    ObjectRef<GameObject> CharacterIns;
    // The brain on a child object; none for the player's fighter.
    ObjectRef<AICharacter> AICharacterIns;
    // World position when the fighter first became active; its height is the
    // floor height.
    glm::vec3 initPos{0.0f};
    PlayerID team = PlayerID::blue;
    int playerIndex = 0;
    int currentGemItemCount = 0;
    // Damage is ignored while set.
    bool immortal = false;
    int killCount = 0;
    int level = 1;
    int exp = 0;
    // Base maximum HP, damage and move speed (units a second).
    float hp = 0.0f;
    float damage = 0.0f;
    float speed = 0.0f;
    // Move-speed bonus of the move-speed skill.
    float addSpeed = 0.0f;
    // The fighter plays: its frame update runs.
    bool isReady = false;
    bool attackNow = false;
    // The attack input is held.
    bool attackTry = false;
    // Copied from the model; allows the camera shake.
    bool AttackedMotion = true;
    // heightLock as it was before an attack forced it on.
    bool HeightLockTemp = false;
    float currentHP = 0.0f;
    // Maximum-HP bonus of the max-HP skill.
    float HPAdd = 0.0f;
    // Damage in effect before bonuses.
    float currentDamage = 0.0f;
    float damageAdd = 0.0f;
    // Move speed in effect; slows and skills change it.
    float currentSpeed = 0.0f;
    // Where the next weapon is aimed.
    glm::vec3 attackTargetPoint{0.0f};
    // Wanted facing as Euler angles; only the yaw is ever set.
    glm::vec3 frontRotate{0.0f};
    // The HP bar and the name label over the fighter, lent by the HUD.
    ObjectRef<UIHPInfo> hpUI;
    ObjectRef<UIHPInfo> hpUIText;
    // Where the HP bar is anchored.
    glm::vec3 hpPos{0.0f};
    // How strongly the fighter's name and bar show, for its distance from
    // the player's fighter (the player's own: fully).
    float TagFade() const;
    // A ring on the ground under the fighter (the player's, to find it in a
    // crowd); it goes under each model built.
    ObjectRef<GameObject> groundRing;
    // Length of the reload under way, and its time left.
    float attackWaitTime = 0.0f;
    float attackStartTime = 0.0f;
    // The player's attack safety timer.
    float attackStartTime2 = 0.0f;
    // Reach of the fighter's throw.
    float attackDistance = 0.0f;
    // Unit walking direction.
    glm::vec3 moveDir{0.0f};
    // Marker a brain steers toward.
    ObjectRef<GameObject> moveTarget;
    // Time since the last footprint.
    float moveFootTime = 0.0f;
    ObjectRef<Effect> EffectSlow;
    RoutineHandle slowCo;
    bool IsSlow = false;
    ObjectRef<Effect> EffectPoison;
    RoutineHandle poisonCo;
    // The player's aim marker on the ground.
    ObjectRef<GameObject> WeaponBoundaryGuide;
    // Thrown weapons still in play.
    std::vector<ObjectRef<GameObject>> throwWeaponList;
    RoutineHandle checkBattleAreaCo;
    RoutineHandle immortalCo;
    // Items being drawn in.
    std::vector<ObjectRef<GameObject>> getGemList;

    // The arena the fighter is in; its battle area keeps fighters inside.
    ObjectRef<StageInfo> stage;
    // Makes the model of a fighter number under `parent`; set by the builder.
    std::function<GameObject&(int characterNo, Transform& parent)> modelSource;
    Hud hud;
    // Shakes the follow camera when the player's fighter is hit.
    std::function<void()> cameraShake;
    // Stops the touch controls when the player's fighter dies.
    std::function<void()> stopControls;
    // Weapon and skill modifiers, shared with the weapons in flight.
    std::shared_ptr<WeaponAbility> weaponAbility = std::make_shared<WeaponAbility>();
    // Skills taken and their levels.
    std::map<SkillType, UserSkillInfo> skillList;
    // Skill offers waiting while another is on screen.
    std::vector<std::vector<SkillType>> selectSkillList;

    // The match this fighter plays in, set when the step builds it; none
    // outside a match. A match that is a component is forgotten when it goes.
    void SetMatch(FighterMatch* match);
    FighterMatch* match() const;

    // Life cycle, in the order the match calls it.
    void SetCharacterInfo(std::shared_ptr<GamePlayCharacterInfo> info);
    void CreateCharacter(bool init);
    void ResetCharacter(bool resetLevel);
    void Show();
    void Ready(bool resetHP);
    // Does ahead, for a fighter made before it joins, what its first Ready
    // would otherwise build: its renderers found, its brain's actions made.
    void Prepare();
    void Stop();
    void Clear();
    // Gives the pooled effects riding on the fighter (healing, slow, poison)
    // back, so that they do not go down with a fighter that is destroyed.
    void ReturnEffects();
    void SetAIPause(bool flag);
    // Makes the follow camera follow this fighter and take its hard hits.
    void SetCamera();
    // The level bonus of the in-match level, added once per call.
    void SetAbility();
    // Applies damage from fighter `enemyIndex` (-1: none, the battle area);
    // 0 = no effect, 1 = hit, 2 = killed.
    virtual int Attacked(int enemyIndex, float damage, bool critical, bool damageMotion,
                         bool useHitUI);
    void Die(int enemyIndex);
    // Credits this fighter with killing `enemy`.
    void Killed(PlayCharacter& enemy);
    // The player's in-match level and gauge from `exp`.
    void SetPlayLvExp();
    // Shows the HP bar (`hp` a percentage) and the name over the fighter;
    // only while both are held.
    void SetHPUI(float hp);
    // Brings a dead fighter back at a spawn point with spawn protection; only
    // while the match plays. Run it with StartRoutine.
    Routine WaitRespawn();

    // Movement.
    void OnMove(glm::vec3 dir);
    void OnMoveTarget(const glm::vec3& targetPos, bool isAttackTarget);
    void OnStand();
    void OnAim(const glm::vec3& dir) { (void)dir; }
    void Stand();
    void Move();
    void RotateToAttackTarget(const glm::vec3& target);
    glm::vec3 GetMoveDir(float time) const;
    // Starts the attack clip facing `target`.
    void Attack(const glm::vec3& target);

    // Attacks and thrown weapons.
    // Asks for an attack along `dir`; the player's short `dir` aims at the
    // nearest fighter.
    void OnAttack(glm::vec3 dir);
    void OnAttackStop() { attackTry = false; }
    // Throws one weapon: 0 ahead, 1 right, -1 left, 2 back.
    void ThrowWeapon(int throwDir);
    void RemoveThrowWeapon(GameObject& weapon);
    float GetThrowDistance() const;
    // Touch damage dealt to `enemy`.
    void AttackEnemy(PlayCharacter& enemy);
    // A thrown weapon's hit; the Attacked result.
    int OnHitWeapon(int enemyIndex, float damageTaken, bool critical);
    void OnCollisionEvent(Collider& other) { (void)other; }
    // The thrown-weapon template's flight, or null without one.
    WeaponThrow* GetProjectile() const;

    // Skills and status effects.
    void InitSkillInfo();
    // Takes a skill (or its next level) and shows the next queued offer.
    void UseSkill(SkillType skill);
    // Sets the modifiers of `skill` at `skillLevel` from the tables.
    void ApplySkill(SkillType skill, int skillLevel);
    // Offers three skills now, or queues the offer behind the one on screen.
    void ShowSelectSkill();
    // Slows to `slow` percent of the base speed for `time` seconds.
    void SetSlow(float time, float slow);
    // Poisons for `duration` seconds: `damage` a second, credited to
    // `enemyIndex`.
    void OnPoison(int enemyIndex, float duration, float damage);

    // Clip events, handed on by the model.
    void OnAnimEnd();
    void OnAnimAttackComboCheckStart() {}
    void OnAnimAttackComboCheckEnd() {}
    void OnAnimAttackComboEnd() {}
    void OnAnimThrow();

    float GetHP() const { return currentHP; }
    float GetHP(float ratio) const { return (hp + HPAdd) * ratio; }
    float GetHPAI() const;
    float GetDamage() const { return currentDamage + damageAdd; }
    float GetDamageAI() const { return currentDamage; }
    int GetLv() const { return level; }
    int GetKillCount() const { return killCount; }
    // Takes a gem or healing item that touched the fighter and draws it in:
    // `callback` gets 1 when taken, 0 when refused (no item, a monster, or a
    // dead fighter).
    void GetItem(DropItem* item, const std::function<void(int)>& callback);

    int GetCurrentGemItemCount() const { return currentGemItemCount; }
    int GetPlayerIndex() const { return playerIndex; }
    PlayerID GetTeamSide() const { return team; }
    const std::shared_ptr<GamePlayCharacterInfo>& GetCharacterInfo() const { return characterInfo; }
    int GetCharacterNo() const { return currentCharacterNo; }
    CharacterMoveState GetCurrentMoveState() const { return currentMoveState; }
    CharacterState GetCurrentState() const { return currentState; }
    bool Immortal() const { return immortal; }
    float GetAttackDistance() const { return attackDistance; }
    bool IsDetectable() const;

    CharacterAnimation* GetCharacterAnimation() const;
    CharacterRenderer* GetCharacterRenderer() const;
    PlayCharacterAttribute* GetAttribute() const;

protected:
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;
    // Town triggers, for the player's fighter only.
    void OnTriggerEnter(Collider& other) override;

    void UpdateMove(const glm::vec3& dir);
    // A wall probe for brains: the walking direction turned away from walls.
    glm::vec3 CheckFloor(const glm::vec3& dir, float distance) const;
    // The walking direction, or toward the centre near the battle area's edge.
    glm::vec3 CheckBattleArea(const glm::vec3& dir) const;
    void HeightClamp();

    Routine StartSlow(float time, float slow);
    Routine StartPoison(int enemyIndex, float duration, float damage);
    Routine StartImmortal();
    // Punishes standing outside the battle area, from Ready on.
    Routine CheckBattleAreaIn();
    // Glides the item into the fighter, then gives its gem or HP.
    Routine AbsorbItem(ObjectRef<GameObject> item);

private:
    FighterMatch* match_ = nullptr;
    // The match's component, when it is one, and whether it is.
    ObjectRef<Component> matchHolder_;
    bool matchHeld_ = false;

    // Room for what play puts into the fighter's own lists and under it.
    void ReserveHeldItems();
    // Gives a bot or monster its brain from the AIConfig templates.
    void CreateBrain();
    // The per-frame attack work: the player's auto-attack before the move,
    // the reload and safety timers after it.
    void AutoAttack();
    void UpdateAttackTime();
    // Where the next weapon goes, for a throw toward the world point `point`
    // (pulled in to the reach): the point itself for a lob, the direction
    // there scaled to the reach for the straight kinds.
    glm::vec3 AimAt(const glm::vec3& point) const;
    bool IsLob() const;
    void PlayClip(CharacterAnimType type);
    void EnableMovementCapsule();
    // What a fighter starts a fight with, and comes back with: no boosts,
    // its own damage and speed, standing, no attack under way.
    void ResetCombatState();
    // Healing and speed boosts end (also with a death).
    void ClearBoosts();
    bool IsLocalPlayer() const { return playerIndex == 0; }
    void TakeItem(GameObject& item);
    bool NearLocalPlayer() const;
    void ReturnThrownWeapons();
    void ReturnStatusEffects();
    // Gives the HP bar and the name label back to the HUD.
    void ReleaseHPUI();
    // Gives back the HP bar and the name label held, and takes new ones from
    // the HUD in the fighter's team colour and with its nickname.
    void TakeHPUI();
    float HPPercent() const;
    bool HeightLock() const { return characterInfo && characterInfo->heightLock; }

    ObjectRef<Effect> healEffect_;
    bool started_ = false;
    // The model's attribute as last looked up, and the model it is of: every
    // search of the crowd asks for it.
    mutable ObjectRef<GameObject> attributeModel_;
    mutable ObjectRef<PlayCharacterAttribute> attribute_;
};

}  // namespace gemfall
