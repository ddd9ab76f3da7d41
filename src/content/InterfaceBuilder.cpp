/*
 * Assembles the interface under one UIManager root and connects it to the match, the
 * advertisements and the store. The order matters: UIConfig must exist before LobbyBuilder fills
 * it and before the HUD copies its aim colours.
 */
#include "content/InterfaceBuilder.h"

#include "content/AdCreativeBuilder.h"
#include "content/HudBuilder.h"
#include "content/LobbyBuilder.h"
#include "content/PopupBuilder.h"
#include "data/WordID.h"
#include "data/Words.h"
#include "match/GamePlayManager.h"
#include "platform/ads/AdCreative.h"
#include "platform/ads/StandInAdNetwork.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/purchase/StandInPurchaseStore.h"
#include "ui/UIConfig.h"
#include "ui/UIManager.h"
#include "ui/match/UIPlay.h"
#include "ui/popups/UIPopupManager.h"

namespace gemfall {

UIManager& InterfaceBuilder::Build() {
    GameObject::Create("UIConfig").AddComponent<UIConfig>();
    GameObject& root = GameObject::Create("UIManager");
    UIManager& ui = root.AddComponent<UIManager>();
    LobbyBuilder::Build(ui, root.transform());
    UIPlay& hud = HudBuilder::Build(&root.transform());
    // The manager keeps plain links to the HUD and the pop-up stack, both built as children of its
    // own root.
    ui.UI_Play = &hud;
    ui.UI_Popup = &PopupBuilder::Build(root.transform());
    // The aim guide takes the interface's colours.
    const UIConfig& config = *UIConfig::instance();
    hud.aimEnableColor = config.aimEnableColor;
    hud.aimDisableColor = config.aimDisableColor;
    // Without a match there is no view to set, and the interface is still built.
    if (GamePlayManager::IsInstance()) {
        GamePlayManager::instance()->view = &ui;
    }
    // The desktop's advertisements promote the game itself.
    StandInAdNetwork::SetCreativeSource(AdCreativeBuilder::Build);
    // The desktop's store speaks the player's language.
    StandInPurchaseStore::SetWordsSource([] {
        // Looked up inside the lambda, so each call reads the words as they are then, not as they
        // were during the build.
        PurchaseSheetWords words;
        words.heading = Words::Get(WordID::PurchaseHeading);
        words.buy = Words::Get(WordID::Buy);
        words.cancel = Words::Get(WordID::Cancel);
        words.note = Words::Get(WordID::PurchaseNote);
        return words;
    });
    return ui;
}

}  // namespace gemfall
