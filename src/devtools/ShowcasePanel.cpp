/*
 * Builds the showcase's overlay panel in the top right corner: headings, a button that counts its
 * presses, a walking speed slider, a name field and a scrolling list. Small helpers create the
 * rectangles and put boxes and text on them, and each Add function lays out one group at a given
 * distance from the panel's top. After building, the work is done by handlers on the widgets; the
 * slider's handler writes a static speed in ShowcaseWalker, so it is not tied to a single figure.
 */
#include <memory>
#include <string>

#include "devtools/ShowcaseScene.h"
#include "devtools/ShowcaseWalker.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Synth.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace gemfall {

namespace {

constexpr glm::vec2 kPanelSize{400.0f, 680.0f};
// Leaves 20 units free on either side of the content: 400 - 40 = 360.
constexpr float kInnerWidth = kPanelSize.x - 40.0f;
const glm::vec4 kInk{0.96f, 0.97f, 1.0f, 1.0f};
const glm::vec4 kDimInk{0.72f, 0.76f, 0.84f, 1.0f};
const glm::vec4 kAccent{1.0f, 0.66f, 0.2f, 1.0f};

// An element hanging from the top centre of its parent, `top` units down.
RectTransform& Element(Transform& parent, std::string name, float top, glm::vec2 size) {
    GameObject& object = GameObject::Create(std::move(name), &parent);
    auto& rect = object.AddComponent<RectTransform>();
    rect.anchorMin = rect.anchorMax = {0.5f, 1.0f};
    rect.pivot = {0.5f, 1.0f};
    // Anchor and pivot both lie on the top edge and y grows upwards, so `top` is the gap between
    // the two top edges and has to be negated.
    rect.anchoredPosition = {0.0f, -top};
    rect.sizeDelta = size;
    return rect;
}

// An element filling its parent, less `inset` on every side.
RectTransform& Filling(Transform& parent, std::string name, float inset = 0.0f) {
    GameObject& object = GameObject::Create(std::move(name), &parent);
    auto& rect = object.AddComponent<RectTransform>();
    rect.SetStretch();
    // On a stretched rectangle sizeDelta is added to the parent's size: an inset of 12 gives -24
    // in width and height, 12 on each side.
    rect.sizeDelta = glm::vec2(-2.0f * inset);
    return rect;
}

// Returns the image so that the caller can name it as a button's face or stop it from taking the
// pointer.
Image& Box(RectTransform& rect, glm::vec4 color, float cornerRadius) {
    auto& image = rect.gameObject().AddComponent<Image>();
    image.color = color;
    image.cornerRadius = cornerRadius;
    return image;
}

Text& Label(RectTransform& rect, const std::string& text, float size, glm::vec4 color,
            TextAnchor alignment = TextAnchor::MiddleLeft) {
    auto& label = rect.gameObject().AddComponent<Text>();
    label.SetText(text);
    label.SetFontSize(size);
    label.SetAlignment(alignment);
    label.color = color;
    // Labels lie over buttons and fields, and must leave the pointer to the graphic underneath.
    label.raycastTarget = false;
    return label;
}

std::shared_ptr<AudioClip> MakeClickSound() {
    // Falls one octave, from 1400 to 700, within 0.06 seconds.
    Synth::Signal click = Synth::Sweep(Waveform::Sine, 1400.0f, 700.0f, 0.06f, 0.5f);
    Synth::ApplyEnvelope(click, Envelope{0.001f, 0.03f, 0.2f, 0.02f});
    return Synth::ToClip("click", click);
}

void AddButton(Transform& panel, float top) {
    RectTransform& rect = Element(panel, "Button", top, {kInnerWidth, 56.0f});
    Image& face = Box(rect, kAccent, 14.0f);
    auto& button = rect.gameObject().AddComponent<Button>();
    button.targetGraphic = ObjectRef<Graphic>(&face);
    Text& caption = Label(Filling(rect.transform(), "Caption"), "눌러 보세요 · Press me", 24.0f,
                          {0.18f, 0.1f, 0.02f, 1.0f}, TextAnchor::MiddleCenter);
    caption.SetBold(true);
    auto& source = rect.gameObject().AddComponent<AudioSource>();
    // The source stays silent until the press handler plays the click on it.
    source.SetPlayOnAwake(false);
    const auto click = MakeClickSound();
    Text& count = Label(Element(panel, "Presses", top + 62.0f, {kInnerWidth, 26.0f}),
                        "눌린 횟수 · Presses: 0", 18.0f, kDimInk, TextAnchor::MiddleCenter);
    // The handler outlives this function, so it holds references it can test on each press instead
    // of bare pointers. The counter is shared because a plain int captured by value could not be
    // changed inside the lambda.
    const ObjectRef<Text> countRef(&count);
    const ObjectRef<AudioSource> sourceRef(&source);
    auto presses = std::make_shared<int>(0);
    button.onClick.AddListener([countRef, sourceRef, click, presses] {
        ++*presses;
        if (Text* shown = countRef.Get()) {
            shown->SetText("눌린 횟수 · Presses: " + std::to_string(*presses));
        }
        if (AudioSource* player = sourceRef.Get()) {
            player->PlayOneShot(click);
        }
    });
}

void AddSlider(Transform& panel, float top) {
    Label(Element(panel, "SpeedLabel", top, {kInnerWidth, 26.0f}), "걷는 속도 · Walking speed",
          18.0f, kDimInk);
    RectTransform& track = Element(panel, "SpeedSlider", top + 34.0f, {kInnerWidth - 24.0f, 14.0f});
    Box(track, {0.2f, 0.23f, 0.3f, 1.0f}, 7.0f);
    RectTransform& fill = Filling(track.transform(), "Fill");
    // The fill lies over the track and must not catch the pointer meant for it.
    Box(fill, kAccent, 7.0f).raycastTarget = false;
    GameObject& handleObject = GameObject::Create("Handle", &track.transform());
    auto& handle = handleObject.AddComponent<RectTransform>();
    handle.anchorMin = handle.anchorMax = {0.0f, 0.5f};
    handle.sizeDelta = {30.0f, 30.0f};
    Box(handle, kInk, 15.0f);
    auto& slider = track.gameObject().AddComponent<Slider>();
    slider.minValue = 0.0f;
    slider.maxValue = 2.0f;
    slider.fillRect = ObjectRef<RectTransform>(&fill);
    slider.handleRect = ObjectRef<RectTransform>(&handle);
    // Takes over the present speed without notifying, so building the panel shows the value and
    // does not write it. The range is set first, and the listener is added last.
    slider.SetValueWithoutNotify(ShowcaseWalker::speedScale);
    slider.onValueChanged.AddListener([](float value) { ShowcaseWalker::speedScale = value; });
}

// Letters, digits and Hangul syllables; everything else is refused.
char32_t NicknameCharacter(const std::string& /*text*/, int /*index*/, char32_t added) {
    const bool latin = (added >= U'a' && added <= U'z') || (added >= U'A' && added <= U'Z');
    const bool digit = added >= U'0' && added <= U'9';
    // This range holds the composed syllables only, so a single consonant such as U+3131 is
    // refused. Returning 0 is what refuses a character.
    const bool hangul = added >= 0xAC00 && added <= 0xD7A3;
    return latin || digit || hangul ? added : 0;
}

void AddTextField(Transform& panel, float top) {
    Label(Element(panel, "NameLabel", top, {kInnerWidth, 26.0f}),
          "닉네임 (글자와 숫자만) · Nickname (letters, digits)", 16.0f, kDimInk);
    RectTransform& rect = Element(panel, "NameField", top + 30.0f, {kInnerWidth, 48.0f});
    Box(rect, {0.97f, 0.97f, 0.99f, 1.0f}, 10.0f);
    auto& field = rect.gameObject().AddComponent<InputField>();
    Text& shown =
        Label(Filling(rect.transform(), "Text", 12.0f), "", 22.0f, {0.1f, 0.1f, 0.14f, 1.0f});
    // The name stays on one line and is cut at the field's edge; wrapped text would not fit the
    // height of 48 less the insets.
    shown.SetWrap(false);
    shown.SetOverflow(TextOverflow::Clip);
    Text& hint = Label(Filling(rect.transform(), "Placeholder", 12.0f),
                       "이름을 입력하세요 · Type a name", 20.0f, {0.55f, 0.57f, 0.62f, 1.0f});
    hint.SetWrap(false);
    field.textComponent = ObjectRef<Text>(&shown);
    field.placeholder = ObjectRef<Text>(&hint);
    field.characterLimit = 12;
    field.onValidateInput = NicknameCharacter;
}

void AddScrollList(Transform& panel, float top, float height) {
    RectTransform& viewport = Element(panel, "RankList", top, {kInnerWidth, height});
    Box(viewport, {0.08f, 0.1f, 0.15f, 0.85f}, 10.0f);
    // The rows are 880 units high in total and the viewport gets 234, so without clipping they
    // would run out over the bottom of the panel.
    viewport.clipsChildren = true;
    constexpr int kRows = 20;
    constexpr float kRowHeight = 44.0f;
    GameObject& contentObject = GameObject::Create("Content", &viewport.transform());
    auto& content = contentObject.AddComponent<RectTransform>();
    // Pinned to the viewport's top edge and stretched across it, so the list opens at the first
    // row. The height does not follow from the rows: it is set here as 20 * 44 = 880, and must
    // change with them for the last row to stay within reach.
    content.anchorMin = {0.0f, 1.0f};
    content.anchorMax = {1.0f, 1.0f};
    content.pivot = {0.5f, 1.0f};
    content.sizeDelta = {0.0f, kRows * kRowHeight};
    const char* names[] = {"보석사냥꾼", "Nova",     "달빛여우", "x_Blaze_x",  "하늘정원",
                           "Ringo77",    "번개토끼", "Mira",     "검은고양이", "ZeroCool"};
    for (int i = 0; i < kRows; ++i) {
        // Rows start 44 units apart but are only 40 high, which leaves a gap of 4 between them.
        RectTransform& row =
            Element(content.transform(), "Row" + std::to_string(i),
                    static_cast<float>(i) * kRowHeight, {kInnerWidth - 12.0f, kRowHeight - 4.0f});
        Box(row,
            i % 2 == 0 ? glm::vec4(0.18f, 0.21f, 0.29f, 1.0f)
                       : glm::vec4(0.14f, 0.17f, 0.24f, 1.0f),
            6.0f);
        // The ten names are used twice. The first row shows rank 1 with 98000 points, the last
        // rank 20 with 98000 - 19 * 3170 = 37770.
        const std::string line = std::to_string(i + 1) + ".  " + names[i % 10] + "    " +
                                 std::to_string(98000 - i * 3170) + "점";
        Label(Filling(row.transform(), "Label", 10.0f), line, 18.0f, i < 3 ? kAccent : kInk);
    }
    auto& scroll = viewport.gameObject().AddComponent<ScrollRect>();
    scroll.content = ObjectRef<RectTransform>(&content);
    scroll.viewport = ObjectRef<RectTransform>(&viewport);
}

}  // namespace

void BuildShowcasePanel() {
    GameObject& canvasObject = GameObject::Create("ShowcaseCanvas");
    auto& canvas = canvasObject.AddComponent<Canvas>();
    canvas.sortingOrder = 10;

    GameObject& panelObject = GameObject::Create("Panel", &canvasObject.transform());
    auto& panel = panelObject.AddComponent<RectTransform>();
    // With anchors and pivot all in the top right corner, the offset of -20 in x and y moves the
    // panel inwards from both edges, whatever the canvas size.
    panel.anchorMin = panel.anchorMax = panel.pivot = {1.0f, 1.0f};
    panel.anchoredPosition = {-20.0f, -20.0f};
    panel.sizeDelta = kPanelSize;
    Box(panel, {0.06f, 0.08f, 0.13f, 0.82f}, 18.0f);
    Transform& inside = panel.transform();

    Text& title = Label(Element(inside, "Title", 18.0f, {kInnerWidth, 36.0f}),
                        "쇼케이스 · Showcase", 30.0f, kInk);
    title.SetBold(true);
    Label(Element(inside, "Korean", 62.0f, {kInnerWidth, 54.0f}),
          "보석을 모아 레벨을 올리고, 마지막까지 살아남으세요!", 20.0f, kInk,
          TextAnchor::UpperLeft);
    Label(Element(inside, "English", 118.0f, {kInnerWidth, 54.0f}),
          "Collect gems, level up and be the last one standing!", 20.0f, kInk,
          TextAnchor::UpperLeft);
    // The offsets are fixed, so a group that grows must push down those after it. The button with
    // its counter ends at 178 + 62 + 26 = 266, the slider at 276 + 34 + 14 = 324 and the name
    // field at 336 + 30 + 48 = 414.
    AddButton(inside, 178.0f);
    AddSlider(inside, 276.0f);
    AddTextField(inside, 336.0f);
    // The list takes the rest: 680 - 446 = 234 units from 426 down to 660, leaving a margin of 20.
    AddScrollList(inside, 426.0f, kPanelSize.y - 446.0f);
}

}  // namespace gemfall
