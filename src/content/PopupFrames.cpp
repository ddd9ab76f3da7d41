/*
 * Builds the shell that pop-ups share and two kinds of button to put on it. A frame nests a
 * full-window root carrying the opening scale, a node that shrinks to fit small canvases, and a
 * face of fixed size; with the two scalings on separate nodes, neither disturbs the other. Callers
 * add their own script to the root and their content to the face, and attach click handlers to the
 * buttons they get back.
 */
#include "content/PopupFrames.h"

#include <glm/common.hpp>

#include "content/LobbyPictures.h"
#include "content/UIElements.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "ui/UIConfig.h"
#include "ui/widgets/AnimationCurve.h"
#include "ui/widgets/TweenCurveScale.h"
#include "ui/widgets/UICanvasFit.h"

namespace gemfall::PopupFrames {

using namespace UIElements;

namespace {

// Canvas units a pop-up keeps from the screen's edges on a small canvas.
constexpr float kScreenMargin = 16.0f;

}  // namespace

Frame MakeFrame(Transform& root, const char* name, glm::vec2 size, int titleWord,
                glm::vec2 offset) {
    const UIPalette& colors = Palette();
    RectTransform& popup = Filling(root, name);
    auto& grow = popup.gameObject().AddComponent<TweenCurveScale>();
    grow.From = {0.86f, 0.86f, 1.0f};
    grow.To = {1.0f, 1.0f, 1.0f};
    grow.curveSpeed = 6.0f;
    // Quick off the mark, settling gently.
    grow.animationCurve = AnimationCurve({{0.0f, 0.0f, 2.2f, 2.2f}, {1.0f, 1.0f, 0.0f, 0.0f}});
    // On a small canvas the face shrinks to fit, its shadow under it.
    RectTransform& fit = Filling(popup.transform(), "Fit");
    // The offset counts twice because the face sits off centre, so a centred area has to grow on
    // both sides to hold it. A 900 by 620 face at offset (0, -40) asks for 932 by 732, the height
    // being 620 + 80 + 32.
    fit.gameObject().AddComponent<UICanvasFit>().minimumSize =
        size + glm::abs(offset) * 2.0f + glm::vec2(2.0f * kScreenMargin);
    RectTransform& face = Element(fit.transform(), "Face", {0.5f, 0.5f}, offset, size);
    // Made before the body so that it lies behind it, and under the face so that it moves and
    // shrinks with it.
    RectTransform& shadow = Element(face.transform(), "Shadow", {0.5f, 0.5f}, {6.0f, -10.0f}, size);
    Box(shadow, {0.0f, 0.0f, 0.0f, 0.35f}, 30.0f);
    RectTransform& body = Filling(face.transform(), "Body");
    Box(body, colors.popupFace, 28.0f, true);
    if (titleWord != 0) {
        RectTransform& band = Element(face.transform(), "Title", {0.5f, 1.0f}, {0.0f, -16.0f},
                                      {size.x - 32.0f, 70.0f});
        Box(band, colors.popupBand, 20.0f);
        Word(Filling(band.transform(), "Text", 8.0f), titleWord, 34.0f, colors.ink);
    }
    popup.gameObject().SetActive(false);
    return {popup.gameObject(), face};
}

Button& ActionButton(Transform& parent, const char* name, glm::vec2 anchor, glm::vec2 position,
                     int word, bool main) {
    const UIPalette& colors = Palette();
    return MakeButton(parent, name, anchor, position, {240.0f, 76.0f}, word,
                      main ? colors.accent : colors.secondary, colors.darkInk);
}

Button& CloseButton(Transform& face) {
    const UIPalette& colors = Palette();
    RectTransform& rect =
        Element(face, "ButtonClose", {1.0f, 1.0f}, {-22.0f, -22.0f}, {64.0f, 64.0f});
    // A corner radius of half the 64-unit side makes the box a circle.
    Image& image = Box(rect, colors.red, 32.0f, true);
    auto& button = rect.gameObject().AddComponent<Button>();
    button.targetGraphic = ObjectRef<Graphic>(&image);
    Picture(Filling(rect.transform(), "Cross", 14.0f),
            LobbyPictures::Get(LobbyPictures::Kind::Cross), colors.ink);
    return button;
}

}  // namespace gemfall::PopupFrames
