/*
 * Fills the lobby from the player's profile and answers its buttons, mostly by opening pop-ups.
 * SetMain does the full refresh when the layout is switched on; later changes arrive through
 * ProcessMessage, which redoes only the part concerned. The fighter's model is borrowed from the
 * scene's object pool and tracked by two fields that belong together: the model itself and the
 * number of the fighter it was asked for. Managers are looked up at each use and may be absent, in
 * which case that part is skipped.
 */
#include "ui/lobby/UIMain.h"

#include <glm/vec3.hpp>

#include "audio/SoundManager.h"
#include "controls/PlayController.h"
#include "core/SceneObjectPool.h"
#include "data/WordID.h"
#include "fighter/CharacterAnimType.h"
#include "fighter/CharacterAnimation.h"
#include "online/RankDataManager.h"
#include "online/SocialInit.h"
#include "platform/core/CloneMap.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/net/Network.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "profile/UserDataManager.h"
#include "ui/UIConfig.h"
#include "ui/UIGlobal.h"
#include "ui/UIManager.h"
#include "ui/lobby/UIGoldGem.h"
#include "ui/lobby/UIMainChestBox.h"
#include "ui/lobby/UIUserLv.h"
#include "ui/popups/UIPopupManager.h"
#include "ui/widgets/ElementSteps.h"

namespace gemfall {

using namespace ElementSteps;

namespace {

// The profile's trace flag of the first tap on the battle button.
constexpr int kTraceFirstBattleButton = 1;
// The lobby shows its fighter turned to face its camera.
constexpr glm::vec3 kCharacterRotation{0.0f, -180.0f, 0.0f};

void ClickSound() {
    if (SoundManager::IsInstance()) {
        SoundManager::instance()->PlayButtonClick();
    }
}

UserDataManager* Profile() {
    return UserDataManager::Registered();
}

}  // namespace

void UIMain::OnCloned(const CloneMap& map) {
    lobbyStage = map.Remap(lobbyStage);
    Character3DPos = map.Remap(Character3DPos);
    buttonGameStart = map.Remap(buttonGameStart);
    buttonRanking = map.Remap(buttonRanking);
    buttonCardShop = map.Remap(buttonCardShop);
    buttonCharacter = map.Remap(buttonCharacter);
    UpgradeEnable = map.Remap(UpgradeEnable);
    chestBox = map.Remap(chestBox);
    NickName = map.Remap(NickName);
    NickNameText = map.Remap(NickNameText);
    createCharacter = map.Remap(createCharacter);
}

void UIMain::OnDisable() {
    ShowLobbyStage(false);
}

GameObject* UIMain::GetDefaultFocus() const {
    const Button* battle = buttonGameStart.Get();
    return battle != nullptr ? &battle->gameObject() : nullptr;
}

// Works in two halves. The first runs even without a profile, as its helpers check for one
// themselves; the second needs the profile's numbers and is left out without it, so that the
// chest, level and gold keep what they last showed.
void UIMain::SetMain() {
    if (PlayController* controls = PlayController::Find()) {
        controls->SetEnable(false);
    }
    SetNickNameInfo();
    SetLobbyCharacter();
    // Brings back the fighter that OnSelectStage hid.
    ShowLobbyCharacter(true);
    ShowLobbyStage(true);
    RefreshCharacterUpgradeInfo();
    ShowChestBox(true);
    const UserDataManager* profile = Profile();
    if (profile == nullptr) {
        return;
    }
    if (UIMainChestBox* chest = chestBox.Get()) {
        chest->SetInfo(profile->GetKey());
    }
    // The level and the gold counter belong to the global bar, not to the lobby, so they are
    // reached through the interface's root.
    UIGlobal* global = UIManager::IsInstance() ? UIManager::instance()->GetGlobalUI() : nullptr;
    if (UIUserLv* level = global != nullptr ? global->GetLvExp() : nullptr) {
        level->SetInfo(profile->GetGrade(), profile->GetExp());
    }
    // Gold won in a match reaches the counter, which was off screen then.
    if (UIGoldGem* gold = global != nullptr ? global->GetGoldGem() : nullptr) {
        gold->SetGold(profile->GetGold());
    }
}

// Safe to repeat: at most one model is on loan at a time, since a model already shown is either
// kept or given back before another is taken from the pool.
void UIMain::SetLobbyCharacter() {
    const UserDataManager* profile = Profile();
    if (profile == nullptr) {
        return;
    }
    const int characterNo = profile->GetCurrentCharacterNo();
    if (GameObject* shown = createCharacter.Get()) {
        if (currentCreateCharacterNo == characterNo) {
            if (auto* clips = shown->GetComponent<CharacterAnimation>()) {
                clips->Play(CharacterAnimType::stand, 1.0f);
            }
            return;
        }
        // A model of another fighter never stands for the current one.
        ReturnLobbyCharacter();
    }
    // Noted before the model is looked up. When the lookup fails, createCharacter stays empty, so
    // the next call of this method tries again even though the number already matches.
    currentCreateCharacterNo = characterNo;
    const UIConfig* config = UIConfig::Registered();
    const GameObject* source =
        config != nullptr ? config->GetCharacterTemplate(characterNo) : nullptr;
    GameObject* stand = Character3DPos.Get();
    SceneObjectPool* pool = SceneObjectPool::instance();
    if (source == nullptr || stand == nullptr || pool == nullptr) {
        Log::Warning("The lobby has no model to show fighter ", characterNo);
        return;
    }
    GameObject& model = pool->GetItem(*source);
    Transform& t = model.transform();
    // A pooled model may still carry the placement of its last use, so position, rotation and
    // scale are all set anew relative to the stand.
    t.SetParent(&stand->transform(), false);
    t.SetLocalPosition(glm::vec3(0.0f));
    t.SetLocalEulerAngles(kCharacterRotation);
    t.SetLocalScale(config->uiCharacterScale);
    model.SetActive(true);
    if (auto* clips = model.GetComponent<CharacterAnimation>()) {
        clips->Play(CharacterAnimType::stand, 1.0f);
    }
    UIConfig::MoveToUILayer(model);
    createCharacter = ObjectRef<GameObject>(&model);
}

// The reference is dropped even when there is no pool to take the model, so the lobby never holds
// on to a model it has given up.
void UIMain::ReturnLobbyCharacter() {
    if (GameObject* shown = createCharacter.Get()) {
        if (SceneObjectPool* pool = SceneObjectPool::instance()) {
            pool->ReturnItem(*shown);
        }
    }
    createCharacter = {};
}

// A missing profile counts as an empty nickname. The text is left alone then, as its panel is
// hidden.
void UIMain::SetNickNameInfo() {
    const UserDataManager* profile = Profile();
    const bool named = profile != nullptr && !profile->GetNickName().empty();
    SetShown(NickName, named);
    if (Text* text = NickNameText.Get(); text != nullptr && named) {
        text->SetText(profile->GetNickName());
    }
}

// Hidden first, so that without a profile the marker stays off instead of showing an old answer.
void UIMain::RefreshCharacterUpgradeInfo() {
    SetShown(UpgradeEnable, false);
    if (const UserDataManager* profile = Profile()) {
        SetShown(UpgradeEnable, profile->IsUpgradeEnableCharacter());
    }
}

// Switches the node the model stands on, not the model: the loan goes on while hidden, and showing
// it again needs no new model.
void UIMain::ShowLobbyCharacter(bool show) {
    SetShown(Character3DPos, show);
}

void UIMain::ShowLobbyStage(bool show) {
    SetShown(lobbyStage, show);
}

void UIMain::ShowChestBox(bool show) {
    if (UIMainChestBox* chest = chestBox.Get()) {
        chest->gameObject().SetActive(show);
    }
}

void UIMain::ProcessMessage(const UIMessage& message) {
    switch (message.messageID) {
        case UIMessageDefine::SelectCharacter: {
            // param2 0: an owned fighter, which the selection has already
            // made the profile's current one.
            const UserDataManager* profile = Profile();
            // Picking the fighter already shown does nothing here, so its stand clip is not
            // started again. Any other param2 leaves the lobby's model as it is.
            if (message.param2 == 0 && profile != nullptr &&
                currentCreateCharacterNo != profile->GetCurrentCharacterNo()) {
                SetLobbyCharacter();
            }
            break;
        }
        // Comes without the comparison above: for the same fighter the model stays and its stand
        // clip starts over.
        case UIMessageDefine::RefreshLobbyCharacter:
            SetLobbyCharacter();
            break;
        case UIMessageDefine::ChangeNickName:
            SetNickNameInfo();
            break;
        case UIMessageDefine::UpgradeCharacterState:
            RefreshCharacterUpgradeInfo();
            break;
        default:
            break;
    }
}

// The fighter is hidden before the stage pop-up opens. Within this class only SetMain shows it
// again, so whatever else leads back to the lobby must call ShowLobbyCharacter(true).
void UIMain::OnSelectStage() {
    ClickSound();
    ShowLobbyCharacter(false);
    if (UIPopupManager* popups = UIPopupManager::Find()) {
        popups->OpenPopup_SelectStage();
    }
    // Analytics hears of the first tap ever, and only of that one.
    if (UserDataManager* profile = Profile();
        profile != nullptr && !profile->GetTraceState(kTraceFirstBattleButton)) {
        if (SocialInit* social = SocialInit::instance()) {
            social->LogEvent("1st_BattleButton");
        }
        // Set whether or not the event could be sent: if there is no SocialInit at the first tap,
        // later taps do not make up for it.
        profile->SetTraceState(kTraceFirstBattleButton);
    }
}

void UIMain::OnCharacterList() {
    ClickSound();
    if (UIPopupManager* popups = UIPopupManager::Find()) {
        popups->OpenPopup_CharacterSelect(0, -1);
    }
}

void UIMain::OnCardShop() {
    ClickSound();
    if (UIPopupManager* popups = UIPopupManager::Find()) {
        popups->OpenPopup_ShopCard();
    }
}

void UIMain::OnShop() {
    ClickSound();
    if (UIPopupManager* popups = UIPopupManager::Find()) {
        popups->OpenPopup_Shop();
    }
}

void UIMain::OnSetting() {
    ClickSound();
    if (UIPopupManager* popups = UIPopupManager::Find()) {
        popups->OpenPopup_Setting();
    }
}

void UIMain::OnShowRank() {
    ClickSound();
    UIPopupManager* popups = UIPopupManager::Find();
    if (popups == nullptr) {
        return;
    }
    const RankDataManager* ranking = RankDataManager::Registered();
    // A missing ranking manager is treated like an unreachable server: both end in the no-network
    // notice.
    if (ranking != nullptr && Network::IsReachable(ranking->ServerAddress)) {
        popups->OpenPopup_Ranking();
    } else {
        popups->OpenPopup_Notice(UIPopupOKStype::OKOnly, WordID::NoNetwork, nullptr);
    }
}

void UIMain::OpenChangeNickName() {
    if (UIPopupManager* popups = UIPopupManager::Find()) {
        popups->OpenPopup_ChangeNickName();
    }
}

void UIMain::ShowComingSoon() {
    if (UIPopupManager* popups = UIPopupManager::Find()) {
        popups->OpenPopup_Notice(UIPopupOKStype::OKOnly, WordID::ScreenComingSoon, nullptr);
    }
}

}  // namespace gemfall
