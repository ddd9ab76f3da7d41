/*
 * Builds the widgets of a full-screen ad once, hidden, and then only refills and switches them.
 * Build creates the canvas and its parts through the small Make helpers and keeps references to
 * the parts that change later; Open writes one creative's words, colours and picture size into
 * them and activates the canvas; Present sets the countdown and shows the parts it is told to;
 * Close deactivates the canvas again. Build has to come first, since Present writes through the
 * references it sets. The screen keeps no clock: time, closing rules and button actions come from
 * its caller.
 */
#include "platform/ads/AdScreen.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "platform/ads/AdCreative.h"
#include "platform/core/GameObject.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace gemfall {

namespace {

constexpr glm::vec4 kWhite{1.0f};
constexpr glm::vec4 kTaglineColor{0.80f, 0.84f, 0.94f, 1.0f};
constexpr glm::vec4 kChipColor{0.0f, 0.0f, 0.0f, 0.45f};
constexpr glm::vec4 kTrackColor{1.0f, 1.0f, 1.0f, 0.18f};
constexpr float kMargin = 28.0f;
constexpr float kRingSize = 76.0f;
constexpr int kRingTextureSize = 128;
// The creative's picture fits inside this, clear of the title below it.
constexpr glm::vec2 kPictureBox{520.0f, 250.0f};
constexpr float kGlowMargin = 20.0f;

// A white ring with smooth edges: the countdown's track and its draining fill.
void PaintRing(std::uint8_t* pixels) {
    constexpr float kOuter = 0.5f;
    constexpr float kInner = 0.40f;
    // Width of the smoothed rim as a fraction of the texture: one and a half texels, 1.5 / 128 =
    // 0.0117.
    constexpr float kEdge = 1.5f / kRingTextureSize;
    for (int row = 0; row < kRingTextureSize; ++row) {
        for (int column = 0; column < kRingTextureSize; ++column) {
            const float x = (static_cast<float>(column) + 0.5f) / kRingTextureSize - 0.5f;
            const float y = (static_cast<float>(row) + 0.5f) / kRingTextureSize - 0.5f;
            const float r = std::hypot(x, y);
            // One factor climbs from 0 to 1 inwards from the outer radius, the other outwards from
            // the inner one, each over kEdge, and their product is the alpha. At r = 0.45 both are
            // 1 and the texel is solid; at r = 0.494 the outer one is 0.006 / 0.0117, about a
            // half, so the alpha is about 130; beyond 0.5 or below 0.40 it is 0.
            const float outside = std::clamp((kOuter - r) / kEdge, 0.0f, 1.0f);
            const float inside = std::clamp((r - kInner) / kEdge, 0.0f, 1.0f);
            std::uint8_t* p = pixels + (static_cast<std::size_t>(row) * kRingTextureSize + column) * 4;
            // White even where the alpha is 0, so that filtering between texels brings no dark
            // fringe to the rim.
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<std::uint8_t>(outside * inside * 255.0f);
        }
    }
}

const Sprite& RingSprite() {
    // Made on the first call and shared from then on: the track and the draining ring use one
    // texture and differ only in tint and fill.
    static const Sprite sprite = [] {
        Sprite made;
        auto texture = std::make_shared<Texture>(kRingTextureSize, kRingTextureSize);
        texture->PaintLater(PaintRing);
        made.texture = std::move(texture);
        return made;
    }();
    return sprite;
}

// The anchor is a single point of the parent, so `size` is the rect's full size and `position` its
// offset from that point. y grows upwards, which is why parts at the top have negative offsets.
RectTransform& MakeRect(Transform& parent, const char* name, glm::vec2 anchor, glm::vec2 position,
                        glm::vec2 size) {
    GameObject& object = GameObject::Create(name, &parent);
    auto& rect = object.AddComponent<RectTransform>();
    rect.SetAnchors(anchor);
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return rect;
}

// A radius of half the shorter side rounds the face completely: 38 on the 76-unit countdown gives
// a disc, 30 on the 180 by 60 skip button a pill.
Image& MakeImage(Transform& parent, const char* name, glm::vec2 anchor, glm::vec2 position,
                 glm::vec2 size, glm::vec4 color, float cornerRadius = 0.0f) {
    Image& image =
        MakeRect(parent, name, anchor, position, size).gameObject().AddComponent<Image>();
    image.color = color;
    image.cornerRadius = cornerRadius;
    return image;
}

// Words over the whole of their parent (or of the given rectangle); they
// never take pointers, so a press on them reaches the button below.
Text& MakeText(Transform& parent, const char* name, float fontSize, TextAnchor alignment,
               glm::vec4 color, bool bold) {
    GameObject& object = GameObject::Create(name, &parent);
    object.AddComponent<RectTransform>().SetStretch();
    Text& text = object.AddComponent<Text>();
    text.SetFontSize(fontSize);
    text.SetAlignment(alignment);
    text.SetBold(bold);
    text.color = color;
    text.raycastTarget = false;
    return text;
}

// `action` must hold a function, because calling an empty std::function throws, and that would
// happen only at the press.
Button& MakeButton(Image& face, std::function<void()> action) {
    Button& button = face.gameObject().AddComponent<Button>();
    button.targetGraphic = ObjectRef<Graphic>(face);
    button.onClick.AddListener([action = std::move(action)] { action(); });
    return button;
}

// Takes null and leaves a state that already holds alone, so Present can call it every frame and
// touch an object only when its visibility changes.
void SetActive(GameObject* object, bool active) {
    if (object != nullptr && object->activeSelf() != active) {
        object->SetActive(active);
    }
}
// Switches the whole object that carries the component, so a button goes together with its face
// and caption.
void SetActive(Component* component, bool active) {
    SetActive(component != nullptr ? &component->gameObject() : nullptr, active);
}

}  // namespace

// Meant for a single call: it does not look for an earlier tree, so a second call would build
// another one and move the references to it.
void AdScreen::Build(Transform& parent, Actions actions) {
    GameObject& root = GameObject::Create("AdScreen", &parent);
    root.SetActive(false);
    Canvas& canvas = root.AddComponent<Canvas>();
    canvas.sortingOrder = kSortingOrder;
    canvas.modal = true;
    canvas_ = ObjectRef<Canvas>(canvas);
    Transform& at = root.transform();

    // Opaque and hit by every pointer: nothing of the game shows or takes a
    // press through it.
    GameObject& backdropObject = GameObject::Create("Backdrop", &at);
    backdropObject.AddComponent<RectTransform>().SetStretch();
    backdrop_ = ObjectRef<Image>(backdropObject.AddComponent<Image>());

    // Starts as a disc, its radius of 170 being half of 340; Open reshapes it around a picture
    // that has a texture.
    glow_ = ObjectRef<Image>(
        MakeImage(at, "Glow", {0.5f, 0.68f}, {0.0f, 0.0f}, {340.0f, 340.0f}, kWhite, 170.0f));
    glow_->raycastTarget = false;
    picture_ = ObjectRef<Image>(
        MakeImage(at, "Picture", {0.5f, 0.68f}, {0.0f, 0.0f}, kPictureBox, kWhite));
    picture_->raycastTarget = false;

    // MakeText stretches words over their parent, so words that stand free need a rect of their
    // own to give them a place and a size.
    RectTransform& titleRect =
        MakeRect(at, "TitleArea", {0.5f, 0.345f}, {0.0f, 0.0f}, {1000.0f, 72.0f});
    title_ = ObjectRef<Text>(MakeText(titleRect.transform(), "Title", 56.0f,
                                      TextAnchor::MiddleCenter, kWhite, true));
    RectTransform& taglineRect =
        MakeRect(at, "TaglineArea", {0.5f, 0.24f}, {0.0f, 0.0f}, {900.0f, 70.0f});
    tagline_ = ObjectRef<Text>(MakeText(taglineRect.transform(), "Tagline", 28.0f,
                                        TextAnchor::UpperCenter, kTaglineColor, false));

    // Parent of the track, the ring and the number, so Present hides the whole countdown by
    // switching this one object.
    Image& ringBack = MakeImage(at, "Countdown", {0.0f, 1.0f}, {kMargin, -kMargin},
                                {kRingSize, kRingSize}, kChipColor, kRingSize * 0.5f);
    ringBack.raycastTarget = false;
    ringRoot_ = ObjectRef<GameObject>(ringBack.gameObject());
    // The track and the ring have the same size, 76 - 8 = 68, so the draining ring uncovers the
    // faint track exactly, with 4 units of the dark chip left around both.
    Image& track = MakeImage(ringBack.transform(), "Track", {0.5f, 0.5f}, {0.0f, 0.0f},
                             {kRingSize - 8.0f, kRingSize - 8.0f}, kTrackColor);
    track.sprite = RingSprite();
    track.raycastTarget = false;
    Image& ring = MakeImage(ringBack.transform(), "Ring", {0.5f, 0.5f}, {0.0f, 0.0f},
                            {kRingSize - 8.0f, kRingSize - 8.0f}, kWhite);
    ring.sprite = RingSprite();
    ring.type = Image::Type::Filled;
    ring.fillMethod = Image::FillMethod::Radial360;
    ring.fillOrigin = Image::kRadialTop;
    ring.raycastTarget = false;
    ring_ = ObjectRef<Image>(ring);
    ringSeconds_ = ObjectRef<Text>(MakeText(ringBack.transform(), "Seconds", 30.0f,
                                            TextAnchor::MiddleCenter, kWhite, true));

    rewardCaption_ = ObjectRef<Text>(
        MakeText(MakeRect(at, "RewardArea", {0.5f, 1.0f}, {0.0f, -kMargin}, {600.0f, kRingSize})
                     .transform(),
                 "RewardEarned", 30.0f, TextAnchor::MiddleCenter, kWhite, true));

    // Shares the top right corner with the skip button, so the caller of Present must not ask for
    // both at once.
    Image& closeFace = MakeImage(at, "Close", {1.0f, 1.0f}, {-kMargin, -kMargin},
                                 {kRingSize, kRingSize}, kChipColor, kRingSize * 0.5f);
    close_ = ObjectRef<Button>(MakeButton(closeFace, std::move(actions.close)));
    MakeText(closeFace.transform(), "Cross", 48.0f, TextAnchor::MiddleCenter, kWhite, true)
        .SetText("\u00d7");
    // The canvas gets the cross as its back button, so the rule on when an ad may close belongs in
    // the close action, not in the cross being visible.
    canvas.backButton = close_;

    // The extra 8 units down are half the difference between the cross's height and this button's,
    // (76 - 60) / 2.
    Image& skipFace = MakeImage(at, "Skip", {1.0f, 1.0f}, {-kMargin, -kMargin - 8.0f},
                                {180.0f, 60.0f}, kChipColor, 30.0f);
    skip_ = ObjectRef<Button>(MakeButton(skipFace, std::move(actions.skip)));
    skipCaption_ = ObjectRef<Text>(MakeText(skipFace.transform(), "Caption", 26.0f,
                                            TextAnchor::MiddleCenter, kWhite, true));

    Image& actionFace = MakeImage(at, "CallToAction", {0.5f, 0.0f}, {0.0f, 56.0f},
                                  {560.0f, 100.0f}, kWhite, 50.0f);
    callToActionBack_ = ObjectRef<Image>(actionFace);
    callToAction_ = ObjectRef<Button>(MakeButton(actionFace, std::move(actions.callToAction)));
    callToActionCaption_ = ObjectRef<Text>(MakeText(actionFace.transform(), "Caption", 40.0f,
                                                    TextAnchor::MiddleCenter, kWhite, true));
}

// Does nothing before Build. The countdown and the corner buttons still stand as the last Present
// left them, so a Present should follow before the next frame is drawn.
void AdScreen::Open(AdFormat format, const AdCreative& creative) {
    Canvas* canvas = canvas_.Get();
    if (canvas == nullptr) {
        return;
    }
    // The creative's own alpha is dropped, as a translucent backdrop would let the game show
    // through.
    backdrop_->color = {creative.backdrop.r, creative.backdrop.g, creative.backdrop.b, 1.0f};
    glow_->color = {creative.accent.r, creative.accent.g, creative.accent.b, 0.10f};
    picture_->sprite = creative.picture;
    picture_->SetEnabled(creative.picture.texture != nullptr);
    // The picture keeps its shape inside its box, as wide or as tall as it.
    if (const Texture* texture = creative.picture.texture.get()) {
        // Only the part of the texture that the sprite covers counts; abs keeps the size positive
        // when the uv runs backwards.
        const glm::vec4 uv = creative.picture.uv;
        const float width = static_cast<float>(texture->width()) * std::abs(uv.z - uv.x);
        const float height = static_cast<float>(texture->height()) * std::abs(uv.w - uv.y);
        const float aspect = height > 0.0f ? width / height : 1.0f;
        // A picture wider than the box's 520 / 250 = 2.08 is sized by the width, others by the
        // height. A 256 by 256 picture has aspect 1 and becomes 250 by 250; a 1024 by 256 one has
        // aspect 4 and becomes 520 by 130. The division is reached only with an aspect above 2.08,
        // so never with 0.
        const glm::vec2 size = aspect * kPictureBox.y > kPictureBox.x
                                   ? glm::vec2(kPictureBox.x, kPictureBox.x / aspect)
                                   : glm::vec2(kPictureBox.y * aspect, kPictureBox.y);
        picture_->gameObject().GetComponent<RectTransform>()->sizeDelta = size;
        // The glow frames the picture, whatever its shape.
        glow_->gameObject().GetComponent<RectTransform>()->sizeDelta = size + kGlowMargin * 2.0f;
        // A 250 by 250 picture gets a 290 by 290 glow with corners of 30 in place of the radius it
        // was built with.
        glow_->cornerRadius = kGlowMargin * 1.5f;
    }
    title_->SetText(creative.title);
    tagline_->SetText(creative.tagline);
    ring_->color = creative.accent;
    skipCaption_->SetText(creative.skipCaption);
    callToActionBack_->color = creative.accent;
    callToActionCaption_->SetText(creative.callToAction);
    callToActionCaption_->color = creative.onAccent;
    // An interstitial earns nothing, so the caption is emptied rather than left with the words of
    // an earlier rewarded ad.
    rewardCaption_->SetText(format == AdFormat::Rewarded ? creative.rewardEarnedCaption : "");
    rewardCaption_->color = creative.accent;
    // No running count equals -1, so the next Present writes its number even when it matches the
    // last one of the ad before.
    shownSeconds_ = -1;
    canvas->gameObject().SetActive(true);
}

void AdScreen::Present(int secondsLeft, float ringFill, bool closeShown, bool skipShown,
                       bool rewardEarned) {
    // At 0 the ring goes away with its number; both keep their last values while hidden.
    const bool counting = secondsLeft > 0;
    SetActive(ringRoot_.Get(), counting);
    if (counting) {
        ring_->fillAmount = std::clamp(ringFill, 0.0f, 1.0f);
        if (secondsLeft != shownSeconds_) {
            ringSeconds_->SetText(std::to_string(secondsLeft));
            shownSeconds_ = secondsLeft;
        }
    }
    SetActive(close_.Get(), closeShown);
    SetActive(skip_.Get(), skipShown);
    SetActive(rewardCaption_.Get(), rewardEarned);
}

void AdScreen::Close() {
    if (Canvas* canvas = canvas_.Get()) {
        canvas->gameObject().SetActive(false);
    }
}

// After Build only Open and Close flip this switch, so it tells whether an ad is up.
bool AdScreen::isOpen() const {
    const Canvas* canvas = canvas_.Get();
    return canvas != nullptr && canvas->gameObject().activeSelf();
}

Canvas* AdScreen::canvas() const {
    return canvas_.Get();
}
Button* AdScreen::closeButton() const {
    return close_.Get();
}
Button* AdScreen::skipButton() const {
    return skip_.Get();
}
Button* AdScreen::callToActionButton() const {
    return callToAction_.Get();
}
Image* AdScreen::ring() const {
    return ring_.Get();
}
Text* AdScreen::ringSeconds() const {
    return ringSeconds_.Get();
}
Text* AdScreen::title() const {
    return title_.Get();
}
Text* AdScreen::rewardCaption() const {
    return rewardCaption_.Get();
}

}  // namespace gemfall
