/*
 * Lays out the gold shop and the card shop as two framed pop-ups. Neither is filled with goods
 * here: each builder makes one switched-off entry, wires its texts, pictures and buttons to the
 * entry's own component, and hands it to the pop-up together with a contents area and the spacing
 * between entries. The entry sizes therefore feed both the drawing of an entry and the spacing,
 * and have to fit the contents area. Small helpers build the parts an entry is made of, such as
 * the coin with its number, the progress gauge and the seal.
 */
#include "content/ShopPopupBuilder.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "content/GoodsPictures.h"
#include "content/HudPictures.h"
#include "content/LobbyPictures.h"
#include "content/PopupFrames.h"
#include "content/UIElements.h"
#include "data/WordID.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "ui/UIConfig.h"
#include "ui/popups/UIPopupManager.h"
#include "ui/popups/UIPopup_Shop.h"
#include "ui/popups/UIPopup_ShopCard.h"
#include "ui/popups/UIScrollItem_CardShopItem.h"
#include "ui/popups/UIScrollItem_ShopItem.h"
#include "ui/widgets/AnimationCurve.h"
#include "ui/widgets/TweenCurveScale.h"

namespace gemfall {

using namespace UIElements;
using namespace PopupFrames;

namespace {

using Kind = LobbyPictures::Kind;

// Both shops lie below the global bar, whose gold counter stays over them.
constexpr glm::vec2 kBelowBar{0.0f, -50.0f};
constexpr glm::vec2 kProductSize{310.0f, 236.0f};
constexpr glm::vec2 kSlotSize{236.0f, 372.0f};
constexpr glm::vec2 kSlotButton{204.0f, 68.0f};

glm::vec4 Darker(glm::vec4 color, float share) {
    return {color.r * share, color.g * share, color.b * share, color.a};
}

// A coin and a number beside it, the number's text returned.
Text& CoinAmount(Transform& parent, const char* name, glm::vec2 anchor, glm::vec2 position,
                 glm::vec2 size, float fontSize, glm::vec4 color, ObjectRef<GameObject>* coin) {
    RectTransform& root = Element(parent, name, anchor, position, size);
    // The coin is a square as tall as the row and the number gets the rest less a gap of 6: a size
    // of 170 by 40 gives a coin of 40 and a text 124 wide. The height must stay well below the
    // width, or no room is left for the number.
    RectTransform& icon =
        Element(root.transform(), "Coin", {0.0f, 0.5f}, {0.0f, 0.0f}, glm::vec2(size.y));
    Picture(icon, LobbyPictures::Get(Kind::Coin));
    // Only a caller that needs to reach the coin itself passes somewhere to put it.
    if (coin != nullptr) {
        *coin = &icon.gameObject();
    }
    return Label(Element(root.transform(), "Amount", {1.0f, 0.5f}, {0.0f, 0.0f},
                         {size.x - size.y - 6.0f, size.y}),
                 "", fontSize, color, TextAnchor::MiddleLeft);
}

GameObject& BuildProduct(Transform& face) {
    const UIPalette& colors = Palette();
    RectTransform& root = Element(face, "ShopItem", {0.5f, 0.5f}, {}, kProductSize);
    // Switched off before anything is added to it, so this pattern entry does not show in the shop
    // itself.
    root.gameObject().SetActive(false);
    auto& row = root.gameObject().AddComponent<UIScrollItem_ShopItem>();
    Box(Filling(root.transform(), "Back"), colors.panel, 22.0f);
    Transform& at = root.transform();
    row.ItemName = &Label(Element(at, "ItemName", {0.5f, 1.0f}, {0.0f, -10.0f}, {290.0f, 38.0f}),
                          "", 26.0f, colors.ink);
    RectTransform& goods = Element(at, "Goods", {0.0f, 1.0f}, {14.0f, -50.0f}, {104.0f, 104.0f});
    row.Goods = &goods.gameObject();
    row.ItemAmount = &CoinAmount(at, "ItemAmount", {1.0f, 1.0f}, {-12.0f, -66.0f}, {170.0f, 40.0f},
                                 34.0f, colors.gold, nullptr);
    row.ItemBonusAmount =
        &Label(Element(at, "ItemBonusAmount", {1.0f, 1.0f}, {-12.0f, -112.0f}, {170.0f, 30.0f}), "",
               22.0f, colors.green, TextAnchor::MiddleLeft);
    Button& buy = MakeButton(at, "ButtonBuy", {0.5f, 0.0f}, {0.0f, 14.0f}, {282.0f, 64.0f}, 0,
                             colors.accent, colors.darkInk);
    // No press handler is bound here; the row component receives the button instead.
    row.buttonBuy = &buy;
    row.ItemPrice = &Label(Filling(buy.transform(), "ItemPrice", 6.0f), "", 32.0f, colors.darkInk);
    return root.gameObject();
}

void BuildShop(Transform& root, UIPopupManager& manager) {
    Frame frame = MakeFrame(root, "Popup_Shop", {1060.0f, 610.0f}, WordID::Shop, kBelowBar);
    auto& popup = frame.popup.AddComponent<UIPopup_Shop>();
    RectTransform& contents = Element(frame.face.transform(), "Contents", {0.5f, 0.5f},
                                      {0.0f, -40.0f}, {1000.0f, 500.0f});
    popup.contentsParent = &contents.gameObject();
    popup.item = &BuildProduct(frame.face.transform());
    popup.gridColumns = 3;
    // A column takes 310 + 24 = 334 and a row 236 + 20 = 256, so three columns span 978 of the
    // 1000 available and two rows 492 of 500.
    popup.gridSpacing = {kProductSize.x + 24.0f, kProductSize.y + 20.0f};
    OnClick(CloseButton(frame.face.transform()), popup,
            [](UIPopup_Shop& shown) { shown.OnClosePopup(); });
    manager.Popup_Shop = &frame.popup;
}

// A gauge of 0 to 100 with the numbers over it.
Slider& CardGauge(Transform& parent, Text** numbers) {
    const UIPalette& colors = Palette();
    RectTransform& track =
        Element(parent, "CharacterLvup", {0.5f, 1.0f}, {0.0f, -224.0f}, {196.0f, 30.0f});
    Box(track, {0.0f, 0.0f, 0.0f, 0.5f}, 15.0f);
    auto& gauge = track.gameObject().AddComponent<Slider>();
    // With this range a value of 25 fills a quarter of the bar.
    gauge.minValue = 0.0f;
    gauge.maxValue = 100.0f;
    // The gauge only displays progress, so it must not be draggable like an ordinary slider.
    gauge.interactable = false;
    // Insetting the area by 3 leaves a dark border of the track visible, even with the gauge full,
    // as the fill stays within this area.
    RectTransform& area = Filling(track.transform(), "FillArea", 3.0f);
    RectTransform& fill = Filling(area.transform(), "Fill");
    Picture(fill, LobbyPictures::Get(Kind::Bar), Darker(colors.green, 0.85f));
    gauge.fillRect = &fill;
    *numbers = &Label(Filling(track.transform(), "CharacterCardAmount"), "", 20.0f, colors.ink);
    return gauge;
}

// The mark a taken slot gets: a green seal with a check, stamped in.
TweenCurveScale& CompleteMark(Transform& parent) {
    const UIPalette& colors = Palette();
    RectTransform& seal =
        Element(parent, "CompleteMark", {0.5f, 1.0f}, {0.0f, -68.0f}, {96.0f, 96.0f});
    // Corner radii of half the side make circles: 48 for the 96 wide seal, and 44 for the face,
    // which an inset of 4 brings to 88.
    Box(seal, Darker(colors.green, 0.6f), 48.0f);
    Box(Filling(seal.transform(), "Face", 4.0f), colors.green, 44.0f);
    Picture(Filling(seal.transform(), "Check", 18.0f), LobbyPictures::Get(Kind::Check), colors.ink);
    auto& stamp = seal.gameObject().AddComponent<TweenCurveScale>();
    stamp.From = {1.8f, 1.8f, 1.0f};
    stamp.To = {1.0f, 1.0f, 1.0f};
    stamp.curveSpeed = 4.0f;
    // Down hard, with a little settle.
    stamp.animationCurve = AnimationCurve({{0.0f, 0.0f, 2.6f, 2.6f}, {1.0f, 1.0f, 0.0f, 0.0f}});
    seal.gameObject().SetActive(false);
    return stamp;
}

GameObject& BuildSlot(Transform& face) {
    const UIPalette& colors = Palette();
    RectTransform& root = Element(face, "CardShopItem", {0.5f, 0.5f}, {}, kSlotSize);
    root.gameObject().SetActive(false);
    auto& slot = root.gameObject().AddComponent<UIScrollItem_CardShopItem>();
    slot.pictureSource = HudPictures::ForPath;
    Box(Filling(root.transform(), "Back"), colors.panel, 22.0f);
    Transform& at = root.transform();
    slot.ItemName = &Label(Element(at, "ItemName", {0.5f, 1.0f}, {0.0f, -10.0f}, {220.0f, 36.0f}),
                           "", 24.0f, colors.ink);
    RectTransform& stand = Element(at, "Stand", {0.5f, 1.0f}, {0.0f, -150.0f}, {150.0f, 36.0f});
    Box(stand, {1.0f, 0.78f, 0.3f, 0.3f}, 18.0f);
    // An empty sprite for now, as the fighter differs from slot to slot.
    slot.characterIcon = &Picture(
        Element(at, "CharacterIcon", {0.5f, 1.0f}, {0.0f, -50.0f}, {132.0f, 132.0f}), Sprite{});
    RectTransform& amount =
        Element(at, "ItemAmount", {0.5f, 1.0f}, {58.0f, -150.0f}, {86.0f, 40.0f});
    Box(amount, Darker(colors.purple, 0.8f), 20.0f);
    slot.itemAmount = &Label(Filling(amount.transform(), "Text"), "", 26.0f, colors.ink);
    // Without this picture the slot simply lacks the small card beside the amount.
    if (const Sprite* card = GoodsPictures::ForGoods("Goods_Card")) {
        Picture(Element(at, "Card", {0.5f, 1.0f}, {-62.0f, -148.0f}, {44.0f, 44.0f}), *card);
    }
    Text* numbers = nullptr;
    slot.characterProgress = &CardGauge(at, &numbers);
    slot.characterCardAmount = numbers;

    // The advertisement button, the buy button and the taken plate share one place and size at the
    // slot's foot, and all three are built switched on. The slot's component holds a reference to
    // each and has to leave just one showing, or they cover one another.
    Button& ads = MakeButton(at, "ButtonEnableAds", {0.5f, 0.0f}, {0.0f, 16.0f}, kSlotButton,
                             WordID::WatchAd, colors.blue, colors.darkInk);
    slot.buttonEnableAds = &ads;
    Button& buy = MakeButton(at, "ButtonBuy", {0.5f, 0.0f}, {0.0f, 16.0f}, kSlotButton, 0,
                             colors.accent, colors.darkInk);
    slot.buttonBuy = &buy;
    ObjectRef<GameObject> coin;
    slot.buyPrice = &CoinAmount(buy.transform(), "BuyPrice", {0.5f, 0.5f}, {0.0f, 0.0f},
                                {128.0f, 44.0f}, 32.0f, colors.darkInk, &coin);
    slot.buyPriceIcon = coin;
    // A plain box with a caption and not a Button, so a taken slot offers nothing to press.
    RectTransform& taken = Element(at, "ButtonDisable", {0.5f, 0.0f}, {0.0f, 16.0f}, kSlotButton);
    Box(taken, colors.locked, 20.0f);
    Word(Filling(taken.transform(), "Caption", 6.0f), WordID::CardTaken, 26.0f, colors.ink);
    slot.buttonDisable = &taken.gameObject();
    slot.completeMark = &CompleteMark(at);
    return root.gameObject();
}

void BuildCardShop(Transform& root, UIPopupManager& manager) {
    const UIPalette& colors = Palette();
    Frame frame = MakeFrame(root, "Popup_ShopCard", {1100.0f, 590.0f}, WordID::CardShop, kBelowBar);
    auto& popup = frame.popup.AddComponent<UIPopup_ShopCard>();
    Transform& face = frame.face.transform();
    RectTransform& contents =
        Element(face, "Contents", {0.5f, 0.5f}, {0.0f, -10.0f}, {1060.0f, kSlotSize.y});
    popup.contentsParent = &contents.gameObject();
    popup.listItem = &BuildSlot(face);
    // One slot to the next is 236 + 18 = 254, so four slots span 998 of the 1060 wide contents and
    // a fifth would not fit.
    popup.slotSpacing = kSlotSize.x + 18.0f;
    RectTransform& remain =
        Element(face, "CardRefreshRemainTime", {0.5f, 0.0f}, {0.0f, 14.0f}, {700.0f, 40.0f});
    popup.cardRefreshRemainTime = &Label(remain, "", 26.0f, colors.gold);
    OnClick(CloseButton(face), popup, [](UIPopup_ShopCard& shown) { shown.OnClose(); });
    manager.Popup_ShopCard = &frame.popup;
}

}  // namespace

void ShopPopupBuilder::Build(Transform& root, UIPopupManager& manager) {
    BuildShop(root, manager);
    BuildCardShop(root, manager);
}

}  // namespace gemfall
