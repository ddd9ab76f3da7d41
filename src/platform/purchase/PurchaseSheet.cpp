/*
 * Builds a modal purchase sheet in code and shows or hides it by switching its root object on and
 * off. Build runs first: it creates the hierarchy inactive, wires the two actions to the buttons
 * and stores references to the parts that change later. Open then fills in the words, activates
 * the root and scales the panel to the canvas; Close only deactivates it, so the same objects
 * serve the next opening.
 */
#include "platform/purchase/PurchaseSheet.h"

#include <algorithm>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace gemfall {

namespace {

// A light sheet, as a phone's own store draws it, unlike the game's panels.
constexpr glm::vec4 kDim{0.0f, 0.0f, 0.0f, 0.6f};
constexpr glm::vec4 kPanel{0.97f, 0.97f, 0.98f, 1.0f};
constexpr glm::vec4 kRule{0.0f, 0.0f, 0.0f, 0.10f};
constexpr glm::vec4 kInk{0.10f, 0.11f, 0.14f, 1.0f};
constexpr glm::vec4 kMuted{0.40f, 0.42f, 0.47f, 1.0f};
constexpr glm::vec4 kBuyFace{0.10f, 0.45f, 0.95f, 1.0f};
constexpr glm::vec4 kCancelFace{0.88f, 0.89f, 0.92f, 1.0f};
constexpr glm::vec4 kWhite{1.0f};
constexpr glm::vec2 kPanelSize{760.0f, 400.0f};
constexpr glm::vec2 kButtonSize{300.0f, 84.0f};
// How far the panel reaches below the screen's edge, and what it keeps
// clear of the canvas's other edges.
constexpr float kBelowEdge = 28.0f;
constexpr float kMargin = 16.0f;

RectTransform& MakeRect(Transform& parent, const char* name, glm::vec2 anchor, glm::vec2 position,
                        glm::vec2 size) {
    GameObject& object = GameObject::Create(name, &parent);
    auto& rect = object.AddComponent<RectTransform>();
    rect.SetAnchors(anchor);
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return rect;
}

Image& MakeImage(RectTransform& rect, glm::vec4 color, float cornerRadius) {
    Image& image = rect.gameObject().AddComponent<Image>();
    image.color = color;
    image.cornerRadius = cornerRadius;
    return image;
}

// Words over the whole of their parent; they never take pointers, so a
// press on them reaches the button below.
Text& MakeText(Transform& parent, float fontSize, TextAnchor alignment, glm::vec4 color,
               bool bold) {
    GameObject& object = GameObject::Create("Text", &parent);
    object.AddComponent<RectTransform>().SetStretch();
    Text& text = object.AddComponent<Text>();
    text.SetFontSize(fontSize);
    text.SetAlignment(alignment);
    text.SetBold(bold);
    text.color = color;
    text.raycastTarget = false;
    return text;
}

// A line of words whose top lies `top` units below the panel's.
Text& Line(Transform& panel, const char* name, float top, float height, float fontSize,
           glm::vec4 color, bool bold) {
    // The anchor is the middle of the panel's top edge, so `top` is negated to go down. The width
    // is 760 - 80 = 680, which leaves 40 units free on either side.
    RectTransform& rect =
        MakeRect(panel, name, {0.5f, 1.0f}, {0.0f, -top}, {kPanelSize.x - 80.0f, height});
    return MakeText(rect.transform(), fontSize, TextAnchor::MiddleCenter, color, bold);
}

Button& MakeButton(Transform& panel, const char* name, float x, glm::vec4 face,
                   std::function<void()> action) {
    RectTransform& rect = MakeRect(panel, name, {0.5f, 0.0f}, {x, 56.0f}, kButtonSize);
    // A corner radius of half the height, 42 of 84, rounds the ends of the button fully.
    Image& image = MakeImage(rect, face, kButtonSize.y * 0.5f);
    Button& button = rect.gameObject().AddComponent<Button>();
    button.targetGraphic = ObjectRef<Graphic>(image);
    // The listener owns the action from here on, so it does not depend on the caller's Actions
    // object staying alive. It calls the action without a test, so both actions must be set.
    button.onClick.AddListener([action = std::move(action)] { action(); });
    return button;
}

}  // namespace

void PurchaseSheet::Build(Transform& parent, Actions actions) {
    GameObject& root = GameObject::Create("PurchaseSheet", &parent);
    // Switched off before anything is added, so the half-built sheet is not shown; Open switches
    // it on.
    root.SetActive(false);
    Canvas& canvas = root.AddComponent<Canvas>();
    canvas.sortingOrder = kSortingOrder;
    canvas.modal = true;
    canvas_ = ObjectRef<Canvas>(canvas);
    RectTransform& rootRect = root.AddComponent<RectTransform>();
    rootRect.SetStretch();
    root_ = ObjectRef<RectTransform>(rootRect);
    Transform& at = root.transform();

    // Hit by every pointer: nothing of the game takes a press through it.
    GameObject& dim = GameObject::Create("Dim", &at);
    dim.AddComponent<RectTransform>().SetStretch();
    MakeImage(*dim.GetComponent<RectTransform>(), kDim, 0.0f);

    // Its lower corners lie below the screen's edge, as a sheet's do.
    RectTransform& panelRect = MakeRect(at, "Panel", {0.5f, 0.0f}, {0.0f, -kBelowEdge}, kPanelSize);
    // Kept because Fit moves and scales the panel alone, while the dim behind it goes on covering
    // the whole canvas.
    panel_ = ObjectRef<RectTransform>(panelRect);
    MakeImage(panelRect, kPanel, 28.0f);
    Transform& panel = panelRect.transform();
    // Half the grip's height of 8 as corner radius gives it round ends.
    MakeImage(MakeRect(panel, "Grip", {0.5f, 1.0f}, {0.0f, -16.0f}, {72.0f, 8.0f}), kRule, 4.0f);
    heading_ = ObjectRef<Text>(Line(panel, "Heading", 36.0f, 40.0f, 26.0f, kMuted, false));
    MakeImage(MakeRect(panel, "Rule", {0.5f, 1.0f}, {0.0f, -84.0f}, {kPanelSize.x - 80.0f, 2.0f}),
              kRule, 0.0f);
    title_ = ObjectRef<Text>(Line(panel, "Title", 100.0f, 52.0f, 36.0f, kInk, true));
    price_ = ObjectRef<Text>(Line(panel, "Price", 156.0f, 56.0f, 44.0f, kInk, true));
    note_ = ObjectRef<Text>(Line(panel, "Note", 216.0f, 30.0f, 20.0f, kMuted, false));

    // The centres lie at -164 and +164. Each button reaches 150 to either side, so the inner edges
    // stand at -14 and +14 with a gap of 28 between them.
    Button& cancel = MakeButton(panel, "Cancel", -kButtonSize.x * 0.5f - 14.0f, kCancelFace,
                                std::move(actions.cancel));
    cancel_ = ObjectRef<Button>(cancel);
    cancelCaption_ =
        ObjectRef<Text>(MakeText(cancel.transform(), 30.0f, TextAnchor::MiddleCenter, kInk, true));
    Button& buy =
        MakeButton(panel, "Buy", kButtonSize.x * 0.5f + 14.0f, kBuyFace, std::move(actions.buy));
    buy_ = ObjectRef<Button>(buy);
    buyCaption_ =
        ObjectRef<Text>(MakeText(buy.transform(), 30.0f, TextAnchor::MiddleCenter, kWhite, true));
    // Set last, since cancel_ refers to nothing useful until the button has been made; the back
    // action then goes to the same button as a press on Cancel.
    canvas.backButton = cancel_;
}

void PurchaseSheet::Open(const std::string& title, const std::string& price,
                         const PurchaseSheetWords& words) {
    Canvas* canvas = canvas_.Get();
    // Without a canvas there is no sheet to fill, and the call does nothing. The texts used below
    // are made in the same Build and sit under the same root, so the canvas stands for all of
    // them.
    if (canvas == nullptr) {
        return;
    }
    heading_->SetText(words.heading);
    title_->SetText(title);
    price_->SetText(price);
    note_->SetText(words.note);
    buyCaption_->SetText(words.buy);
    cancelCaption_->SetText(words.cancel);
    canvas->gameObject().SetActive(true);
    // Measured anew on each opening, as the canvas may have changed size while the sheet was
    // closed.
    Fit();
}

void PurchaseSheet::Fit() {
    RectTransform* root = root_.Get();
    RectTransform* panel = panel_.Get();
    if (root == nullptr || panel == nullptr) {
        return;
    }
    const glm::vec2 size = root->rect().size;
    float scale = 1.0f;
    // An empty root rect would give a scale of zero and hide the panel, so full size is kept in
    // that case.
    if (size.x > 0.0f && size.y > 0.0f) {
        // The panel only ever shrinks. At full size it needs 760 + 32 = 792 units across and 400 -
        // 28 + 16 = 388 up, as the part below the edge takes no room. A canvas 594 wide and 1000
        // high gives min(1, 0.75, 2.58) = 0.75.
        scale = std::min({1.0f, size.x / (kPanelSize.x + 2.0f * kMargin),
                          size.y / (kPanelSize.y - kBelowEdge + kMargin)});
    }
    // The drop below the edge shrinks with the panel, so the same share of it stays hidden: at
    // 0.75 it is 21 of 300 units.
    panel->anchoredPosition = {0.0f, -kBelowEdge * scale};
    panel->transform().SetLocalScale({scale, scale, 1.0f});
}

void PurchaseSheet::Close() {
    if (Canvas* canvas = canvas_.Get()) {
        canvas->gameObject().SetActive(false);
    }
}

bool PurchaseSheet::isOpen() const {
    // The root's own active flag is the only record of being open; Open and Close set it and no
    // second flag has to be kept in step.
    const Canvas* canvas = canvas_.Get();
    return canvas != nullptr && canvas->gameObject().activeSelf();
}

Canvas* PurchaseSheet::canvas() const {
    return canvas_.Get();
}
Button* PurchaseSheet::buyButton() const {
    return buy_.Get();
}
Button* PurchaseSheet::cancelButton() const {
    return cancel_.Get();
}
Text* PurchaseSheet::title() const {
    return title_.Get();
}
Text* PurchaseSheet::price() const {
    return price_.Get();
}

}  // namespace gemfall
