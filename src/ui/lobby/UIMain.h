#pragma once

#include <memory>

#include "core/UIMessage.h"
#include "platform/Component.h"

namespace gemfall {

// The lobby: the chosen fighter on its stand, the nickname, the chest box,
// the upgrade marker and the buttons into the game.
class UIMain final : public Component {
public:
    std::unique_ptr<Component> Clone() const override { return std::make_unique<UIMain>(*this); }

    // The lobby layout is switched on.
    void SetMain();
    void SetLobbyCharacter();
    void ShowLobbyCharacter(bool show);
    void ShowLobbyStage(bool show);
    void ShowChestBox(bool show);
    void ProcessMessage(const UIMessage& message);

    // Buttons.
    void OnSelectStage();
};

}  // namespace gemfall
