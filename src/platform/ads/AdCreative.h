#pragma once

#include <glm/vec4.hpp>
#include <string>

#include "platform/render/Sprite.h"

namespace gemfall {

// What an advertisement shows: its picture, its words, where its button
// leads, and its colours (straight RGBA). The game gives its own; the
// stand-in network has a plain one of its own.
struct AdCreative {
    std::string title;
    std::string tagline;
    std::string callToAction;
    // On the button that leaves a rewarded ad before its reward.
    std::string skipCaption;
    // Shown once a rewarded ad has granted its reward.
    std::string rewardEarnedCaption;
    // Opened in the browser by the call-to-action button.
    std::string url;
    Sprite picture;
    glm::vec4 backdrop{0.05f, 0.07f, 0.16f, 1.0f};
    // The call-to-action button and the countdown ring.
    glm::vec4 accent{1.0f, 0.76f, 0.18f, 1.0f};
    // Words on the accent colour.
    glm::vec4 onAccent{0.13f, 0.08f, 0.02f, 1.0f};

    // In English, with a gem painted into a texture of its own (once).
    static const AdCreative& Default();
};

}  // namespace gemfall
