/*
 * Makes interface elements as child objects of a given parent and dresses them with images, text
 * and buttons. Element and Filling create the object with its RectTransform; Box, Picture, Label
 * and Word then add one graphic to an existing rect and return it for further changes. MakeButton
 * chains these steps into a face, a button and an optional caption.
 */
#include "content/UIElements.h"

#include <utility>

#include "data/UILocalize.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "ui/UIConfig.h"

namespace gemfall::UIElements {

const UIPalette& Palette() {
    static const UIPalette kDefault;
    // The choice is made at each call: a reference taken before the config exists keeps showing
    // the defaults, so ask again rather than store it.
    return UIConfig::IsInstance() ? UIConfig::instance()->palette : kDefault;
}

RectTransform& Element(Transform& parent, std::string name, glm::vec2 anchor, glm::vec2 position,
                       glm::vec2 size) {
    GameObject& object = GameObject::Create(std::move(name), &parent);
    auto& rect = object.AddComponent<RectTransform>();
    rect.SetAnchors(anchor);
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return rect;
}

RectTransform& Filling(Transform& parent, std::string name, float inset) {
    GameObject& object = GameObject::Create(std::move(name), &parent);
    auto& rect = object.AddComponent<RectTransform>();
    rect.SetStretch();
    // On stretched anchors sizeDelta is the difference from the parent's size, so the inset counts
    // once for each side: 6 gives -12, which leaves 6 free at every edge.
    rect.sizeDelta = glm::vec2(-2.0f * inset);
    return rect;
}

Image& Box(RectTransform& rect, glm::vec4 color, float cornerRadius, bool hit) {
    auto& image = rect.gameObject().AddComponent<Image>();
    image.color = color;
    image.cornerRadius = cornerRadius;
    image.raycastTarget = hit;
    return image;
}

Image& Picture(RectTransform& rect, const Sprite& sprite, glm::vec4 color) {
    auto& image = rect.gameObject().AddComponent<Image>();
    image.sprite = sprite;
    image.color = color;
    image.raycastTarget = false;
    return image;
}

Text& Label(RectTransform& rect, const std::string& text, float size, glm::vec4 color,
            TextAnchor alignment, bool bold) {
    auto& label = rect.gameObject().AddComponent<Text>();
    label.SetText(text);
    label.SetFontSize(size);
    label.SetAlignment(alignment);
    label.SetBold(bold);
    label.SetWrap(false);
    label.color = color;
    label.raycastTarget = false;
    return label;
}

Text& Word(RectTransform& rect, int wordCode, float size, glm::vec4 color, TextAnchor alignment,
           bool bold) {
    // The text starts empty because UILocalize supplies it from the word code.
    Text& label = Label(rect, "", size, color, alignment, bold);
    rect.gameObject().AddComponent<UILocalize>().WordCode = wordCode;
    return label;
}

Button& MakeButton(Transform& parent, std::string name, glm::vec2 anchor, glm::vec2 position,
                   glm::vec2 size, int wordCode, glm::vec4 face, glm::vec4 ink) {
    RectTransform& rect = Element(parent, std::move(name), anchor, position, size);
    // The corners follow the height: a button 100 high gets a radius of 30. The face must take the
    // pointers, since the caption's label lets them through.
    Image& image = Box(rect, face, size.y * 0.3f, true);
    auto& button = rect.gameObject().AddComponent<Button>();
    button.targetGraphic = ObjectRef<Graphic>(&image);
    if (wordCode != 0) {
        Word(Filling(rect.transform(), "Caption", 6.0f), wordCode, 26.0f, ink);
    }
    return button;
}

}  // namespace gemfall::UIElements
