#pragma once

#include <memory>

#include "data/TableRecords.h"
#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace gemfall {

class Button;
class GameObject;
class Image;
class Text;
enum class PurchaseOutcome : std::uint8_t;

// One product of the shop: its picture, name, the gold it gives with its
// bonus, and its price at the store on the buy button.
class UIScrollItem_ShopItem final : public Component {
public:
    ObjectRef<GameObject> Goods;
    ObjectRef<Text> ItemName;
    ObjectRef<Image> ItemIcon;
    ObjectRef<Text> ItemAmount;
    // The bonus, hidden when there is none.
    ObjectRef<Text> ItemBonusAmount;
    ObjectRef<Text> ItemPrice;
    ObjectRef<Button> buttonBuy;
    TableShopInfo info;

    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<UIScrollItem_ShopItem>(*this);
    }
    void OnCloned(const CloneMap& map) override;

    void InitItem(const TableShopInfo& product);
    // Shown only when the product is of category `type`; its words and
    // price written again (the language or the store's prices may have
    // changed).
    void RefreshItem(int type);
    // Buys the product through the store's sheet.
    void OnBuyItem();
    int GetProductNo() const { return info.ProductNo; }

protected:
    // A row is a copy of a template: it binds its own button.
    void Awake() override;

private:
    void OnAnswered(PurchaseOutcome outcome);
};

}  // namespace gemfall
