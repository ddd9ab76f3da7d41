#pragma once

#include <functional>
#include <glm/vec3.hpp>
#include <memory>
#include <string>

#include "core/SceneSingleton.h"
#include "core/UIMessage.h"
#include "match/ForwardingGamePlayView.h"
#include "platform/core/ObjectRef.h"
#include "platform/core/Routine.h"

namespace gemfall {

class Camera;
class GameObject;
class UIGlobal;
class UIMain;
class UIPlay;
class UIPopupManager;

// The root of the interface: the global bar, the lobby, the match HUD and the
// pop-up stack. It switches between the lobby and the match layouts, is the
// one listener of the message bus for the lobby and the HUD, turns the back
// key into closing the top pop-up, and is the match's view: the HUD's half
// goes to the HUD, the pop-ups' half to the pop-up manager.
class UIManager final : public SceneSingleton<UIManager>, public ForwardingGamePlayView {
public:
    // Where the lobby's 3D stand lies, away from every arena.
    static constexpr glm::vec3 kLobbyPosition{1000.0f, 0.0f, 0.0f};

    std::unique_ptr<Component> Clone() const override { return std::make_unique<UIManager>(*this); }

    // Set by the scene.
    ObjectRef<Camera> camera;
    ObjectRef<UIGlobal> UI_Global;
    ObjectRef<UIMain> UI_Main;
    ObjectRef<UIPlay> UI_Play;
    ObjectRef<UIPopupManager> UI_Popup;
    // The lobby's 3D backdrop.
    ObjectRef<GameObject> lobbyStage;

    Camera* GetCamera() const;
    UIGlobal* GetGlobalUI() const;
    UIMain* GetMainUI() const;
    UIPlay* GetPlayUI() const;
    UIPopupManager* GetPopup() const;

    // Once the profile and the tables are in: every part set up, then the
    // lobby.
    void InitUI();
    // The lobby layout.
    void SetMain();
    // The match layout; the match calls it when a match is set up.
    void InitPlay() override;
    bool IsLobby() const { return lobby_; }
    // The small video banner plays while the lobby shows with no pop-up
    // over it.
    void RefreshVideoBanner();
    // Closes the top pop-up (the back key); true when the key was taken.
    bool GoToBack();
    // The controller's Start: pauses or continues a fight with no pop-up up.
    void TogglePauseInAFight();
    void ProcessMessage(const UIMessage& message);
    glm::vec3 GetScreenToWorldPosition(const glm::vec3& screen) const;
    glm::vec3 GetWorldToScreenPosition(const glm::vec3& world) const;
    void OnGameStart();
    void OnPlayStart() {}

    // The match's view: the pop-ups' half (the HUD's goes on to the HUD).
    void ShowLoading(bool show) override;
    void OpenRespawnOffer(int type, int amount, std::function<void(int)> answer) override;
    void CloseRespawnOffer() override;
    void OpenNextStep(int step, int stepCount) override;
    void OpenResult(const GameResultInfo& result) override;
    void MatchCannotStart(const std::string& why) override;
    void OpenRewardAdOffer(int type, std::function<void(int)> answer) override;
    void ShowInterstitial(std::function<void()> done) override;

protected:
    GamePlayView* Forward() const override;
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void OnCloned(const CloneMap& map) override;

private:
    // How the menus take keys: everywhere in the lobby and over pop-ups,
    // only over the fight's own overlays in a match.
    void UpdateNavigation();

    // Where the keys start when what is on top changes: the top pop-up's
    // main action, or the lobby's battle button.
    void UpdateFocus();
    // The respawn offer comes once the camera has closed in on the fall.
    Routine OpenRespawnOfferLater(float realSeconds, int type, int amount,
                                  std::function<void(int)> answer);

    // The respawn offer waiting for the fall's camera, if any.
    RoutineHandle respawnOfferCo_;
    bool listening_ = false;
    bool lobby_ = false;
    // What was on top at the last look: a pop-up, the lobby (null), or the
    // match (null, with lobbyOnTop_ false).
    ObjectRef<GameObject> topShown_;
    bool lobbyOnTop_ = false;
};

}  // namespace gemfall
