#pragma once

#include <string>

#include "platform/Sprite.h"

namespace gemfall {

// The pictures of the lobby and the pop-ups, drawn in code: white signs to
// be tinted by the image that shows them, and a picture for every stage.
class LobbyPictures {
public:
    enum class Kind {
        Cross,
        Lock,
        Check,
        ArrowDown,
    };

    // Made once, shared after.
    static const Sprite& Get(Kind kind);
    // The picture of a stage by its resource path "UI/Stage/Stage_NN"; a
    // plain landscape for any other path.
    static Sprite ForStage(const std::string& path);
};

}  // namespace gemfall
