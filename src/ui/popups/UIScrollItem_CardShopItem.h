#pragma once

#include <functional>
#include <memory>

#include "data/TableRecords.h"
#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"
#include "platform/render/Sprite.h"

namespace gemfall {

class Button;
class GameObject;
class Image;
class Slider;
class Text;
class TweenCurve;

// One slot of the card shop: a fighter's cards with the fighter's card
// progress, taken for an advertisement (the offer's first slot) or for
// gold, then shown as taken until the next offer.
class UIScrollItem_CardShopItem final : public Component {
public:
    // The fighter: picture, card progress toward the next level and its
    // numbers ("3/10", "/MAX" at the top level).
    ObjectRef<Image> characterIcon;
    ObjectRef<Slider> characterProgress;
    ObjectRef<Text> characterCardAmount;
    ObjectRef<Text> ItemName;
    ObjectRef<Text> itemAmount;
    ObjectRef<Button> buttonEnableAds;
    ObjectRef<Button> buttonBuy;
    ObjectRef<GameObject> buttonDisable;
    // Played when the slot is taken.
    ObjectRef<TweenCurve> completeMark;
    ObjectRef<Text> buyPrice;
    ObjectRef<GameObject> buyPriceIcon;
    TableChestShopInfo info;
    bool isAdsCard = false;
    bool getAlready = false;
    // Pictures by resource path; set by the content.
    std::function<std::shared_ptr<Sprite>(const std::string& path)> pictureSource;

    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<UIScrollItem_CardShopItem>(*this);
    }
    void OnCloned(const CloneMap& map) override;

    void InitItem(const TableChestShopInfo& product, bool adsCard);
    // Type 2: the slot was just taken, and its mark plays.
    void RefreshItem(int type);
    // Buys the slot's cards for its gold price.
    void OnBuyCard();
    // Takes the slot's cards for a rewarded advertisement.
    void OnOpenAdsCard();
    int GetItemNo() const { return info.Item; }
    int GetProductNo() const { return info.ProductNo; }
    // The fighter's card progress shows `currentAmount` + `addAmount`.
    void UpdateCardAmount(int currentAmount, int addAmount);

protected:
    // A slot is a copy of a template: it binds its own buttons.
    void Awake() override;

private:
    // Takes the slot in one profile operation (paying its gold when
    // `forGold`) and tells the others; false when the profile refused.
    bool GetCard(bool forGold);
    // The fighter's cards and next level's need, written into the display.
    void ShowProgress(int amount);
};

}  // namespace gemfall
