#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace gemfall {

class UIPopupManager;

// `gemfall --screen NAME`: the game as it starts, with one screen or pop-up
// put on top as soon as the lobby is up, for a look or a screenshot.
class DeveloperScreen final : public Component {
public:
    // "lobby" the lobby alone, "stages" the stage selection, "nextstep" the
    // pop-up between two steps, "notice" a notice with OK and Cancel,
    // "respawn" the offer to come back, "rewardad" the healer's offer,
    // "gemrestore" the gem-restore offer, "ad" a rewarded advertisement,
    // "result" a won stage's result playing out, "levelup" a grade-up,
    // "getcharacter" a new fighter, "rate" the review request,
    // "fighterlevels" how fighters grow, "chest" the current chest opened
    // (the profile given its keys), "ranking" the season board, "settings"
    // the settings, "nickname" the nickname pop-up, "fighters" the fighter
    // collection, "shop" the gold shop, "cardshop" the card shop,
    // "purchase" the store's sheet buying the first gold product;
    // "startup" the logo and the loading bar, "agreement" the terms
    // agreement, "banner" a full-screen trial banner with its close button.
    static constexpr std::array<std::string_view, 24> kNames = {
        "lobby",         "stages",   "nextstep", "notice",   "respawn",      "rewardad",
        "gemrestore",    "ad",       "result",   "levelup",  "getcharacter", "rate",
        "fighterlevels", "chest",    "ranking",  "settings", "nickname",     "fighters",
        "shop",          "cardshop", "purchase", "startup",  "agreement",    "banner"};
    static bool IsScreen(std::string_view name);

    std::string_view screen = "lobby";

    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<DeveloperScreen>(*this);
    }

protected:
    void Start() override;

private:
    Routine OpenWhenLoaded();
    void Open();
    void OpenChest();
    void OpenPurchase(UIPopupManager& popups);
    // The start-up's overlay, kept from the start-up scene, over the lobby.
    void OpenStartUp();
};

}  // namespace gemfall
