/*
 * Builds a scene of its own and plays a fixed script over it. BuildHudShowcase puts the pool,
 * tables, stage list, skill icons, HUD, camera and light in place and hangs the component on the
 * camera. Start then loads stage 1, sets the fighters up and moves the camera, and Update fires
 * the events when their time has come. The script rests on counters and the clock with no random
 * numbers, so names, targets and damage come in the same order each run.
 */
#include "devtools/HudShowcase.h"

#include <array>
#include <glm/trigonometric.hpp>
#include <string>

#include "content/FighterBuilder.h"
#include "content/HudBuilder.h"
#include "content/SkillIconBuilder.h"
#include "content/StageBuilder.h"
#include "core/SceneObjectPool.h"
#include "data/TableManager.h"
#include "fighter/PlayCharacter.h"
#include "fighter/SkillManager.h"
#include "fighter/UISelectSkillInfo.h"
#include "match/StageInfo.h"
#include "match/StageList.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "ui/UIManager.h"
#include "ui/match/UIPlay.h"

namespace gemfall {

namespace {

// The place in the table matters: Start turns it into the player index, and entry 0 becomes the
// fighter the HUD is attached to.
struct Standing {
    int characterNo;
    const char* nickName;
    glm::vec3 at;
    // Share of the maximum HP left.
    float hp;
};

// The player in the middle, the others around; names in both scripts.
constexpr std::array<Standing, 5> kFighters{{
    {1, "나 · Me", {0.0f, 0.0f, 0.0f}, 0.82f},
    {2, "달빛검객", {-5.0f, 0.0f, 3.0f}, 0.45f},
    {3, "Pixel", {5.0f, 0.0f, 2.5f}, 0.9f},
    {4, "ZeroCool", {-3.5f, 0.0f, -3.5f}, 0.2f},
    {5, "별똥별", {4.0f, 0.0f, -3.0f}, 0.65f},
}};

// Names for the kill feed. Update picks entry k % 6 as killer and (5k + 1) % 6 as victim, which
// never coincide with six names: k = 2 gives 2 and 5. With five names the victim would be entry 1
// each time and could kill itself.
constexpr std::array<const char*, 6> kNames{"달빛검객", "Pixel", "ZeroCool",
                                            "별똥별",   "Nomad", "호랑이"};

// Degrees the camera looks down.
constexpr float kPitch = 56.0f;
// Length of the line from the camera to the player at the origin.
constexpr float kDistance = 17.0f;

}  // namespace

void HudShowcase::Start() {
    StageInfo* stage = StageList::instance() ? StageList::instance()->LoadStage(1) : nullptr;
    if (stage != nullptr) {
        stage->StartPlay();
    }
    // Without a HUD the fighters are still built and the camera still placed, but Update returns
    // at once.
    UIPlay* screen = hud.Get();
    if (screen != nullptr) {
        screen->InitUI();
        screen->InitPlay();
    }

    builder_ = std::make_shared<FighterBuilder>();
    for (std::size_t i = 0; i < kFighters.size(); ++i) {
        const Standing& standing = kFighters[i];
        GameObject& object = Object::Instantiate(builder_->BuildTemplate(standing.characterNo));
        object.transform().SetPosition(standing.at);
        object.transform().SetEulerAngles({0.0f, 180.0f, 0.0f});
        object.SetActive(true);
        auto& fighter = *object.GetComponent<PlayCharacter>();
        auto info = std::make_shared<GamePlayCharacterInfo>();
        info->playerIndex = static_cast<int>(i);
        // The first fighter stands alone in blue against the rest in red.
        info->team = i == 0 ? PlayerID::blue : PlayerID::red;
        info->characterNo = standing.characterNo;
        info->nickName = standing.nickName;
        info->heightLock = true;
        info->abilityInfo.CharacterLv = 1;
        info->abilityInfo.PlayLv = 1;
        // Stage, match and info are handed over before CreateCharacter, so they are in place when
        // the fighter is built.
        fighter.stage = stage;
        fighter.SetMatch(this);
        fighter.SetCharacterInfo(info);
        fighter.CreateCharacter(true);
        fighter.ResetCharacter(true);
        if (i == 0 && screen != nullptr) {
            screen->Attach(fighter);
        }
        fighter.Show();
        fighter.Ready(true);
        // Set after the create, reset and ready calls, so none of them can overwrite the share: a
        // maximum of 200 at 0.45 leaves 90.
        fighter.currentHP = fighter.hp * standing.hp;
        fighters_.emplace_back(&fighter);
    }

    if (screen != nullptr) {
        screen->SetAliveCount(12);
        screen->SetKillCount(3);
        screen->SetPlayLv(4);
        screen->SetPlayExpGauge(0.62f);
    }
    // Height and setback come from the same pitch the camera is turned by, so the origin stays in
    // the centre of the view: 17 at 56 degrees gives about 14.1 up and 9.5 back.
    transform().SetPosition({0.0f, kDistance * std::sin(glm::radians(kPitch)),
                             -kDistance * std::cos(glm::radians(kPitch))});
    transform().SetEulerAngles({kPitch, 0.0f, 0.0f});
}

FighterBars* HudShowcase::Bars() const {
    return hud.Get();
}

void HudShowcase::Update() {
    UIPlay* screen = hud.Get();
    if (screen == nullptr) {
        return;
    }
    // Real seconds: the skill choice slows the fight, not the script.
    const double now = Time::unscaledTime();
    // The feed stops after 40 lines. Every third one, starting with the first, has the player as
    // killer.
    if (now >= nextKill_ && kills_ < 40) {
        const char* killer = kNames[static_cast<std::size_t>(kills_) % kNames.size()];
        const char* victim = kNames[static_cast<std::size_t>(kills_ * 5 + 1) % kNames.size()];
        screen->SetKillInfo(kills_ % 3 == 0 ? "나 · Me" : killer, victim);
        ++kills_;
        nextKill_ = now + killPeriod;
    }
    if (now >= nextBlow_ && fighters_.size() > 1) {
        // The player's blows on the others in blue, one taken in red now and then.
        const bool taken = blows_ % 3 == 2;
        // Blows run in threes, two dealt and one taken. With four others, blows 0, 1, 3 and 4 land
        // on fighters 1, 2, 4 and 1, while 2 and 5 hit the player. The size check above keeps the
        // divisor from being zero.
        PlayCharacter* target =
            taken ? fighters_[0].Get()
                  : fighters_[1 + static_cast<std::size_t>(blows_) % (fighters_.size() - 1)].Get();
        if (target != nullptr) {
            const glm::vec3 at = target->transform().position() +
                                 glm::vec3(0.4f, PlayCharacter::kDamageNumberLift, 0.0f);
            // The remainder spreads the damage over 18 to 77 without a random number: blows 0, 1,
            // 2 and 3 show 18, 55, 32 and 69.
            screen->SetDamageUI(taken ? 1 : 0, 18 + (blows_ * 37) % 60, at);
            if (taken) {
                screen->SetHPAlert();
            } else {
                screen->SetHit(blows_ % 4 == 3 ? 2 : 1);
            }
        }
        ++blows_;
        nextBlow_ = now + blowPeriod;
    }
    // The delays are compared with the clock itself, not with the moment Start ran.
    if (!choiceShown_ && now >= skillChoiceDelay) {
        choiceShown_ = true;
        std::vector<SkillType> offer{SkillType::weaponThrowSide, SkillType::increaseMaxHP,
                                     SkillType::poison};
        screen->ShowSelectSkills(offer);
    }
    // Waits for a card to exist as well as for the delay. The flag is set before the card is
    // looked up, so the pick is tried once even if the reference is empty.
    if (!picked_ && now >= skillPickDelay && !screen->selectSkillItem.empty()) {
        picked_ = true;
        if (UISelectSkillInfo* card = screen->selectSkillItem.front().Get()) {
            card->OnSelectSkill();
        }
        screen->ShowSelectSkillInfo(SkillType::weaponThrowSide,
                                    "양옆으로도 던집니다 · Throws to both sides as well");
    }
    if (!paused_ && now >= pauseDelay) {
        paused_ = true;
        screen->OnGamePause();
    }
}

void BuildHudShowcase() {
    GameObject::Create("SceneObjectPool").AddComponent<SceneObjectPool>();
    TableManager::instance().LoadGameTable([] {});
    StageBuilder::BuildStageList();
    GameObject& skills = GameObject::Create("SkillManager");
    SkillIconBuilder::Attach(skills.AddComponent<SkillManager>());

    UIPlay& hud = HudBuilder::Build();
    // The interface root brings the bus's messages (the skill picks) to it.
    GameObject::Create("UIManager").AddComponent<UIManager>().UI_Play = &hud;

    GameObject& camera = GameObject::Create("Main Camera");
    camera.SetTag("MainCamera");
    auto& view = camera.AddComponent<Camera>();
    view.fieldOfView = 50.0f;
    view.clearColor = {0.55f, 0.75f, 0.92f, 1.0f};
    camera.AddComponent<HudShowcase>().hud = &hud;
    GameObject& sun = GameObject::Create("Sun");
    sun.transform().SetEulerAngles({55.0f, -35.0f, 0.0f});
    sun.AddComponent<Light>().intensity = 1.05f;
}

}  // namespace gemfall
