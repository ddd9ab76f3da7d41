#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>

#include "platform/core/ObjectRef.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace gemfall {

class Image;
class RectTransform;
class Transform;
struct Sprite;
struct UIPalette;

// The small steps every interface builder lays its screens out with, so
// the lobby, the pop-ups and the HUD are made the same way.
namespace UIElements {

// The colours of the scene's interface (the defaults before it has one).
const UIPalette& Palette();

// An element whose anchors and pivot sit at `anchor` of its parent.
RectTransform& Element(Transform& parent, std::string name, glm::vec2 anchor, glm::vec2 position,
                       glm::vec2 size);
// An element covering its parent, `inset` canvas units in from each edge.
RectTransform& Filling(Transform& parent, std::string name, float inset = 0.0f);
// A rounded box of one colour; `hit` makes it take pointers.
Image& Box(RectTransform& rect, glm::vec4 color, float cornerRadius, bool hit = false);
Image& Picture(RectTransform& rect, const Sprite& sprite, glm::vec4 color = glm::vec4(1.0f));
Text& Label(RectTransform& rect, const std::string& text, float size, glm::vec4 color,
            TextAnchor alignment = TextAnchor::MiddleCenter, bool bold = true);
// A label filled from word `wordCode` of the language table, in the
// player's language, and refilled when the language changes.
Text& Word(RectTransform& rect, int wordCode, float size, glm::vec4 color,
           TextAnchor alignment = TextAnchor::MiddleCenter, bool bold = true);
// A rounded button of one colour with an optional caption of word
// `wordCode` (0: none).
Button& MakeButton(Transform& parent, std::string name, glm::vec2 anchor, glm::vec2 position,
                   glm::vec2 size, int wordCode, glm::vec4 face, glm::vec4 ink);

// A click listener that reaches `target` only while it lives.
template <class T, class F>
void OnClick(Button& button, T& target, F call) {
    const ObjectRef<T> ref(&target);
    button.onClick.AddListener([ref, call] {
        if (T* shown = ref.Get()) {
            call(*shown);
        }
    });
}

}  // namespace UIElements

}  // namespace gemfall
