#pragma once

#include <memory>

#include "core/UIMessage.h"
#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace gemfall {

class Button;
class GameObject;
class Text;
class UIMainChestBox;

// The lobby: the chosen fighter on its 3D stand, the nickname, the chest
// box, the upgrade marker and the buttons into the game.
class UIMain final : public Component {
public:
    // Set by the scene.
    // The lobby's 3D stand, with its own camera.
    ObjectRef<GameObject> lobbyStage;
    // Where the fighter's model stands.
    ObjectRef<GameObject> Character3DPos;
    ObjectRef<Button> buttonGameStart;
    ObjectRef<Button> buttonRanking;
    ObjectRef<Button> buttonCardShop;
    ObjectRef<Button> buttonCharacter;
    // Shown while some owned fighter can be upgraded.
    ObjectRef<GameObject> UpgradeEnable;
    ObjectRef<UIMainChestBox> chestBox;
    ObjectRef<GameObject> NickName;
    ObjectRef<Text> NickNameText;
    // The fighter model shown, lent by the object pool, and its fighter.
    ObjectRef<GameObject> createCharacter;
    int currentCreateCharacterNo = 0;

    std::unique_ptr<Component> Clone() const override { return std::make_unique<UIMain>(*this); }

    // The lobby layout is switched on: the controls off, and everything the
    // lobby shows filled from the profile.
    void SetMain();
    // The battle button: where the keys start in the lobby.
    GameObject* GetDefaultFocus() const;
    void InitUI() { SetLobbyCharacter(); }
    // Shows the profile's current fighter: the model shown stays when it is
    // that fighter's (its stand clip starts again), else the fighter's
    // display model is lent by the pool, placed and drawn by the lobby's
    // camera.
    void SetLobbyCharacter();
    // The nickname panel, hidden for an empty nickname.
    void SetNickNameInfo();
    void RefreshCharacterUpgradeInfo();
    void ShowLobbyCharacter(bool show);
    void ShowLobbyStage(bool show);
    void ShowChestBox(bool show);
    void ProcessMessage(const UIMessage& message);

    // Buttons; each plays the click sound first, but the nickname's.
    void OnSelectStage();
    void OnCharacterList();
    void OnCardShop();
    void OnShop();
    void OnSetting();
    void OnShowRank();
    void OpenChangeNickName();

    // A notice that the screen behind a lobby button is not in the game yet.
    static void ShowComingSoon();

protected:
    // The stand goes with the lobby: nothing of it shows in a match.
    void OnDisable() override;
    void OnCloned(const CloneMap& map) override;

private:
    void ReturnLobbyCharacter();
};

}  // namespace gemfall
