#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace gemfall {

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
    // (the profile given its keys).
    static constexpr std::array<std::string_view, 14> kNames = {
        "lobby",  "stages",  "nextstep", "notice",       "respawn", "rewardad",      "gemrestore",
        "ad",     "result",  "levelup",  "getcharacter", "rate",    "fighterlevels", "chest"};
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
};

}  // namespace gemfall
