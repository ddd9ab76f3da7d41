/*
 * Builds the pop-up as a tree of UI objects and stores references to its parts in the components
 * that run it. Build makes the frame, adds UIPopup_ChestOpen to it, then has BuildChest add the
 * chest with its tweens and sparks, and after that lays out the texts, the cards and the two
 * buttons. BuildCard puts together one card with its two reward panels and its own click. Tweens,
 * sparks and cards are only prepared here: no tween is started, and sparks and cards are left
 * switched off.
 */
#include "content/ChestPopupBuilder.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>

#include "content/GoodsPictures.h"
#include "content/HudPictures.h"
#include "content/LobbyPictures.h"
#include "content/PopupFrames.h"
#include "content/SoundBuilder.h"
#include "content/UIElements.h"
#include "data/WordID.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "ui/UIConfig.h"
#include "ui/lobby/UISparkBurst.h"
#include "ui/popups/UIItem_ChestReward.h"
#include "ui/popups/UIPopupManager.h"
#include "ui/popups/UIPopup_ChestOpen.h"
#include "ui/widgets/AnimationCurve.h"
#include "ui/widgets/TweenCurveRotation.h"
#include "ui/widgets/TweenCurveScale.h"

namespace gemfall {

using namespace UIElements;
using namespace PopupFrames;

namespace {

using Kind = LobbyPictures::Kind;

constexpr glm::vec2 kCardSize{160.0f, 224.0f};
// Distance from one card's centre to the next: 160 of card and 16 of gap. Six cards span 5 * 176 +
// 160 = 1040, which fits the 1080 wide row in Build; a larger step or another card needs a wider
// row.
constexpr float kCardStep = 176.0f;
constexpr int kChestSparks = 14;

// A gauge of 0 to 100 with a label over it.
Slider& CardGauge(Transform& parent, glm::vec4 fillColor) {
    RectTransform& track =
        Element(parent, "CharacterLvup", {0.5f, 0.0f}, {0.0f, 14.0f}, {136.0f, 28.0f});
    Box(track, {0.0f, 0.0f, 0.0f, 0.5f}, 14.0f);
    auto& gauge = track.gameObject().AddComponent<Slider>();
    // The range is in percent: a value of 25 fills a quarter of the track, while a fraction such
    // as 0.25 would look empty.
    gauge.minValue = 0.0f;
    gauge.maxValue = 100.0f;
    // The gauge only displays progress, so the player cannot drag it.
    gauge.interactable = false;
    RectTransform& area = Filling(track.transform(), "FillArea", 3.0f);
    RectTransform& fill = Filling(area.transform(), "Fill");
    Picture(fill, LobbyPictures::Get(Kind::Bar), fillColor);
    gauge.fillRect = &fill;
    return gauge;
}

// Everything hangs below the one "Character" object that item.Character points at, so switching
// that object shows or hides portrait, amount and gauge together. The panel covers the whole card,
// as the gold panel does, so the two lie on top of each other.
void BuildCharacterPanel(Transform& card, UIItem_ChestReward& item) {
    const UIPalette& colors = Palette();
    RectTransform& panel = Filling(card, "Character");
    RectTransform& icon =
        Element(panel.transform(), "CharacterIcon", {0.5f, 1.0f}, {0.0f, -14.0f}, {112.0f, 112.0f});
    // The portrait starts with an empty sprite, since the fighter is not known while the card is
    // built; pictureSource gives the item the function that finds a picture by its path.
    item.CharacterIcon = &Picture(icon, Sprite{});
    item.pictureSource = HudPictures::ForPath;
    RectTransform& amount =
        Element(panel.transform(), "Amount", {0.5f, 0.0f}, {0.0f, 50.0f}, {136.0f, 40.0f});
    // ForGoods may give null. Then the small card picture is left out and the number keeps its
    // place, as its position does not depend on the picture: that one spans 14 to 50, the number
    // 56 to 136, the row's right edge.
    if (const Sprite* cardPicture = GoodsPictures::ForGoods("Goods_Card")) {
        Picture(Element(amount.transform(), "Card", {0.0f, 0.5f}, {14.0f, 0.0f}, {36.0f, 36.0f}),
                *cardPicture);
    }
    item.CharacterAmount = &Label(
        Element(amount.transform(), "CharacterAmount", {0.0f, 0.5f}, {56.0f, 0.0f}, {80.0f, 40.0f}),
        "0", 30.0f, colors.ink, TextAnchor::MiddleLeft);
    Slider& gauge = CardGauge(panel.transform(), colors.green);
    item.CharacterLvup = &gauge;
    // The label is a child of the gauge and is made after the fill area, so the text lies over the
    // bar.
    item.CharacterCardAmount =
        &Label(Filling(gauge.transform(), "CharacterCardAmount"), "", 18.0f, colors.ink);
    RectTransform& upgrade = Element(gauge.transform(), "CharacterUpgradeEnable", {1.0f, 0.5f},
                                     {10.0f, 0.0f}, {30.0f, 30.0f});
    Box(upgrade, colors.green, 15.0f);
    Label(Filling(upgrade.transform(), "Mark"), "+", 26.0f, colors.darkInk);
    item.CharacterUpgradeEnable = &upgrade.gameObject();
    item.Character = &panel.gameObject();
}

// Works like the character panel: item.Gold is the switch for all of it. GoldGoods is handed over
// as a plain object, not as an Image.
void BuildGoldPanel(Transform& card, UIItem_ChestReward& item) {
    const UIPalette& colors = Palette();
    RectTransform& panel = Filling(card, "Gold");
    RectTransform& picture =
        Element(panel.transform(), "GoldGoods", {0.5f, 1.0f}, {0.0f, -16.0f}, {124.0f, 124.0f});
    item.GoldGoods = &picture.gameObject();
    item.GoldAmount = &Label(
        Element(panel.transform(), "GoldAmount", {0.5f, 0.0f}, {0.0f, 30.0f}, {140.0f, 48.0f}), "0",
        34.0f, colors.gold);
    item.Gold = &panel.gameObject();
}

// One card: its face with the reward, the mark of a picked card, and over
// them its back while it can be picked. It turns over by a scale on x.
GameObject& BuildCard(Transform& parent, int index) {
    const UIPalette& colors = Palette();
    // The pop-up places the cards it deals.
    RectTransform& card =
        Element(parent, "Card" + std::to_string(index + 1), {0.5f, 0.5f}, {}, kCardSize);
    auto& item = card.gameObject().AddComponent<UIItem_ChestReward>();
    Image& face = Box(Filling(card.transform(), "Face"), {0.2f, 0.24f, 0.38f, 1.0f}, 18.0f, true);
    auto& button = card.gameObject().AddComponent<Button>();
    button.targetGraphic = ObjectRef<Graphic>(&face);
    OnClick(button, item, [](UIItem_ChestReward& shown) { shown.OnSelect(); });
    // Only x changes, from 0, where the card is seen edge-on, to full width. The tween sits on the
    // card's root, so face, panels, mark and back turn as one.
    auto& flip = card.gameObject().AddComponent<TweenCurveScale>();
    flip.From = {0.0f, 1.0f, 1.0f};
    flip.To = {1.0f, 1.0f, 1.0f};
    flip.curveSpeed = 4.0f;
    item.flip = &flip;

    BuildCharacterPanel(card.transform(), item);
    BuildGoldPanel(card.transform(), item);

    RectTransform& picked = Filling(card.transform(), "SelectComplete");
    RectTransform& check =
        Element(picked.transform(), "Check", {1.0f, 1.0f}, {8.0f, 8.0f}, {40.0f, 40.0f});
    Box(check, colors.green, 20.0f);
    Picture(Filling(check.transform(), "Mark", 7.0f), LobbyPictures::Get(Kind::Check),
            colors.darkInk);
    item.selectComplete = &picked.gameObject();

    // Made after the face, the panels and the picked mark, so that it covers them. Made earlier,
    // it would let the reward show through before the pick.
    RectTransform& back = Filling(card.transform(), "SelectEnable");
    Box(back, colors.purple, 18.0f);
    Box(Filling(back.transform(), "Inlay", 10.0f), {0.45f, 0.28f, 0.78f, 1.0f}, 12.0f);
    Label(Filling(back.transform(), "Mark"), "?", 84.0f, colors.ink);
    item.selectEnable = &back.gameObject();
    item.addCardClip = SoundBuilder::Shared().getGem;
    return card.gameObject();
}

// The chest's picture and its opening: a shake, a swell and back, and a
// burst of sparks.
void BuildChest(Transform& face, UIPopup_ChestOpen& popup) {
    const UIPalette& colors = Palette();
    RectTransform& goods =
        Element(face, "Goods", {0.5f, 1.0f}, {-330.0f, -92.0f}, {140.0f, 140.0f});
    // Swell and shake sit on the same object but drive scale and rotation, so they can run
    // together without overwriting each other.
    auto& swell = goods.gameObject().AddComponent<TweenCurveScale>();
    swell.From = {1.0f, 1.0f, 1.0f};
    swell.To = {1.3f, 1.3f, 1.0f};
    swell.curveSpeed = 1.4f;
    // The curve blends From into To: value 0 is the normal size, value 1 is 1.3 times. It peaks at
    // 0.6 and is back at 0 at the end, so the chest keeps its size afterwards.
    swell.animationCurve = AnimationCurve(
        {{0.0f, 0.0f, 0.0f, 0.0f}, {0.6f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}});
    auto& shake = goods.gameObject().AddComponent<TweenCurveRotation>();
    shake.From = {0.0f, 0.0f, -12.0f};
    shake.To = {0.0f, 0.0f, 12.0f};
    // The same speed as the swell keeps both curves in step: the last shake key, at 0.6, falls on
    // the swell's peak. That key has value 0.5, halfway between -12 and 12 degrees, so the chest
    // ends upright.
    shake.curveSpeed = 1.4f;
    // Rocking about the middle, quicker towards the lid bursting open.
    shake.animationCurve = AnimationCurve({{0.0f, 0.5f, 0.0f, 0.0f},
                                           {0.12f, 1.0f, 0.0f, 0.0f},
                                           {0.24f, 0.0f, 0.0f, 0.0f},
                                           {0.34f, 1.0f, 0.0f, 0.0f},
                                           {0.44f, 0.0f, 0.0f, 0.0f},
                                           {0.52f, 1.0f, 0.0f, 0.0f},
                                           {0.6f, 0.5f, 0.0f, 0.0f}});
    popup.openTweens = {ObjectRef<TweenCurve>(&swell), ObjectRef<TweenCurve>(&shake)};
    popup.goods = &goods.gameObject();

    // A point at the middle of the chest: its top lies 92 below the face's top, and half of its
    // height of 140 brings that to 162. Move both together.
    RectTransform& burst =
        Element(face, "OpenEffect", {0.5f, 1.0f}, {-330.0f, -162.0f}, {1.0f, 1.0f});
    auto& sparks = burst.gameObject().AddComponent<UISparkBurst>();
    sparks.lifetime = 1.0f;
    sparks.speed = 320.0f;
    // Sizes alternate between 40 and 26, while the colour goes by threes: sparks 0, 3, 6, 9 and 12
    // take the ink colour and the other nine are gold. The differing rhythms keep size and colour
    // from pairing up.
    for (int i = 0; i < kChestSparks; ++i) {
        RectTransform& spark = Element(burst.transform(), "Spark", {0.5f, 0.5f}, {},
                                       glm::vec2(i % 2 == 0 ? 40.0f : 26.0f));
        spark.gameObject().SetActive(false);
        sparks.sparks.emplace_back(&Picture(spark, LobbyPictures::Get(Kind::Sparkle),
                                            i % 3 == 0 ? colors.ink : colors.gold));
    }
    popup.openBurst = &sparks;
    popup.openClip = SoundBuilder::Shared().revive;
}

}  // namespace

void ChestPopupBuilder::Build(Transform& root, UIPopupManager& manager) {
    const UIPalette& colors = Palette();
    // Below the global bar, whose gold counter shows the gold picked.
    Frame frame =
        MakeFrame(root, "Popup_ChestOpen", {1120.0f, 600.0f}, WordID::ChestRewards, {0.0f, -40.0f});
    Transform& face = frame.face.transform();
    // The component has to exist before BuildChest, which fills its fields.
    auto& popup = frame.popup.AddComponent<UIPopup_ChestOpen>();
    BuildChest(face, popup);

    RectTransform& count =
        Element(face, "OpenCount", {0.5f, 1.0f}, {80.0f, -100.0f}, {420.0f, 110.0f});
    Word(Element(count.transform(), "Hint", {0.5f, 1.0f}, {0.0f, 0.0f}, {420.0f, 44.0f}),
         WordID::PickCard, 30.0f, colors.ink);
    popup.textOpenCount = &Label(
        Element(count.transform(), "TextOpenCount", {0.5f, 0.0f}, {0.0f, 0.0f}, {420.0f, 60.0f}),
        "", 44.0f, colors.accent);
    // This takes the very place of the number above: the count box ends 100 + 110 = 210 below the
    // top and its number is 60 high, so both span 150 to 210. Showing the two at once would print
    // one over the other.
    Text& bonus = Word(Element(face, "BonusText", {0.5f, 1.0f}, {80.0f, -150.0f}, {420.0f, 60.0f}),
                       WordID::BonusPick, 34.0f, colors.gold);
    popup.bonusText = &bonus.gameObject();

    RectTransform& cards =
        Element(face, "Items", {0.5f, 0.5f}, {0.0f, -60.0f}, {1080.0f, kCardSize.y});
    // The full set of cards is made once and left inactive, all at the row's centre. The pop-up is
    // given the row and the spacing, not a list of cards, so anything else put into this row would
    // sit among them.
    for (int i = 0; i < kCardCount; ++i) {
        BuildCard(cards.transform(), i).SetActive(false);
    }
    popup.itemParent = &cards.gameObject();
    popup.cardSpacing = kCardStep;

    Button& skip =
        ActionButton(face, "ButtonSkip", {0.5f, 0.0f}, {-220.0f, 30.0f}, WordID::Skip, false);
    OnClick(skip, popup, [](UIPopup_ChestOpen& shown) { shown.OnClose(); });
    // The pop-up gets each button's object, not the Button, so it can switch the whole button on
    // and off.
    popup.buttonSkip = &skip.gameObject();
    Button& ads = MakeButton(face, "ButtonAds", {0.5f, 0.0f}, {130.0f, 30.0f}, {420.0f, 76.0f},
                             WordID::PickOneMore, colors.accent, colors.darkInk);
    OnClick(ads, popup, [](UIPopup_ChestOpen& shown) { shown.OnShowAds(); });
    popup.buttonAds = &ads.gameObject();
    // Set last, when the pop-up's fields are filled, so the manager is handed a complete one.
    manager.Popup_ChestOpen = &frame.popup;
}

}  // namespace gemfall
