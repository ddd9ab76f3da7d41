#pragma once

#include <string>

#include "platform/render/Sprite.h"

namespace gemfall {

// The pictures of the lobby and the pop-ups, drawn in code: white signs to
// be tinted by the image that shows them, the buttons' signs (white with a
// soft shadow of their own, for coloured faces), the coin, the grade badges
// and a picture for every stage.
class LobbyPictures {
public:
    enum class Kind {
        Cross,
        Lock,
        Check,
        ArrowDown,
        // The buttons' signs: battle, fighters, card shop, shop, ranking,
        // settings, the nickname's edit mark and the chest's key.
        Swords,
        People,
        Cards,
        Bag,
        Trophy,
        Gear,
        Pencil,
        Key,
        // In colour: gold.
        Coin,
        // A white bar with round ends and a gloss, four times as wide as it
        // is high, for gauges that fill.
        Bar,
        // A small white twinkle.
        Sparkle,
    };
    // Grade badges: a shield per five grades, and one to five stars for the
    // grade within them.
    static constexpr int kGradeTiers = 10;
    static constexpr int kGradeSteps = 5;

    // Made once, shared after.
    static const Sprite& Get(Kind kind);
    // Shield `tier` (0 .. kGradeTiers - 1, clamped), grander with each tier.
    static const Sprite& GradeShield(int tier);
    // A row of `count` stars (1 .. kGradeSteps, clamped), on a strip five
    // times as wide as it is high.
    static const Sprite& GradeStars(int count);
    // The picture of a stage by its resource path "UI/Stage/Stage_NN"; a
    // plain landscape for any other path.
    static Sprite ForStage(const std::string& path);
};

}  // namespace gemfall
