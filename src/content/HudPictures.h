#pragma once

#include <memory>
#include <string>

namespace gemfall {

struct Sprite;

// The HUD's pictures, drawn in code: signs for the counters, the gem, the
// red flash at the screen's edge, the experience spark, the medals, the aim
// guide and the fighters' portraits.
class HudPictures {
public:
    enum class Kind {
        // A person: fighters still alive.
        Alive,
        // A skull: the player's kills.
        Kill,
        // Two crossed blades between a kill line's names.
        Blades,
        Gem,
        // Red at the edges, clear in the middle.
        HurtFlash,
        // A soft round glow.
        Spark,
        GoldMedal,
        SilverMedal,
        BronzeMedal,
    };

    static std::shared_ptr<Sprite> Get(Kind kind);
    // A picture for a resource path of the tables: "UI/Aim/..." an aim fan,
    // "UI/Character/Portrait_NAME" a portrait badge; none for anything else.
    static std::shared_ptr<Sprite> ForPath(const std::string& path);
    // The same as a sprite to copy into an image; an empty one for none.
    static Sprite SpriteForPath(const std::string& path);
};

}  // namespace gemfall
