#pragma once

#include <glm/vec2.hpp>

namespace gemfall {

class Button;
class GameObject;
class RectTransform;
class Transform;

// The parts every pop-up of the stack is made of, shared by the builders
// of the pop-ups.
namespace PopupFrames {

// A pop-up: a full-window node that scales in from a little smaller when
// opened, holding a rounded face with a title band.
struct Frame {
    GameObject& popup;
    RectTransform& face;
};

// Built inactive, under `root`; no title band when `titleWord` is 0.
Frame MakeFrame(Transform& root, const char* name, glm::vec2 size, int titleWord,
                glm::vec2 offset = {});
// A pop-up's wide button with a caption of word `word`; `main` is the
// action the pop-up is for.
Button& ActionButton(Transform& parent, const char* name, glm::vec2 anchor, glm::vec2 position,
                     int word, bool main);
// A round close button with a cross in the face's top right corner.
Button& CloseButton(Transform& face);

}  // namespace PopupFrames

}  // namespace gemfall
