/*
 * Joins the lobby, the fight's HUD, the pop-ups and the bar they share into one interface, and
 * decides which of them shows and which gets the keys. InitUI sets the parts up and ends in
 * SetMain, the lobby state; InitPlay switches to the fight, and lobby_ records which of the two
 * holds. Update handles the back and start keys, then brings focus and key navigation in line with
 * lobby_ and the top pop-up. Offers, notices and results from the match go to the pop-up manager,
 * and several have a fallback for when there is none.
 */
#include "ui/UIManager.h"

#include <string>
#include <utility>

#include "audio/SoundManager.h"
#include "commerce/AdManager.h"
#include "core/UIMessageProcess.h"
#include "data/WordID.h"
#include "data/Words.h"
#include "match/GamePlayConfig.h"
#include "match/GamePlayInfo.h"
#include "match/GamePlayManager.h"
#include "online/BannerManager.h"
#include "platform/ads/AdNetwork.h"
#include "platform/core/CloneMap.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/UISystem.h"
#include "ui/UIGlobal.h"
#include "ui/lobby/UIGoldGem.h"
#include "ui/lobby/UIMain.h"
#include "ui/match/UIPlay.h"
#include "ui/popups/UIPopup.h"
#include "ui/popups/UIPopupManager.h"

namespace gemfall {

Camera* UIManager::GetCamera() const {
    return camera.Get();
}
UIGlobal* UIManager::GetGlobalUI() const {
    return UI_Global.Get();
}
UIMain* UIManager::GetMainUI() const {
    return UI_Main.Get();
}
UIPlay* UIManager::GetPlayUI() const {
    return UI_Play.Get();
}
UIPopupManager* UIManager::GetPopup() const {
    return UI_Popup.Get();
}

void UIManager::Awake() {
    SceneSingleton<UIManager>::Awake();
    // The base Awake can leave this object destroyed; it must then neither move nor start
    // listening.
    if (IsDestroyed()) {
        return;
    }
    transform().SetPosition(kLobbyPosition);
    if (UIMessageProcess* bus = UIMessageProcess::instance()) {
        bus->AddListener(OnMessage::Bind<&UIManager::ProcessMessage>(*this));
        listening_ = true;
    }
}

void UIManager::OnDisable() {
    transform().SetPosition(kLobbyPosition);
}

void UIManager::OnDestroy() {
    // The match must not call a view that is gone.
    if (GamePlayManager::IsInstance() && GamePlayManager::instance()->view == this) {
        GamePlayManager::instance()->view = nullptr;
    }
    // Undoes the registration made in Awake, and must bind the same method and object to match it.
    if (listening_ && UIMessageProcess::CheckInstance()) {
        UIMessageProcess::instance()->RemoveListener(
            OnMessage::Bind<&UIManager::ProcessMessage>(*this));
    }
    SceneSingleton<UIManager>::OnDestroy();
}

void UIManager::OnCloned(const CloneMap& map) {
    camera = map.Remap(camera);
    UI_Global = map.Remap(UI_Global);
    UI_Main = map.Remap(UI_Main);
    UI_Play = map.Remap(UI_Play);
    UI_Popup = map.Remap(UI_Popup);
    lobbyStage = map.Remap(lobbyStage);
}

// The back key wins when both keys come in one frame. Navigation is updated after the keys, so a
// pop-up or panel they just opened or closed already counts.
void UIManager::Update() {
    // An advertisement covering the screen has the keys and the focus.
    if (const AdNetwork* ads = AdNetwork::Existing(); ads != nullptr && ads->IsShowing()) {
        return;
    }
    if (Input::GetBackKeyDown()) {
        GoToBack();
    } else if (Input::state().controllerStartPressed) {
        TogglePauseInAFight();
    }
    UpdateNavigation();
}

void UIManager::UpdateFocus() {
    UIPopupManager* popups = UI_Popup.Get();
    GameObject* top = popups != nullptr ? popups->TopPopup() : nullptr;
    // Focus is set when the top pop-up or the lobby state changes, not on each frame; otherwise
    // the player could never move it off the default.
    if (top == topShown_.Get() && lobby_ == lobbyOnTop_) {
        return;
    }
    topShown_ = ObjectRef<GameObject>(top);
    lobbyOnTop_ = lobby_;
    // Stays null in a fight with no pop-up, and for a top object without a UIPopup, which clears
    // the focus.
    GameObject* focus = nullptr;
    if (top != nullptr) {
        if (const UIPopup* popup = top->GetComponent<UIPopup>()) {
            focus = popup->GetDefaultFocus();
        }
    } else if (const UIMain* lobby = UI_Main.Get(); lobby_ && lobby != nullptr) {
        focus = lobby->GetDefaultFocus();
    }
    Engine::Current().ui().SetFocus(focus);
}

// The lobby or an open pop-up gives full menu navigation, even over a fight; next come the HUD's
// own overlays, and a plain fight has it off.
void UIManager::UpdateNavigation() {
    UpdateFocus();
    const UIPopupManager* popups = UI_Popup.Get();
    const UIPlay* hud = UI_Play.Get();
    UINavigationMode mode = UINavigationMode::Off;
    if (lobby_ || (popups != nullptr && popups->IsAnyOpen())) {
        mode = UINavigationMode::Menus;
    } else if (hud != nullptr && (hud->IsShowSelectSkill() || hud->IsGamePauseOpen())) {
        // The fight goes on under the skill cards and the pause panel: only
        // the keys the fighter does not use move among them.
        mode = UINavigationMode::Overlay;
    }
    UISystem& ui = Engine::Current().ui();
    if (ui.navigationMode() != mode) {
        ui.SetNavigationMode(mode);
    }
}

void UIManager::TogglePauseInAFight() {
    const UIPopupManager* popups = UI_Popup.Get();
    UIPlay* hud = UI_Play.Get();
    // An open pop-up blocks the start key, so the pause panel cannot toggle underneath it.
    if (!lobby_ && (popups == nullptr || !popups->IsAnyOpen()) && hud != nullptr &&
        hud->gameObject().activeInHierarchy()) {
        hud->TogglePause();
    }
}

// The key goes to the topmost thing that can use it: an open pop-up, then the fight's HUD. The
// result is whatever that one answers.
bool UIManager::GoToBack() {
    UIPopupManager* popups = UI_Popup.Get();
    if (popups != nullptr && popups->IsAnyOpen()) {
        return popups->ClosePopup(true);
    }
    // In a fight the back key opens and closes the pause panel.
    UIPlay* hud = UI_Play.Get();
    if (!lobby_ && hud != nullptr && hud->gameObject().activeInHierarchy()) {
        return hud->GoToBack();
    }
    // Reached with no pop-up open, mostly in the lobby; the pop-up manager still gets the key and
    // its answer is passed on.
    return popups != nullptr && popups->ClosePopup(true);
}

void UIManager::InitUI() {
    if (UIGlobal* global = UI_Global.Get()) {
        global->InitUI();
    }
    if (UIMain* lobby = UI_Main.Get()) {
        lobby->SetLobbyCharacter();
    }
    if (UIPlay* hud = UI_Play.Get()) {
        hud->InitUI();
    }
    if (UIPopupManager* popups = UI_Popup.Get()) {
        popups->Init();
    }
    // Comes last, because it shows the lobby and resets the HUD that were set up above.
    SetMain();
}

// Runs at the end of InitUI and again after a match. The lobby is made active before its own
// SetMain runs, while the HUD is hidden before it is reset.
void UIManager::SetMain() {
    lobby_ = true;
    if (UIMain* lobby = UI_Main.Get()) {
        lobby->gameObject().SetActive(true);
    }
    if (UIPlay* hud = UI_Play.Get()) {
        hud->gameObject().SetActive(false);
    }
    if (UIMain* lobby = UI_Main.Get()) {
        lobby->SetMain();
    }
    if (UIPlay* hud = UI_Play.Get()) {
        hud->ResetPlayUI();
    }
    if (UIGlobal* global = UI_Global.Get()) {
        if (UIGoldGem* gold = global->GetGoldGem()) {
            gold->SetEnable(true);
        }
        global->ShowGoldGem(true);
        global->ShowLvExp(true);
    }
    // Needs lobby_ to be true already, as the banner is shown or hidden by it.
    RefreshVideoBanner();
}

void UIManager::RefreshVideoBanner() {
    BannerManager* banners = BannerManager::Registered();
    if (banners == nullptr) {
        return;
    }
    const UIPopupManager* popups = UI_Popup.Get();
    // A pop-up over the lobby hides the banner, so this has to run again whenever the top pop-up
    // changes.
    banners->ShowVideoBanner(lobby_ && (popups == nullptr || popups->TopPopup() == nullptr));
}

// The reverse of SetMain. The flag drops first, so the refresh right after it hides the banner
// before the HUD comes up.
void UIManager::InitPlay() {
    lobby_ = false;
    RefreshVideoBanner();
    if (UIMain* lobby = UI_Main.Get()) {
        lobby->gameObject().SetActive(false);
    }
    if (UIPlay* hud = UI_Play.Get()) {
        hud->gameObject().SetActive(true);
        hud->InitPlay();
    }
    if (UIGlobal* global = UI_Global.Get()) {
        global->ShowGoldGem(false);
        global->ShowLvExp(false);
        if (UIGoldGem* gold = global->GetGoldGem()) {
            gold->SetEnable(false);
        }
    }
}

// Both screens get the message whichever is showing, so a hidden one must cope with it too.
void UIManager::ProcessMessage(const UIMessage& message) {
    if (UIMain* lobby = UI_Main.Get()) {
        lobby->ProcessMessage(message);
    }
    if (UIPlay* hud = UI_Play.Get()) {
        hud->ProcessMessage(message);
    }
}

// Without a camera the point comes back unconverted, still in screen units; the reverse conversion
// does likewise.
glm::vec3 UIManager::GetScreenToWorldPosition(const glm::vec3& screen) const {
    const Camera* view = camera.Get();
    return view != nullptr ? view->ScreenToWorldPoint(screen) : screen;
}

glm::vec3 UIManager::GetWorldToScreenPosition(const glm::vec3& world) const {
    const Camera* view = camera.Get();
    return view != nullptr ? view->WorldToScreenPoint(world) : world;
}

void UIManager::OnGameStart() {
    if (SoundManager* sound = SoundManager::instance()) {
        sound->PlayButtonClick();
    }
}

GamePlayView* UIManager::Forward() const {
    return UI_Play.Get();
}

void UIManager::ShowLoading(bool show) {
    if (UIPopupManager* popups = UI_Popup.Get()) {
        popups->ShowLoadingUI2(show);
    }
}

void UIManager::OpenRespawnOffer(int type, int amount, std::function<void(int)> answer) {
    const GamePlayConfig* config = GamePlayConfig::instance();
    // A new offer replaces one still waiting to open, and the replaced offer's answer is never
    // called.
    respawnOfferCo_.Stop();
    respawnOfferCo_ = StartRoutine(OpenRespawnOfferLater(
        config != nullptr ? config->deathCameraTime : 0.0f, type, amount, std::move(answer)));
}

// The callback is taken by value so that the routine's own frame owns it; a reference could dangle
// once the caller returns during the wait.
Routine UIManager::OpenRespawnOfferLater(float realSeconds, int type, int amount,
                                         std::function<void(int)> answer) {
    // With no config the delay is 0 and the routine does not suspend at all.
    if (realSeconds > 0.0f) {
        co_await WaitRealtime(realSeconds);
    }
    // Looked up after the wait, since the pop-up manager may have gone in the meantime.
    if (UIPopupManager* popups = UI_Popup.Get()) {
        popups->OpenPopup_Respawn(type, amount, std::move(answer));
    } else {
        // Nobody can be asked, so 0 is answered for the player and the asker is not left waiting.
        answer(0);
    }
}

void UIManager::CloseRespawnOffer() {
    // Withdrawn before it showed: it never opens, and answers nothing.
    respawnOfferCo_.Stop();
    // Covers the other case, an offer already on screen; both steps run because this method does
    // not know how far the offer got.
    if (UIPopupManager* popups = UI_Popup.Get()) {
        popups->ClosePopup_Respawn();
    }
}

void UIManager::OpenNextStep(int step, int stepCount) {
    if (UIPopupManager* popups = UI_Popup.Get()) {
        popups->OpenPopup_StageNextStep(step, stepCount);
    }
}

void UIManager::OpenResult(const GameResultInfo& result) {
    UIPopupManager* popups = UI_Popup.Get();
    // A manager that returns no pop-up is treated like a missing manager.
    if (popups == nullptr || popups->OpenPopup_GameResult(result) == nullptr) {
        // Nobody can show the result: the player is not left in the arena.
        if (GamePlayManager::IsInstance()) {
            GamePlayManager::instance()->ExitPlay();
        }
    }
}

void UIManager::MatchCannotStart(const std::string& why) {
    // The reason is in the log, for whoever mends the files; the player is
    // told in words of the game that the stage cannot be played.
    (void)why;
    if (UIPopupManager* popups = UI_Popup.Get()) {
        popups->OpenPopup_Notice(UIPopupOKStype::OKOnly, WordID::StageCannotStart, nullptr);
    }
}

void UIManager::OpenRewardAdOffer(int type, std::function<void(int)> answer) {
    if (UIPopupManager* popups = UI_Popup.Get()) {
        popups->OpenPopup_RewardAds(type, std::move(answer));
    } else {
        // With no pop-up manager the answer is -1, given before this call returns.
        answer(-1);
    }
}

void UIManager::ShowInterstitial(std::function<void()> done) {
    AdManager* ads = AdManager::instance();
    if (ads == nullptr) {
        // The caller goes on at once when there is no ad manager, so `done` may run before this
        // method returns.
        done();
        return;
    }
    // The ad's result number is dropped: whatever it is, the caller goes on in the same way.
    ads->ShowInterstitial([done = std::move(done)](int) { done(); });
}

}  // namespace gemfall
