/*
 * Builds the pop-ups as object trees on one canvas and connects them to the manager that shows
 * them. A typical local builder makes a frame, adds the pop-up's component to it, creates the
 * pieces, hands the component those it must change later, ties the buttons to its handlers and
 * ends by storing the pop-up in the manager's field. Texts and pictures set here are often only
 * starting values, and pieces that are alternatives to each other may share one place.
 * PopupBuilder::Build runs the local builders and those of other modules in turn, then puts two
 * loading overlays on a second canvas with a higher order.
 */
#include "content/PopupBuilder.h"

#include <string>

#include "commerce/AdSettings.h"
#include "content/CharacterSelectBuilder.h"
#include "content/ChestPopupBuilder.h"
#include "content/HudPictures.h"
#include "content/LobbyBuilder.h"
#include "content/LobbyPictures.h"
#include "content/PopupFrames.h"
#include "content/RankingPopupBuilder.h"
#include "content/SettingsPopupBuilder.h"
#include "content/ShopPopupBuilder.h"
#include "content/UIElements.h"
#include "data/WordID.h"
#include "platform/ads/AdNetwork.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "ui/UIConfig.h"
#include "ui/lobby/UIMainChestBox.h"
#include "ui/popups/UIPopupGameResult.h"
#include "ui/popups/UIPopupManager.h"
#include "ui/popups/UIPopupStageNextStep.h"
#include "ui/popups/UIPopup_GemRestore.h"
#include "ui/popups/UIPopup_GetCharacter.h"
#include "ui/popups/UIPopup_LevelUp.h"
#include "ui/popups/UIPopup_LevelUpCharacter.h"
#include "ui/popups/UIPopup_Notice.h"
#include "ui/popups/UIPopup_Rate.h"
#include "ui/popups/UIPopup_Respawn.h"
#include "ui/popups/UIPopup_RewardAds.h"
#include "ui/popups/UIPopup_StageSelect.h"
#include "ui/popups/UISaveFailureNotice.h"
#include "ui/popups/UIScrollItem_ResultCharacter.h"
#include "ui/popups/UIScrollItem_Stage.h"
#include "ui/widgets/AnimationCurve.h"
#include "ui/widgets/TweenCurveUIPosition.h"
#include "ui/widgets/UIModelView.h"

namespace gemfall {

using namespace UIElements;
using namespace PopupFrames;

namespace {

using Kind = LobbyPictures::Kind;

// The text starts empty and is filled through `notice`. The buttons come as two full-size groups,
// OKOnly with one centred button and OKCancel with a pair, and the component switches between them
// by their parent objects. Both OK buttons lead to OnOK, so what a confirmation does must not
// depend on which group was showing.
void BuildNotice(Transform& root, UIPopupManager& manager) {
    const UIPalette& colors = Palette();
    Frame frame = MakeFrame(root, "Pop_Notice", {700.0f, 380.0f}, 0);
    auto& notice = frame.popup.AddComponent<UIPopup_Notice>();
    Text& text = Label(Element(frame.face.transform(), "Notice", {0.5f, 1.0f}, {0.0f, -36.0f},
                               {620.0f, 220.0f}),
                       "", 28.0f, colors.ink);
    text.SetWrap(true);
    text.SetBold(false);
    notice.notice = &text;

    RectTransform& one = Filling(frame.face.transform(), "OKOnly");
    Button& okOnly =
        ActionButton(one.transform(), "ButtonOK", {0.5f, 0.0f}, {0.0f, 34.0f}, WordID::Ok, true);
    // The handler is given the component as its argument and captures nothing; the other buttons
    // here follow the same pattern.
    OnClick(okOnly, notice, [](UIPopup_Notice& shown) { shown.OnOK(); });
    notice.okOnlyButton = &okOnly.gameObject();
    notice.OKOnly = &one.gameObject();

    RectTransform& two = Filling(frame.face.transform(), "OKCancel");
    OnClick(ActionButton(two.transform(), "ButtonCancel", {0.5f, 0.0f}, {-140.0f, 34.0f},
                         WordID::Cancel, false),
            notice, [](UIPopup_Notice& shown) { shown.OnCancel(); });
    Button& okCancel =
        ActionButton(two.transform(), "ButtonOK", {0.5f, 0.0f}, {140.0f, 34.0f}, WordID::Ok, true);
    OnClick(okCancel, notice, [](UIPopup_Notice& shown) { shown.OnOK(); });
    notice.okCancelButton = &okCancel.gameObject();
    notice.OKCancel = &two.gameObject();
    // Only one group may show at a time, or the centred OK would stand between the pair at -140
    // and 140. OKOnly is the one left on at the start.
    two.gameObject().SetActive(false);
    manager.Pop_Notice = &frame.popup;
}

// One stage's card: its picture, name and progress, and the marks that lie
// over it when it cannot be played.
GameObject& BuildStageSlot(Transform& parent) {
    const UIPalette& colors = Palette();
    RectTransform& card = Element(parent, "StageSlot", {0.5f, 0.5f}, {}, {200.0f, 232.0f});
    // The face is kept by name because the card's button, added at the end, uses it as its target
    // graphic.
    Image& face = Box(card, {0.93f, 0.94f, 0.97f, 1.0f}, 20.0f, true);
    auto& slot = card.gameObject().AddComponent<UIScrollItem_Stage>();
    RectTransform& picture =
        Element(card.transform(), "StageImg", {0.5f, 1.0f}, {0.0f, -10.0f}, {180.0f, 130.0f});
    slot.stageImg = &Picture(picture, LobbyPictures::ForStage(""));
    slot.stageImg->cornerRadius = 14.0f;
    // The function itself is stored, not a picture, so a slot can look up the picture of the stage
    // it is given.
    slot.pictureSource = LobbyPictures::ForStage;
    slot.stageName = &Label(Element(card.transform(), "StageName", {0.5f, 0.0f}, {0.0f, 58.0f},
                                    {190.0f, 34.0f}),
                            "", 23.0f, colors.darkInk);
    Text& progress = Label(Element(card.transform(), "StepInfo", {0.5f, 0.0f}, {0.0f, 16.0f},
                                   {190.0f, 36.0f}),
                           "", 26.0f, {0.85f, 0.45f, 0.1f, 1.0f});
    // The progress, the unlock hint and the coming-soon mark sit 16, 8 and 14 above the card's
    // bottom edge, in the one strip below the name. They would overlap if shown together, so the
    // slot gets a handle on each and has to choose between them.
    slot.stepInfo = &progress;

    // The lock lies over the picture; the name stays readable below it.
    RectTransform& lock =
        Element(card.transform(), "Lock", {0.5f, 1.0f}, {0.0f, -10.0f}, {180.0f, 130.0f});
    Box(lock, {0.08f, 0.09f, 0.14f, 0.7f}, 14.0f);
    Picture(Element(lock.transform(), "Icon", {0.5f, 0.5f}, {}, {64.0f, 64.0f}),
            LobbyPictures::Get(Kind::Lock), colors.ink);
    slot.Lock = &lock.gameObject();
    Text& hint = Word(Element(card.transform(), "UnlockConditionDesc", {0.5f, 0.0f},
                              {0.0f, 8.0f}, {186.0f, 48.0f}),
                      WordID::StageLockedHint, 18.0f, {0.4f, 0.42f, 0.5f, 1.0f});
    hint.SetWrap(true);
    hint.SetBold(false);
    slot.unlockConditionDesc = &hint;
    RectTransform& soon = Element(card.transform(), "ComingSoon", {0.5f, 0.0f}, {0.0f, 14.0f},
                                  {160.0f, 38.0f});
    Box(soon, colors.accent, 19.0f);
    Word(Filling(soon.transform(), "Text", 4.0f), WordID::ComingSoon, 22.0f, colors.darkInk);
    slot.comingSoon = &soon.gameObject();

    // Each copy of the slot answers its own button when it wakes.
    card.gameObject().AddComponent<Button>().targetGraphic = ObjectRef<Graphic>(&face);
    // This card is the pattern the copies are made from, so it stays hidden itself.
    card.gameObject().SetActive(false);
    return card.gameObject();
}

// Creates the window and the empty area for the cards, but no stage: the component receives the
// pattern card, the parent and the grid measures, and the cards are made from those.
void BuildStageSelect(Transform& root, UIPopupManager& manager) {
    // Below the global bar, whose gold counter stays on screen over it.
    Frame frame = MakeFrame(root, "Pop_StageSelect", {1180.0f, 590.0f}, WordID::StageSelect,
                            {0.0f, -50.0f});
    auto& popup = frame.popup.AddComponent<UIPopup_StageSelect>();
    RectTransform& contents =
        Element(frame.face.transform(), "Contents", {0.5f, 0.5f}, {0.0f, -44.0f}, {1140.0f, 490.0f});
    popup.contentsParent = &contents.gameObject();
    // The pattern hangs on the face and not in Contents, which therefore starts with no children
    // of its own.
    popup.item = &BuildStageSlot(frame.face.transform());
    popup.gridColumns = 5;
    // Measured from card to card, not as the gap between them. Cards of 200 by 232 leave gaps of
    // 20 and 8; five columns take 5 * 220 = 1100 of the 1140 width, and two rows take 480 of the
    // 490 height. A larger card or another column needs these numbers changed together.
    popup.gridSpacing = {220.0f, 240.0f};
    Button& close = CloseButton(frame.face.transform());
    OnClick(close, popup, [](UIPopup_StageSelect& shown) { shown.OnClosePopup(); });
    popup.buttonClose = &close.gameObject();
    manager.Pop_StageSelect = &frame.popup;
}

// Lays out a row of round step markers, each carrying all its states at once: a base, a Ready
// disc, a Clear disc with a tick, and an arrow above. The component decides what is visible by
// switching these objects, so nothing is rebuilt between steps.
void BuildNextStep(Transform& root, UIPopupManager& manager) {
    const UIPalette& colors = Palette();
    Frame frame = MakeFrame(root, "Pop_StageNextStep", {860.0f, 420.0f}, WordID::StepClear);
    auto& popup = frame.popup.AddComponent<UIPopupStageNextStep>();
    RectTransform& road =
        Element(frame.face.transform(), "Steps", {0.5f, 0.5f}, {0.0f, 10.0f}, {800.0f, 160.0f});
    constexpr float kGap = 130.0f;
    for (int i = 0; i < PopupBuilder::kStepMarkerCount; ++i) {
        // Centres the row whatever the count: with five markers the first lies at (0 - 2) * 130 =
        // -260 and the last at 260. Markers are 96 wide, so six span 5 * 130 + 96 = 746 and fit
        // the 800 wide road, while seven would need 876.
        const float x = (static_cast<float>(i) - (PopupBuilder::kStepMarkerCount - 1) * 0.5f) * kGap;
        RectTransform& step = Element(road.transform(), "Step" + std::to_string(i + 1),
                                      {0.5f, 0.5f}, {x, -10.0f}, {96.0f, 96.0f});
        Box(step, colors.panel, 48.0f);
        Label(Element(step.transform(), "Number", {0.5f, 0.0f}, {0.0f, -34.0f}, {96.0f, 30.0f}),
              std::to_string(i + 1), 22.0f, colors.ink);
        // An inset of 8 on each side leaves 96 - 16 = 80, and the corner radius of 40 is half of
        // that, which keeps the disc round. Change size, inset and radius together.
        RectTransform& ready = Filling(step.transform(), "Ready", 8.0f);
        Box(ready, colors.locked, 40.0f);
        RectTransform& clear = Filling(step.transform(), "Clear", 8.0f);
        Box(clear, colors.green, 40.0f);
        Picture(Filling(clear.transform(), "Check", 14.0f), LobbyPictures::Get(Kind::Check),
                colors.ink);
        RectTransform& arrow =
            Element(step.transform(), "Arrow", {0.5f, 1.0f}, {0.0f, 50.0f}, {56.0f, 56.0f});
        Picture(arrow, LobbyPictures::Get(Kind::ArrowDown), colors.accent);
        // The four lists run in parallel: index i in each belongs to step i + 1. Add to all of
        // them in the same pass, or the marks of one step would be switched with the frame of
        // another.
        popup.stepFrames.emplace_back(&step.gameObject());
        popup.stageReady.emplace_back(&ready.gameObject());
        popup.stageClear.emplace_back(&clear.gameObject());
        popup.arrowIcon.emplace_back(&arrow.gameObject());
    }
    Button& next =
        ActionButton(frame.face.transform(), "ButtonNext", {0.5f, 0.0f}, {0.0f, 36.0f},
                     WordID::NextStep, true);
    OnClick(next, popup, [](UIPopupStageNextStep& shown) { shown.OnNext(); });
    popup.buttonNext = &next.gameObject();
    // Hidden from the start; the component holds the object and has to turn it on before the
    // player can go on.
    next.gameObject().SetActive(false);
    manager.Pop_StageNextStep = &frame.popup;
}

// A wrapped paragraph of one word.
Text& Paragraph(Transform& parent, const char* name, glm::vec2 position, glm::vec2 size, int word,
                float fontSize, glm::vec4 color) {
    // Anchored to the top centre, so a caller gives a negative y to move the paragraph down.
    Text& text = Word(Element(parent, name, {0.5f, 1.0f}, position, size), word, fontSize, color);
    text.SetWrap(true);
    text.SetBold(false);
    return text;
}

// The line an offer shows after an advertisement that gave nothing.
GameObject& FailureNotice(Transform& face, float y) {
    const UIPalette& colors = Palette();
    Text& text = Paragraph(face, "FailureNotice", {0.0f, y}, {600.0f, 64.0f},
                           WordID::NoAdvertisement, 20.0f, colors.red);
    // Hidden until an attempt fails. The object is returned and not the text, since the wording is
    // fixed and callers only need to switch it on and off.
    text.gameObject().SetActive(false);
    return text.gameObject();
}

// A gem icon with a count beside it.
Text& GemCount(Transform& parent, glm::vec2 position) {
    const UIPalette& colors = Palette();
    RectTransform& row = Element(parent, "GemAmount", {0.5f, 1.0f}, position, {220.0f, 64.0f});
    Picture(Element(row.transform(), "Icon", {0.0f, 0.5f}, {30.0f, 0.0f}, {56.0f, 56.0f}),
            *HudPictures::Get(HudPictures::Kind::Gem));
    // The zero is a starting value; the returned label is what the component writes the real count
    // to.
    return Label(Element(row.transform(), "Amount", {0.0f, 0.5f}, {100.0f, 0.0f}, {120.0f, 56.0f}),
                 "0", 40.0f, colors.ink, TextAnchor::MiddleLeft);
}

// Offers a revival in one of two forms: TypeADS with its text and draining gauge, or TypeGem with
// a gem count. Each form is a full-size layer that can be switched as a whole, while the failure
// notice and both buttons hang directly on the face and so serve either form. TypeADS is visible
// at first, and the confirm button's caption matches it.
void BuildRespawn(Transform& root, UIPopupManager& manager) {
    const UIPalette& colors = Palette();
    Frame frame = MakeFrame(root, "Popup_Respawn", {680.0f, 420.0f}, WordID::Revive);
    auto& popup = frame.popup.AddComponent<UIPopup_Respawn>();
    Transform& face = frame.face.transform();

    RectTransform& ads = Filling(face, "TypeADS");
    Paragraph(ads.transform(), "Desc", {0.0f, -104.0f}, {600.0f, 80.0f}, WordID::ReviveOffer, 28.0f,
              colors.ink);
    // The gauge drains from full to empty in the offer's three seconds.
    RectTransform& track =
        Element(ads.transform(), "WaitGauge", {0.5f, 1.0f}, {0.0f, -200.0f}, {520.0f, 30.0f});
    Box(track, {0.0f, 0.0f, 0.0f, 0.45f}, 15.0f);
    auto& gauge = track.gameObject().AddComponent<Slider>();
    // The gauge only shows the time left, so the player must not be able to drag it.
    gauge.interactable = false;
    // The fill gets a parent of its own, 4 smaller on each side than the track, so the bar keeps a
    // dark rim around it however long it is.
    RectTransform& area = Filling(track.transform(), "FillArea", 4.0f);
    RectTransform& fill = Filling(area.transform(), "Fill");
    Picture(fill, LobbyPictures::Get(Kind::Bar), colors.accent);
    gauge.fillRect = &fill;
    // Starts full. This is set-up and not a change of value, so listeners are not told.
    gauge.SetValueWithoutNotify(1.0f);
    popup.waitGauge = &gauge;
    popup.typeADS = &ads.gameObject();

    RectTransform& gem = Filling(face, "TypeGem");
    popup.gemAmount = &GemCount(gem.transform(), {0.0f, -120.0f});
    // Hidden as the alternative to TypeADS; both layers fill the face, so leaving both on would
    // draw the count over the offer's text.
    gem.gameObject().SetActive(false);
    popup.typeGem = &gem.gameObject();

    popup.failureNotice = &FailureNotice(face, -236.0f);
    OnClick(
        ActionButton(face, "ButtonCancel", {0.5f, 0.0f}, {-140.0f, 34.0f}, WordID::Cancel, false),
        popup, [](UIPopup_Respawn& shown) { shown.OnCancel(); });
    Button& ok =
        ActionButton(face, "ButtonOK", {0.5f, 0.0f}, {140.0f, 34.0f}, WordID::WatchAd, true);
    OnClick(ok, popup, [](UIPopup_Respawn& shown) { shown.OnOK(); });
    popup.okButton = &ok.gameObject();
    manager.Popup_Respawn = &frame.popup;
}

// The description starts with the healer offer, but the component keeps the text and can word a
// different reward. The confirm button is stored too, so that it can be changed while the window
// is open; Cancel needs no handle.
void BuildRewardAds(Transform& root, UIPopupManager& manager) {
    const UIPalette& colors = Palette();
    Frame frame = MakeFrame(root, "Popup_RewardAds", {680.0f, 400.0f}, WordID::Reward);
    auto& popup = frame.popup.AddComponent<UIPopup_RewardAds>();
    Transform& face = frame.face.transform();
    popup.rewardDesc = &Paragraph(face, "RewardDesc", {0.0f, -110.0f}, {600.0f, 110.0f},
                                  WordID::HealerOffer, 28.0f, colors.ink);
    popup.failureNotice = &FailureNotice(face, -226.0f);
    OnClick(
        ActionButton(face, "ButtonCancel", {0.5f, 0.0f}, {-140.0f, 34.0f}, WordID::Cancel, false),
        popup, [](UIPopup_RewardAds& shown) { shown.OnCancel(); });
    Button& watch =
        ActionButton(face, "ButtonShowAds", {0.5f, 0.0f}, {140.0f, 34.0f}, WordID::WatchAd, true);
    OnClick(watch, popup, [](UIPopup_RewardAds& shown) { shown.OnShowAds(); });
    popup.watchButton = &watch.gameObject();
    manager.Popup_RewardAds = &frame.popup;
}

// Unlike the respawn window, the text and the gem count are shown together here, stacked from the
// top. The text starts at 100 and is 70 high, ending at 170; the count runs from 178 to 242 and
// the failure notice starts at 246. Making one of them higher means moving those below it.
void BuildGemRestore(Transform& root, UIPopupManager& manager) {
    const UIPalette& colors = Palette();
    Frame frame = MakeFrame(root, "Popup_GemRestore", {680.0f, 420.0f}, WordID::GemRestore);
    auto& popup = frame.popup.AddComponent<UIPopup_GemRestore>();
    Transform& face = frame.face.transform();
    Paragraph(face, "Desc", {0.0f, -100.0f}, {600.0f, 70.0f}, WordID::GemRestoreOffer, 26.0f,
              colors.ink);
    popup.gemAmount = &GemCount(face, {0.0f, -178.0f});
    popup.failureNotice = &FailureNotice(face, -246.0f);
    OnClick(
        ActionButton(face, "ButtonCancel", {0.5f, 0.0f}, {-140.0f, 34.0f}, WordID::Cancel, false),
        popup, [](UIPopup_GemRestore& shown) { shown.OnCancel(); });
    Button& ok =
        ActionButton(face, "ButtonOK", {0.5f, 0.0f}, {140.0f, 34.0f}, WordID::WatchAd, true);
    OnClick(ok, popup, [](UIPopup_GemRestore& shown) { shown.OnOK(); });
    popup.watchButton = &ok.gameObject();
    manager.Popup_GemRestore = &frame.popup;
}

// An icon the result flies to its target: a picture with a position tween,
// hidden where it waits.
GameObject& RewardIcon(Transform& parent, const char* name, glm::vec2 position,
                       const Sprite& picture, glm::vec4 color = glm::vec4(1.0f)) {
    RectTransform& icon = Element(parent, name, {0.0f, 0.5f}, position, {52.0f, 52.0f});
    Picture(icon, picture, color);
    auto& flight = icon.gameObject().AddComponent<TweenCurveUIPosition>();
    flight.curveSpeed = 1.4f;
    flight.arc = {0.0f, 140.0f};
    // Slow off, quick into the target.
    flight.animationCurve = AnimationCurve({{0.0f, 0.0f, 0.2f, 0.2f}, {1.0f, 1.0f, 2.4f, 2.4f}});
    // Returns the object and not the tween, so the caller can hand it on as a plain reference and
    // the tween is found on it.
    return icon.gameObject();
}

// A row of the result: an icon, a word and a number.
Text& ResultRow(Transform& parent, const char* name, float y, int word, ObjectRef<GameObject>* icon,
                const Sprite* picture, glm::vec4 tint) {
    const UIPalette& colors = Palette();
    RectTransform& row = Element(parent, name, {0.0f, 1.0f}, {0.0f, y}, {380.0f, 56.0f});
    // The icon is made only when there is both a picture and a place to hand it back to. The kills
    // row passes null for both, as nothing flies from it.
    if (picture != nullptr && icon != nullptr) {
        *icon = &RewardIcon(row.transform(), "Icon", {0.0f, 0.0f}, *picture, tint);
    }
    // The caption starts at 66 with or without an icon, which leaves 14 after a 52 wide icon and
    // keeps the words of all rows in line.
    Word(Element(row.transform(), "Caption", {0.0f, 0.5f}, {66.0f, 0.0f}, {160.0f, 48.0f}), word,
         26.0f, colors.ink, TextAnchor::MiddleLeft);
    return Label(Element(row.transform(), "Amount", {1.0f, 0.5f}, {0.0f, 0.0f}, {150.0f, 48.0f}),
                 "0", 32.0f, colors.gold, TextAnchor::MiddleRight);
}

// A fighter's model (or, without one, its picture) on a round stand.
Image& FighterStand(Transform& parent, glm::vec2 position, float size, GameObject** stand) {
    // Gives back two things: the picture as the result, and the root of the whole stand through
    // `stand`, which must not be null because it is written every time. The root is 40 taller than
    // the picture, which starts 22 up, so at size 220 the picture ends at 242 of 260.
    RectTransform& root =
        Element(parent, "CharacterPos", {0.5f, 0.5f}, position, {size, size + 40.0f});
    RectTransform& pedestal =
        Element(root.transform(), "Stand", {0.5f, 0.0f}, {0.0f, 0.0f}, {size, 46.0f});
    Box(pedestal, {1.0f, 0.78f, 0.3f, 0.35f}, 23.0f);
    // Begins with an empty sprite, to be filled by the pop-up once the fighter is known. The model
    // view sits on the same object, so model and picture share one place and size.
    Image& picture = Picture(
        Element(root.transform(), "Picture", {0.5f, 0.0f}, {0.0f, 22.0f}, {size, size}), Sprite{});
    picture.gameObject().AddComponent<UIModelView>();
    *stand = &root.gameObject();
    return picture;
}

// Rows enough for the most fighters a step holds.
constexpr int kRankRows = 8;

// The places of the last step: a row a fighter, the player's marked.
void BuildRanking(Transform& face, UIPopupGameResult& popup) {
    const UIPalette& colors = Palette();
    RectTransform& ranking =
        Element(face, "Ranking", {1.0f, 1.0f}, {-26.0f, -244.0f}, {340.0f, 196.0f});
    Box(ranking, {0.0f, 0.0f, 0.0f, 0.25f}, 14.0f);
    constexpr float kRow = 24.0f;
    // Rows start 2 below the top and are 24 high, so eight end at 2 + 8 * 24 = 194 in the 196 high
    // box. A ninth would end at 218, outside it: raise the height along with kRankRows.
    for (int i = 0; i < kRankRows; ++i) {
        RectTransform& line =
            Element(ranking.transform(), "Row" + std::to_string(i + 1), {0.5f, 1.0f},
                    {0.0f, -2.0f - kRow * static_cast<float>(i)}, {330.0f, kRow});
        auto& row = line.gameObject().AddComponent<UIScrollItem_ResultCharacter>();
        RectTransform& mark = Filling(line.transform(), "Select");
        // The accent colour at a low opacity, so that the row's texts stay readable on the mark.
        // Every row has one, and the row's component picks whether it shows.
        Box(mark, {colors.accent.r, colors.accent.g, colors.accent.b, 0.3f}, 8.0f);
        row.select = &mark.gameObject();
        row.rank =
            &Label(Element(line.transform(), "Rank", {0.0f, 0.5f}, {8.0f, 0.0f}, {40.0f, kRow}), "",
                   18.0f, colors.gold, TextAnchor::MiddleLeft);
        row.name =
            &Label(Element(line.transform(), "Name", {0.0f, 0.5f}, {52.0f, 0.0f}, {200.0f, kRow}),
                   "", 18.0f, colors.ink, TextAnchor::MiddleLeft, false);
        row.killCount =
            &Label(Element(line.transform(), "Kills", {1.0f, 0.5f}, {-10.0f, 0.0f}, {60.0f, kRow}),
                   "", 18.0f, colors.ink, TextAnchor::MiddleRight);
        // Added from top to bottom, so index 0 is the first line; the number of rows is fixed, and
        // a shorter ranking has to leave some unused.
        popup.rankRows.emplace_back(&row);
    }
    ranking.gameObject().SetActive(false);
    popup.Ranking = &ranking.gameObject();
}

// Sets out the end of a run: the fighter on the left, the place and the reward rows in the middle,
// and the chest above the ranking on the right. The component gets nearly every piece, because the
// amounts, the icons that fly and the visible buttons are all decided when the result is known.
void BuildGameResult(Transform& root, UIPopupManager& manager) {
    const UIPalette& colors = Palette();
    // Below the global bar, whose gold counter and badge the rewards fly to.
    Frame frame =
        MakeFrame(root, "Pop_GameResult", {1060.0f, 560.0f}, WordID::Reward, {0.0f, -60.0f});
    auto& popup = frame.popup.AddComponent<UIPopupGameResult>();
    Transform& face = frame.face.transform();
    popup.pictureSource = HudPictures::SpriteForPath;
    // Filled in by FighterStand on the next line, and only then stored in the component.
    GameObject* stand = nullptr;
    popup.characterPicture = &FighterStand(face, {-380.0f, -10.0f}, 220.0f, &stand);
    popup.characterPos = stand;

    RectTransform& place = Element(face, "Place", {0.5f, 1.0f}, {-60.0f, -96.0f}, {300.0f, 100.0f});
    // The place and its ending are two labels because they differ in size, 96 against 40. The
    // first is aligned right and the second left, so that they meet whether the number is short or
    // long. Their texts here are starting values.
    popup.mykillRank =
        &Label(Element(place.transform(), "Rank", {0.5f, 0.5f}, {-40.0f, 0.0f}, {160.0f, 110.0f}),
               "1", 96.0f, colors.gold, TextAnchor::MiddleRight);
    popup.mykillRankPostFix = &Label(
        Element(place.transform(), "PostFix", {0.5f, 0.5f}, {104.0f, -16.0f}, {120.0f, 60.0f}),
        "st", 40.0f, colors.gold, TextAnchor::MiddleLeft);

    // Rows begin 54 apart: 0, -54, -108 and -162. The last is 56 high and ends at 218, just inside
    // the 220 high area, so a fifth row needs a taller one.
    RectTransform& rows =
        Element(face, "Rewards", {0.5f, 1.0f}, {-60.0f, -204.0f}, {380.0f, 220.0f});
    popup.killCount =
        &ResultRow(rows.transform(), "Kills", 0.0f, WordID::Kills, nullptr, nullptr, colors.ink);
    // One variable serves three rows, each ResultRow call overwriting it. Copy it to the component
    // before the next call, or two rewards would share the last icon.
    ObjectRef<GameObject> icon;
    popup.goldAmount = &ResultRow(rows.transform(), "Gold", -54.0f, WordID::Gold, &icon,
                                  &LobbyPictures::Get(Kind::Coin), glm::vec4(1.0f));
    popup.iconGold = icon;
    popup.expAmount = &ResultRow(rows.transform(), "Exp", -108.0f, WordID::Exp, &icon,
                                 &LobbyPictures::GradeShield(0), glm::vec4(1.0f));
    popup.iconExp = icon;
    popup.keyAmount = &ResultRow(rows.transform(), "Keys", -162.0f, WordID::Key, &icon,
                                 &LobbyPictures::Get(Kind::Key), colors.gold);
    popup.iconKey = icon;

    RectTransform& chestArea =
        Element(face, "ChestArea", {1.0f, 1.0f}, {-16.0f, -84.0f}, {360.0f, 150.0f});
    // The chest comes from the lobby's own builder, so a change there shows up here as well.
    UIMainChestBox& chest = LobbyBuilder::BuildChestBox(chestArea.transform());
    popup.ChestBox = &chest;
    BuildRanking(face, popup);
    RectTransform& share = Element(face, "ShareUI", {1.0f, 0.0f}, {-30.0f, 130.0f}, {80.0f, 80.0f});
    share.gameObject().SetActive(false);
    popup.ShareUI = &share.gameObject();

    Button& twice = ActionButton(face, "ButtonGetDouble", {0.5f, 0.0f}, {-140.0f, 34.0f},
                                 WordID::DoubleReward, false);
    OnClick(twice, popup, [](UIPopupGameResult& shown) { shown.OnGetDouble(); });
    popup.buttonGetDouble = &twice.gameObject();
    Button& exit =
        ActionButton(face, "ButtonExit", {0.5f, 0.0f}, {140.0f, 34.0f}, WordID::ToLobby, true);
    OnClick(exit, popup, [](UIPopupGameResult& shown) { shown.ExitPlay(); });
    popup.buttonExit = &exit.gameObject();
    // Open takes the same place as Exit, 140 right of the centre, and both are active when built.
    // The component holds both objects so that it can show one and hide the other.
    Button& open =
        ActionButton(face, "ButtonOpenBox", {0.5f, 0.0f}, {140.0f, 34.0f}, WordID::Open, true);
    OnClick(open, popup, [](UIPopupGameResult& shown) { shown.OnOpenBox(); });
    popup.buttonOpenBox = &open.gameObject();
    manager.Pop_GameResult = &frame.popup;
}

// The badge consists of a shield, a row of stars 26 below its lower edge and the grade as text.
// All three carry starting values, grade 0, one star and "1", and are stored so that the component
// can replace them when a level is reached.
void BuildLevelUp(Transform& root, UIPopupManager& manager) {
    const UIPalette& colors = Palette();
    Frame frame = MakeFrame(root, "Pop_LevelUp", {560.0f, 440.0f}, WordID::LevelUp);
    auto& popup = frame.popup.AddComponent<UIPopup_LevelUp>();
    Transform& face = frame.face.transform();
    RectTransform& badge = Element(face, "Badge", {0.5f, 0.5f}, {0.0f, 30.0f}, {150.0f, 150.0f});
    popup.LevelGrade = &Picture(badge, LobbyPictures::GradeShield(0));
    popup.LevelGradeSub =
        &Picture(Element(badge.transform(), "Stars", {0.5f, 0.0f}, {0.0f, -26.0f}, {120.0f, 24.0f}),
                 LobbyPictures::GradeStars(1));
    popup.gradeText = &Label(Filling(badge.transform(), "Grade", 20.0f), "1", 52.0f, colors.ink);
    Button& ok = ActionButton(face, "ButtonOK", {0.5f, 0.0f}, {0.0f, 34.0f}, WordID::Ok, true);
    OnClick(ok, popup, [](UIPopup_LevelUp& shown) { shown.OnClose(); });
    popup.buttonOK = &ok.gameObject();
    // Shares its place with the OK button and closes the window in the same way; only the caption
    // differs, announcing a new fighter. It starts hidden, and whoever shows it must hide OK.
    Button& reward =
        ActionButton(face, "ButtonReward", {0.5f, 0.0f}, {0.0f, 34.0f}, WordID::NewFighter, true);
    OnClick(reward, popup, [](UIPopup_LevelUp& shown) { shown.OnClose(); });
    popup.buttonReward = &reward.gameObject();
    reward.gameObject().SetActive(false);
    manager.Pop_LevelUp = &frame.popup;
}

// Uses the same stand as the result window, in a smaller size and centred. The name is empty until
// a fighter is given, and the picture is then looked up through `pictureSource`.
void BuildGetCharacter(Transform& root, UIPopupManager& manager) {
    const UIPalette& colors = Palette();
    Frame frame = MakeFrame(root, "Popup_GetCharacter", {560.0f, 500.0f}, WordID::NewFighter);
    auto& popup = frame.popup.AddComponent<UIPopup_GetCharacter>();
    Transform& face = frame.face.transform();
    popup.pictureSource = HudPictures::SpriteForPath;
    GameObject* stand = nullptr;
    popup.characterPicture = &FighterStand(face, {0.0f, 36.0f}, 200.0f, &stand);
    popup.characterPos = stand;
    popup.characterName =
        &Label(Element(face, "Name", {0.5f, 0.0f}, {0.0f, 120.0f}, {480.0f, 50.0f}), "", 36.0f,
               colors.gold);
    Button& ok = ActionButton(face, "ButtonOK", {0.5f, 0.0f}, {0.0f, 34.0f}, WordID::Ok, true);
    OnClick(ok, popup, [](UIPopup_GetCharacter& shown) { shown.OnClose(); });
    popup.closeButton = &ok.gameObject();
    manager.Popup_GetCharacter = &frame.popup;
}

// Asks for a rating, with Later closing the window and the other button leading on to the review.
// Only the review button is handed to the component.
void BuildRate(Transform& root, UIPopupManager& manager) {
    const UIPalette& colors = Palette();
    Frame frame = MakeFrame(root, "Popup_Rate", {640.0f, 380.0f}, WordID::RateGame);
    auto& popup = frame.popup.AddComponent<UIPopup_Rate>();
    Transform& face = frame.face.transform();
    Text& question =
        Word(Element(face, "Question", {0.5f, 1.0f}, {0.0f, -110.0f}, {580.0f, 110.0f}),
             WordID::RateQuestion, 28.0f, colors.ink);
    question.SetWrap(true);
    question.SetBold(false);
    OnClick(ActionButton(face, "ButtonLater", {0.5f, 0.0f}, {-140.0f, 34.0f}, WordID::Later, false),
            popup, [](UIPopup_Rate& shown) { shown.OnClosePopup(); });
    Button& review =
        ActionButton(face, "ButtonReview", {0.5f, 0.0f}, {140.0f, 34.0f}, WordID::RateGame, true);
    OnClick(review, popup, [](UIPopup_Rate& shown) { shown.OnReview(); });
    popup.reviewButton = &review.gameObject();
    // The game's store page, where its own advertisement leads too.
    if (const std::optional<AdSettings>& settings = AdSettings::Current()) {
        popup.storePageUrl = settings->creativeUrl;
    }
    manager.Popup_Rate = &frame.popup;
}

// Shows a fixed explanation, so the component is given no pieces to change; its one button only
// closes the window.
void BuildLevelUpCharacter(Transform& root, UIPopupManager& manager) {
    const UIPalette& colors = Palette();
    Frame frame =
        MakeFrame(root, "Popup_CharacterLvUpInfo", {660.0f, 400.0f}, WordID::FighterLevels);
    auto& popup = frame.popup.AddComponent<UIPopup_LevelUpCharacter>();
    Transform& face = frame.face.transform();
    Text& text = Word(Element(face, "Explanation", {0.5f, 1.0f}, {0.0f, -106.0f}, {620.0f, 170.0f}),
                      WordID::FighterLevelsHelp, 26.0f, colors.ink);
    text.SetWrap(true);
    text.SetBold(false);
    OnClick(ActionButton(face, "ButtonOK", {0.5f, 0.0f}, {0.0f, 34.0f}, WordID::Ok, true), popup,
            [](UIPopup_LevelUpCharacter& shown) { shown.OnClose(); });
    manager.Popup_CharacterLvUpInfo = &frame.popup;
}

// A tinted layer over the whole canvas with a caption in the middle, hidden until needed. It has
// no component of its own: the manager switches the returned object. The pill's radius of 42 is
// half its height of 84, which makes its ends round.
GameObject& BuildLoading(Transform& root, const char* name) {
    const UIPalette& colors = Palette();
    RectTransform& overlay = Filling(root, name);
    Box(overlay, {0.02f, 0.03f, 0.07f, 0.55f}, 0.0f, true);
    RectTransform& pill =
        Element(overlay.transform(), "Pill", {0.5f, 0.5f}, {}, {360.0f, 84.0f});
    Box(pill, colors.popupFace, 42.0f);
    Word(Filling(pill.transform(), "Text", 10.0f), WordID::Loading, 30.0f, colors.ink);
    overlay.gameObject().SetActive(false);
    return overlay.gameObject();
}

// Makes a canvas of its own under `parent`, stretched to fill it. Canvases are stacked by `order`,
// the higher one on top, whatever the sequence in which they are made.
RectTransform& CanvasRoot(Transform& parent, const char* name, int order) {
    GameObject& object = GameObject::Create(name, &parent);
    object.AddComponent<Canvas>().sortingOrder = order;
    auto& rect = object.AddComponent<RectTransform>();
    rect.SetStretch();
    return rect;
}

}  // namespace

// Creates the manager first, since every builder below writes its pop-up into it. Once this
// returns, the manager's fields set here are filled, and the object tree under `root` holds the
// components, so the returned reference is good only as long as that tree.
UIPopupManager& PopupBuilder::Build(Transform& root) {
    RectTransform& canvas = CanvasRoot(root, "UIPopupManager", 20);
    auto& manager = canvas.gameObject().AddComponent<UIPopupManager>();
    canvas.gameObject().AddComponent<UISaveFailureNotice>();
    // Made before the pop-ups, so that it comes ahead of them among the canvas's children; keep it
    // there, as it is the dimmed layer behind them. It starts hidden because no pop-up is open
    // yet.
    RectTransform& background = Filling(canvas.transform(), "PopupBG");
    Box(background, Palette().dim, 0.0f, true);
    background.gameObject().SetActive(false);
    manager.PopupBG = &background.gameObject();
    BuildNotice(canvas.transform(), manager);
    BuildStageSelect(canvas.transform(), manager);
    // Pop-ups with a builder in another module get the same canvas and manager, and so end up in
    // the same tree as the local ones.
    CharacterSelectBuilder::Build(canvas.transform(), manager);
    BuildNextStep(canvas.transform(), manager);
    BuildRespawn(canvas.transform(), manager);
    BuildRewardAds(canvas.transform(), manager);
    BuildGemRestore(canvas.transform(), manager);
    BuildGameResult(canvas.transform(), manager);
    BuildLevelUp(canvas.transform(), manager);
    BuildGetCharacter(canvas.transform(), manager);
    BuildRate(canvas.transform(), manager);
    BuildLevelUpCharacter(canvas.transform(), manager);
    ChestPopupBuilder::Build(canvas.transform(), manager);
    RankingPopupBuilder::Build(canvas.transform(), manager);
    SettingsPopupBuilder::Build(canvas.transform(), manager);
    ShopPopupBuilder::Build(canvas.transform(), manager);
    // The loading overlay's own time-out never uncovers a running
    // advertisement.
    manager.isAdvertisementShowing = [] {
        // Looked up at every call and not captured, so a network created after the pop-ups is
        // still noticed. When there is none, no advertisement can be showing and the answer is
        // false.
        const AdNetwork* ads = AdNetwork::Existing();
        return ads != nullptr && ads->IsShowing();
    };

    // The overlays lie over the pop-ups and the global bar.
    RectTransform& overlays = CanvasRoot(root, "UILoading", 40);
    // Two separate objects of the same look, so the manager can show or hide either one without
    // touching the other.
    manager.Pop_Loading = &BuildLoading(overlays.transform(), "Pop_Loading");
    manager.Pop_Loading2 = &BuildLoading(overlays.transform(), "Pop_Loading2");
    return manager;
}

}  // namespace gemfall
