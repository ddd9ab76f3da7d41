#pragma once

namespace gemfall {

class UIHPInfo;

// The HUD's bar and name label over a fighter, lent and given back: what a
// fighter asks of the match screen (UIPlay), reached through its match.
class FighterBars {
public:
    virtual ~FighterBars() = default;

    virtual UIHPInfo* AllocHP() = 0;
    virtual void ReleaseHP(UIHPInfo& bar) = 0;
    virtual UIHPInfo* AllocHPText() = 0;
    virtual void ReleaseHPText(UIHPInfo& label) = 0;
};

}  // namespace gemfall
