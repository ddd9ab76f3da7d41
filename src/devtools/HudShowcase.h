#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "fighter/FighterMatch.h"
#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace gemfall {

class FighterBuilder;
class PlayCharacter;
class UIPlay;

// A developer's look at the match HUD over an arena: a few fighters standing
// with their HP bars and names, the counters and the level bar filled in, a
// kill feed that keeps running, damage numbers popping over the fighters;
// after a moment the skill choice, a card taken, and then the pause panel.
// It is its fighters' match only for the bars over them.
class HudShowcase final : public Component, public FighterMatch {
public:
    // Its name on the command line.
    static constexpr std::string_view kName = "hud";

    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<HudShowcase>(*this);
    }

    // Seconds before the skill choice opens, before its first card is taken
    // and before the pause panel opens.
    float skillChoiceDelay = 1.2f;
    float skillPickDelay = 2.6f;
    float pauseDelay = 3.6f;
    // Seconds between the blows that show damage numbers.
    float blowPeriod = 0.35f;
    // Seconds between the kill-feed lines.
    float killPeriod = 0.3f;

    ObjectRef<UIPlay> hud;

    const std::vector<ObjectRef<PlayCharacter>>& GetFighters() const { return fighters_; }

    FighterBars* Bars() const override;

protected:
    void Start() override;
    void Update() override;

private:
    std::shared_ptr<FighterBuilder> builder_;
    std::vector<ObjectRef<PlayCharacter>> fighters_;
    double nextBlow_ = 0.0;
    double nextKill_ = 0.0;
    int blows_ = 0;
    int kills_ = 0;
    bool choiceShown_ = false;
    bool picked_ = false;
    bool paused_ = false;
};

// The scene of it: tables, the stage list, the skill icons, a camera, a sun
// and the HUD.
void BuildHudShowcase();

}  // namespace gemfall
