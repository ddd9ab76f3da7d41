/*
 * Builds the fighter selection popup as a tree of UI objects and hands the parts to the
 * UIPopupCharacterSelect component through its fields. Build makes the frame, the scrolling grid
 * on the left, one card as the grid's item, the detail panel on the right and the close button,
 * then registers the popup with the manager. Figures, names and fighter pictures start empty, and
 * the blocks and buttons that depend on the chosen fighter start switched off. Many of them share
 * one place, so showing two at once would draw them over each other.
 */
#include "content/CharacterSelectBuilder.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <tuple>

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
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "ui/UIConfig.h"
#include "ui/lobby/UISparkBurst.h"
#include "ui/popups/UIPopupCharacterSelect.h"
#include "ui/popups/UIPopupManager.h"
#include "ui/popups/UIScrollItem_Character.h"
#include "ui/widgets/AnimationCurve.h"
#include "ui/widgets/TweenCurveScale.h"
#include "ui/widgets/UIModelView.h"

namespace gemfall {

using namespace UIElements;
using namespace PopupFrames;

namespace {

using Kind = LobbyPictures::Kind;

// Smaller than the grid's step of 180 by 232 set in Build, which leaves gaps of 16 and 18 between
// cards.
constexpr glm::vec2 kSlotSize{164.0f, 214.0f};
constexpr float kPanelWidth = 380.0f;
constexpr int kSparks = 12;

// The sign of the way a fighter is obtained.
Sprite PriceIcon(ItemPriceType type, bool byGrade) {
    // The grade comes first: with `byGrade` set, the price type is not looked at. Otherwise gold
    // shows a coin and every other type a lock.
    if (byGrade) {
        return LobbyPictures::GradeShield(0);
    }
    return LobbyPictures::Get(type == ItemPriceType::gold ? Kind::Coin : Kind::Lock);
}

// A gauge of 0 to 100 with the cards' label over it.
Slider& CardGauge(Transform& parent, Text** label) {
    const UIPalette& colors = Palette();
    RectTransform& track =
        Element(parent, "CharacterLvup", {0.5f, 0.0f}, {0.0f, 12.0f}, {140.0f, 26.0f});
    Box(track, {0.0f, 0.0f, 0.0f, 0.55f}, 13.0f);
    auto& gauge = track.gameObject().AddComponent<Slider>();
    gauge.minValue = 0.0f;
    gauge.maxValue = 100.0f;
    // The gauge is for display; the player cannot drag it.
    gauge.interactable = false;
    RectTransform& area = Filling(track.transform(), "FillArea", 3.0f);
    RectTransform& fill = Filling(area.transform(), "Fill");
    Picture(fill, LobbyPictures::Get(Kind::Bar), colors.green);
    // The slider sizes this rectangle by its value, so at 50 the bar fills half of the area, which
    // lies 3 units inside the track.
    gauge.fillRect = &fill;
    *label = &Label(Filling(track.transform(), "CharacterCardAmount"), "", 17.0f, colors.ink);
    return gauge;
}

// Builds one fighter's card and returns it switched off; Build hands it to the popup as its
// `item`. Each part the slot changes later is stored in a field of UIScrollItem_Character, so a
// part added here without a field cannot be reached that way.
GameObject& BuildSlot(Transform& parent) {
    const UIPalette& colors = Palette();
    RectTransform& card = Element(parent, "CharacterSlot", {0.5f, 0.5f}, {}, kSlotSize);
    Image& face = Box(card, {0.2f, 0.24f, 0.38f, 1.0f}, 18.0f, true);
    auto& slot = card.gameObject().AddComponent<UIScrollItem_Character>();
    // The slot gets these two functions instead of fixed sprites, since the portrait and the price
    // sign depend on the fighter it shows.
    slot.pictureSource = HudPictures::SpriteForPath;
    slot.priceIconSource = PriceIcon;
    // The highlight lies under the portrait, a gold rim round the card.
    RectTransform& select = Filling(card.transform(), "Select", -5.0f);
    // The rim is made of two boxes: gold reaching 5 units beyond the card on each side, 174 by
    // 224, and a darker one 5 units inside that, which is the card's 164 by 214 again. What stays
    // visible of the gold is the 5 unit edge.
    Box(select, {colors.gold.r, colors.gold.g, colors.gold.b, 0.55f}, 22.0f);
    Box(Filling(select.transform(), "Inside", 5.0f), {0.24f, 0.28f, 0.44f, 1.0f}, 18.0f);
    slot.select = &select.gameObject();
    slot.characterImg = &Picture(
        Element(card.transform(), "CharacterImg", {0.5f, 1.0f}, {0.0f, -8.0f}, {124.0f, 124.0f}),
        Sprite{});
    slot.name =
        &Label(Element(card.transform(), "Name", {0.5f, 0.0f}, {0.0f, 46.0f}, {150.0f, 32.0f}), "",
               22.0f, colors.ink);

    RectTransform& level =
        Element(card.transform(), "Lv", {0.0f, 1.0f}, {6.0f, -6.0f}, {54.0f, 32.0f});
    Box(level, colors.blue, 16.0f);
    auto& pop = level.gameObject().AddComponent<TweenCurveScale>();
    pop.From = glm::vec3(1.0f);
    pop.To = glm::vec3(1.6f);
    pop.curveSpeed = 3.0f;
    pop.rollbackOrigin = true;
    // The curve rises from 0 to 1 at half time and falls back to 0, so the level badge grows from
    // its normal size to 1.6 times and returns. At a curve value of 0.5 the scale is 1.3.
    pop.animationCurve = AnimationCurve(
        {{0.0f, 0.0f, 0.0f, 4.0f}, {0.5f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, -4.0f, 0.0f}});
    slot.upgradePop = &pop;
    slot.Lv = &level.gameObject();
    RectTransform& star =
        Element(level.transform(), "TxtLvPrefix", {0.0f, 0.5f}, {4.0f, 0.0f}, {20.0f, 20.0f});
    Picture(star, LobbyPictures::Get(Kind::Sparkle), colors.ink);
    slot.txtLvPrefix = &star.gameObject();
    slot.txtLv =
        &Label(Element(level.transform(), "TxtLv", {1.0f, 0.5f}, {-6.0f, 0.0f}, {28.0f, 30.0f}), "",
               20.0f, colors.ink);

    // The gauge, its label and the upgrade sign hang under this one object, so a single switch
    // hides all of them.
    RectTransform& cards = Filling(card.transform(), "CharacterCard");
    slot.CharacterCard = &cards.gameObject();
    // CardGauge returns the slider and passes the label back through this pointer.
    Text* cardAmount = nullptr;
    slot.CharacterLvup = &CardGauge(cards.transform(), &cardAmount);
    slot.CharacterCardAmount = cardAmount;
    RectTransform& upgradable = Element(cards.transform(), "CharacterUpgradeEnable", {1.0f, 0.0f},
                                        {-4.0f, 30.0f}, {30.0f, 30.0f});
    Box(upgradable, colors.green, 15.0f);
    Picture(Filling(upgradable.transform(), "Sign", 5.0f), LobbyPictures::Get(Kind::Sparkle),
            colors.darkInk);
    slot.CharacterUpgradeEnable = &upgradable.gameObject();

    RectTransform& current =
        Element(card.transform(), "Current", {1.0f, 1.0f}, {-6.0f, -6.0f}, {34.0f, 34.0f});
    Box(current, colors.green, 17.0f);
    Picture(Filling(current.transform(), "Check", 6.0f), LobbyPictures::Get(Kind::Check),
            colors.darkInk);
    slot.current = &current.gameObject();

    RectTransform& lock =
        Element(card.transform(), "LockInfo", {0.5f, 0.0f}, {0.0f, 10.0f}, {146.0f, 30.0f});
    // This strip sits at the card's foot where the gauge also lies, 10 against 12 units up, so the
    // two are meant to be shown in turn.
    Box(lock, {0.05f, 0.06f, 0.1f, 0.7f}, 15.0f);
    slot.lockIcon = &Picture(
        Element(lock.transform(), "Icon", {0.0f, 0.5f}, {6.0f, 0.0f}, {22.0f, 22.0f}), Sprite{});
    slot.lockText =
        &Label(Element(lock.transform(), "Text", {0.0f, 0.5f}, {32.0f, 0.0f}, {108.0f, 28.0f}), "",
               19.0f, colors.gold, TextAnchor::MiddleLeft);
    slot.lockInfo = &lock.gameObject();

    // The card's face is the graphic the button acts on, so the whole card answers as one.
    card.gameObject().AddComponent<Button>().targetGraphic = ObjectRef<Graphic>(&face);
    // Switched off last, so the pattern itself does not show in the popup; a copy has to be
    // switched on.
    card.gameObject().SetActive(false);
    return card.gameObject();
}

constexpr float kRowStep = 34.0f;
// Captions start at 14 and are 156 wide, ending at 170, so values begin 6 units after them.
constexpr float kValueX = 176.0f;

// A row of the figures: the caption word (at the table's size), then its value.
Text& FigureRow(Transform& panel, const char* name, float y, int word) {
    // The caption is fixed here; the returned value label starts empty and is the part the popup
    // fills. `y` counts down from the panel's top, so lower rows are negative.
    const UIPalette& colors = Palette();
    Word(Element(panel, std::string(name) + "Caption", {0.0f, 1.0f}, {14.0f, y}, {156.0f, 34.0f}),
         word, 26.0f, colors.secondary, TextAnchor::MiddleLeft, false);
    return Label(Element(panel, name, {0.0f, 1.0f}, {kValueX, y}, {70.0f, 34.0f}), "", 26.0f,
                 colors.ink, TextAnchor::MiddleLeft);
}

// A wide button: what it does on the left, a coin and the price on the right;
// greyed when the gold or cards are short.
Button& PriceButton(Transform& parent, const char* name, glm::vec2 position, int word, bool enabled,
                    Text** price) {
    const UIPalette& colors = Palette();
    // The colors are settled when the button is made and do not follow a later change of
    // `interactable`. That is why each price comes with a pair of buttons, one enabled and one
    // greyed, between which the popup switches.
    const glm::vec4 ink = enabled ? colors.darkInk : colors.secondary;
    // Given word 0, because the caption is added separately at the left instead of filling the
    // button. In the 320 units the caption takes 14 to 154, the coin 166 to 204 and the price 208
    // to 308, so nothing overlaps.
    Button& button = MakeButton(parent, name, {0.5f, 0.0f}, position, {320.0f, 72.0f}, 0,
                                enabled ? colors.accent : colors.locked, ink);
    button.interactable = enabled;
    Word(Element(button.transform(), "Caption", {0.0f, 0.5f}, {14.0f, 0.0f}, {140.0f, 60.0f}), word,
         28.0f, ink);
    Picture(Element(button.transform(), "Icon", {1.0f, 0.5f}, {-116.0f, 0.0f}, {38.0f, 38.0f}),
            LobbyPictures::Get(Kind::Coin));
    *price =
        &Label(Element(button.transform(), "Price", {1.0f, 0.5f}, {-12.0f, 0.0f}, {100.0f, 56.0f}),
               "", 30.0f, ink, TextAnchor::MiddleRight);
    return button;
}

// Fills the right side from top to bottom: name, stand, figures, unlock text, and the buttons at
// the foot. It stores everything in `popup`, so that component must exist before this runs.
void BuildPanel(Transform& face, UIPopupCharacterSelect& popup) {
    const UIPalette& colors = Palette();
    RectTransform& panel =
        Element(face, "Panel", {1.0f, 0.5f}, {-20.0f, -36.0f}, {kPanelWidth, 500.0f});
    Box(panel, {0.08f, 0.1f, 0.18f, 0.9f}, 18.0f);
    Transform& inside = panel.transform();
    popup.characterName =
        &Label(Element(inside, "Name", {0.5f, 1.0f}, {0.0f, -10.0f}, {340.0f, 40.0f}), "", 30.0f,
               colors.gold);

    // The stand: a separate element of a fixed size, the fighter turning on
    // it.
    const float stand = CharacterSelectBuilder::kStandSize;
    RectTransform& modelStand =
        Element(inside, "modelStand", {0.5f, 1.0f}, {0.0f, -46.0f}, {stand, stand});
    // Made before the picture, so the fighter appears in front of it; the picture starts 14 units
    // up and covers part of the pedestal's 34.
    Box(Element(modelStand.transform(), "Pedestal", {0.5f, 0.0f}, {}, {stand, 34.0f}),
        {1.0f, 0.78f, 0.3f, 0.35f}, 17.0f);
    popup.characterPicture = &Picture(Element(modelStand.transform(), "Picture", {0.5f, 0.0f},
                                              {0.0f, 14.0f}, {stand - 20.0f, stand - 20.0f}),
                                      Sprite{});
    popup.characterPicture->gameObject().AddComponent<UIModelView>();
    popup.characterPos = &modelStand.gameObject();

    // The upgrade's flash over the stand, and its sparks.
    RectTransform& effect = Filling(modelStand.transform(), "LvUpEffect", -20.0f);
    popup.lvUpFlash = &Box(effect, {1.0f, 0.95f, 0.7f, 1.0f}, 40.0f);
    // A single point in the stand's middle, so every spark has the same centre to fly from.
    RectTransform& burst = Element(effect.transform(), "Sparks", {0.5f, 0.5f}, {}, {1.0f, 1.0f});
    auto& sparks = burst.gameObject().AddComponent<UISparkBurst>();
    sparks.lifetime = 0.7f;
    sparks.speed = 300.0f;
    // Sizes alternate between 34 and 22 while every third spark takes the text color: of the 12,
    // numbers 0, 3, 6 and 9 are in the text color and the other eight gold.
    for (int i = 0; i < kSparks; ++i) {
        RectTransform& spark = Element(burst.transform(), "Spark", {0.5f, 0.5f}, {},
                                       glm::vec2(i % 2 == 0 ? 34.0f : 22.0f));
        // Each spark is off by itself too, so switching on the effect alone shows the flash
        // without sparks.
        spark.gameObject().SetActive(false);
        sparks.sparks.emplace_back(&Picture(spark, LobbyPictures::Get(Kind::Sparkle),
                                            i % 3 == 0 ? colors.ink : colors.gold));
    }
    popup.lvUpSparks = &sparks;
    effect.gameObject().SetActive(false);
    popup.LvUpEffect = &effect.gameObject();
    popup.clipLvUp = SoundBuilder::Shared().expUp;

    // Shared by the two blocks of figures below, which take the same place; the popup should have
    // one of them on at a time.
    constexpr float kInfoTop = -218.0f;
    // Owned: this level's figures and the next one's, the price and cards.
    RectTransform& upgrade =
        Element(inside, "UpgradeInfo", {0.5f, 1.0f}, {0.0f, kInfoTop}, {350.0f, 130.0f});
    Transform& up = upgrade.transform();
    popup.currentLv = &FigureRow(up, "CurrentLv", 0.0f, WordID::Level);
    popup.currentHP = &FigureRow(up, "CurrentHP", -kRowStep, WordID::Hp);
    popup.currentDamage = &FigureRow(up, "CurrentDamage", -2.0f * kRowStep, WordID::Damage);
    // Each entry pairs a row's height with the address of the popup field to fill, so the loop
    // makes the arrow and the value and stores the label in one go. The heights repeat those of
    // the current figures, so both columns line up. Values start at 176 + 94 = 270 and are 80
    // wide, ending exactly at the block's width of 350.
    for (const auto& [y, field, name] :
         {std::tuple{0.0f, &popup.nextLv, "NextLv"}, std::tuple{-kRowStep, &popup.nextHP, "NextHP"},
          std::tuple{-2.0f * kRowStep, &popup.nextDamage, "NextDamage"}}) {
        Label(Element(up, std::string(name) + "Arrow", {0.0f, 1.0f}, {kValueX + 64.0f, y},
                      {26.0f, 36.0f}),
              ">", 26.0f, colors.green);
        *field = &Label(Element(up, name, {0.0f, 1.0f}, {kValueX + 94.0f, y}, {80.0f, 36.0f}), "",
                        26.0f, colors.green, TextAnchor::MiddleLeft);
    }
    // The card sign is optional: without a picture the amount stays in its place at 52, with the
    // space before it empty.
    if (const Sprite* cardPicture = GoodsPictures::ForGoods("Goods_Card")) {
        Picture(Element(up, "Card", {0.0f, 1.0f}, {14.0f, -3.0f * kRowStep - 2.0f}, {30.0f, 30.0f}),
                *cardPicture);
    }
    // The fourth row, three steps of 34 below the first.
    popup.upgradeCards = &Label(
        Element(up, "UpgradeCards", {0.0f, 1.0f}, {52.0f, -3.0f * kRowStep}, {140.0f, 36.0f}), "",
        26.0f, colors.ink, TextAnchor::MiddleLeft);
    upgrade.gameObject().SetActive(false);
    popup.UpgradeInfo = &upgrade.gameObject();

    // Not owned (or at the top): the figures of the level shown.
    RectTransform& current =
        Element(inside, "CurrentInfo", {0.5f, 1.0f}, {0.0f, kInfoTop}, {350.0f, 100.0f});
    Transform& now = current.transform();
    // The same three rows again with labels of their own, because this block is switched on and
    // off apart from the upgrade block; a figure must be written to the fields of the block that
    // is shown.
    popup.currentLv2 = &FigureRow(now, "CurrentLv2", 0.0f, WordID::Level);
    popup.currentHP2 = &FigureRow(now, "CurrentHP2", -kRowStep, WordID::Hp);
    popup.currentDamage2 = &FigureRow(now, "CurrentDamage2", -2.0f * kRowStep, WordID::Damage);
    current.gameObject().SetActive(false);
    popup.CurrentInfo = &current.gameObject();

    // Not owned: how it is obtained, and how far the player has come.
    RectTransform& unlock =
        Element(inside, "UnlockInfo", {0.5f, 0.0f}, {0.0f, 98.0f}, {350.0f, 48.0f});
    Text& desc = Label(Element(unlock.transform(), "UnlockLoginDesc", {0.0f, 0.5f}, {10.0f, 0.0f},
                               {250.0f, 48.0f}),
                       "", 21.0f, colors.ink, TextAnchor::MiddleLeft, false);
    // The description may run over a second line, as its words and their length depend on how the
    // fighter is unlocked.
    desc.SetWrap(true);
    popup.UnlockLoginDesc = &desc;
    popup.unlockProgress = &Label(
        Element(unlock.transform(), "UnlockProgress", {1.0f, 0.5f}, {-10.0f, 0.0f}, {86.0f, 40.0f}),
        "", 26.0f, colors.gold, TextAnchor::MiddleRight);
    unlock.gameObject().SetActive(false);
    popup.UnlockInfo = &unlock.gameObject();

    // The actions share the panel's foot; one shows at a time.
    Transform& foot = inside;
    constexpr glm::vec2 kFoot{0.0f, 14.0f};
    // Every PriceButton call below overwrites this pointer, so the label must be stored in the
    // popup before the next button is made. Otherwise a price would be written onto the wrong
    // button.
    Text* price = nullptr;
    Button& buy = PriceButton(foot, "ButtonBuy", kFoot, WordID::Buy, true, &price);
    OnClick(buy, popup, [](UIPopupCharacterSelect& shown) { shown.OnBuy(); });
    popup.buttonBuy = &buy.gameObject();
    popup.buttonBuyText = price;
    // The greyed twin gets no click handler and is not interactable, but it has its own price
    // label, so the price must be set there as well.
    Button& buyDisabled = PriceButton(foot, "ButtonBuyDisable", kFoot, WordID::Buy, false, &price);
    popup.buttonBuyDisable = &buyDisabled.gameObject();
    popup.buttonBuyDisableText = price;

    Button& ads = ActionButton(foot, "ButtonBuyAds", {0.5f, 0.0f}, kFoot, WordID::WatchAd, true);
    OnClick(ads, popup, [](UIPopupCharacterSelect& shown) { shown.OnShowAds(); });
    // A child of the ad button, reaching 14 units past its corner, so the count appears and
    // disappears together with the button.
    RectTransform& count =
        Element(ads.transform(), "BuyAdsCount", {1.0f, 1.0f}, {14.0f, 14.0f}, {76.0f, 34.0f});
    Box(count, colors.red, 17.0f);
    popup.buyAdsCount = &Label(Filling(count.transform(), "Text"), "", 22.0f, colors.ink);
    popup.buttonBuyAds = &ads.gameObject();

    Button& upgradeButton =
        PriceButton(foot, "ButtonUpgrade", kFoot, WordID::Upgrade, true, &price);
    OnClick(upgradeButton, popup, [](UIPopupCharacterSelect& shown) { shown.OnUpgrade(); });
    popup.buttonUpgrade = &upgradeButton.gameObject();
    popup.upgradePrice = price;
    Button& upgradeDisabled =
        PriceButton(foot, "ButtonUpgradeDisable", kFoot, WordID::Upgrade, false, &price);
    popup.buttonUpgradeDisable = &upgradeDisabled.gameObject();
    popup.upgradePriceDisable = price;
    Button& max = MakeButton(foot, "ButtonUpgradeMax", {0.5f, 0.0f}, kFoot, {320.0f, 72.0f},
                             WordID::MaxLevel, colors.locked, colors.ink);
    // Just tells that the top level is reached: it has no price and no handler.
    max.interactable = false;
    popup.buttonUpgradeMax = &max.gameObject();

    Button& choose = ActionButton(foot, "ButtonSelect", {0.5f, 0.0f}, kFoot, WordID::Select, true);
    OnClick(choose, popup, [](UIPopupCharacterSelect& shown) { shown.OnSelect(); });
    popup.buttonSelect = &choose.gameObject();

    // Set 30 units up from the panel's top edge, as a heading over the panel.
    RectTransform& before =
        Element(inside, "PlaySelectCharacter", {0.5f, 1.0f}, {0.0f, 30.0f}, {300.0f, 40.0f});
    Word(before, WordID::Select, 24.0f, colors.gold);
    popup.PlaySelectCharacter = &before.gameObject();
    // All buttons at the foot start off because they overlap completely. One added later has to
    // join this list, or it covers the others until the popup switches it.
    for (GameObject* hidden : {&buy.gameObject(), &buyDisabled.gameObject(), &ads.gameObject(),
                               &upgradeButton.gameObject(), &upgradeDisabled.gameObject(),
                               &max.gameObject(), &choose.gameObject(), &before.gameObject()}) {
        hidden->SetActive(false);
    }
}

}  // namespace

void CharacterSelectBuilder::Build(Transform& root, UIPopupManager& manager) {
    // Below the global bar, whose gold counter stays on screen over it.
    Frame frame =
        MakeFrame(root, "Pop_CharacterSelect", {1180.0f, 590.0f}, WordID::Fighters, {0.0f, -50.0f});
    // Added before the rest is built, because the fields and the click handlers below refer to it.
    auto& popup = frame.popup.AddComponent<UIPopupCharacterSelect>();
    Transform& face = frame.face.transform();
    popup.pictureSource = HudPictures::SpriteForPath;
    // The grid scrolls when the table holds more fighters than two rows.
    RectTransform& view =
        Element(face, "Contents", {0.0f, 0.5f}, {20.0f, -36.0f}, {740.0f, 480.0f});
    // Cuts off cards that scroll out of the view; without it they would be drawn over the rest of
    // the popup.
    view.clipsChildren = true;
    GameObject& gridObject = GameObject::Create("Grid", &view.transform());
    auto& grid = gridObject.AddComponent<RectTransform>();
    // Stretched across the view's width and held at its top edge. With the pivot at the top too, a
    // taller grid grows downwards and the first row stays in place.
    grid.anchorMin = {0.0f, 1.0f};
    grid.anchorMax = {1.0f, 1.0f};
    grid.pivot = {0.5f, 1.0f};
    // A width of 0 means exactly the view's width, given the stretched anchors. The height starts
    // equal to the view's 480, so there is nothing to scroll until the grid is made taller.
    grid.sizeDelta = {0.0f, 480.0f};
    auto& scroll = view.gameObject().AddComponent<ScrollRect>();
    scroll.content = &grid;
    scroll.movementType = ScrollRect::MovementType::Elastic;
    popup.scrollList = &scroll;
    popup.contentsParent = &gridObject;
    // Its parent is the popup's face, not the grid, so the pattern does not count among the grid's
    // children.
    popup.item = &BuildSlot(face);
    // Four columns of 180 take 720 of the view's 740 units, and two rows of 232 take 464 of its
    // 480, so eight fighters fit without scrolling. Changing the columns, the spacing or the
    // card's size means checking these sums again.
    popup.gridColumns = 4;
    popup.gridSpacing = {180.0f, 232.0f};
    BuildPanel(face, popup);
    // No caption word here either; the cross drawn inside takes its place.
    Button& close = MakeButton(face, "ButtonClose", {1.0f, 1.0f}, {-22.0f, -22.0f}, {64.0f, 64.0f},
                               0, Palette().red, Palette().ink);
    Picture(Filling(close.transform(), "Cross", 14.0f), LobbyPictures::Get(Kind::Cross),
            Palette().ink);
    OnClick(close, popup, [](UIPopupCharacterSelect& shown) { shown.OnClosePopup(); });
    popup.buttonClose = &close.gameObject();
    // Comes last, so the manager gets the popup with all its parts in place.
    manager.Pop_CharacterSelect = &frame.popup;
}

}  // namespace gemfall
