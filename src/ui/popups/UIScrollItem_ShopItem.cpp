/*
 * Shows one shop product and starts its purchase. InitItem stores the record that later calls
 * read, so it comes before RefreshItem and before any tap meant to buy. The button leads to
 * OnBuyItem, which hands the product number to the purchase manager; the outcome returns through a
 * callback to OnAnswered, which opens a notice for a failed or pending purchase.
 */
#include "ui/popups/UIScrollItem_ShopItem.h"

#include <cstdio>
#include <string>

#include "audio/SoundManager.h"
#include "commerce/PurchaseManager.h"
#include "data/WordID.h"
#include "data/Words.h"
#include "platform/core/CloneMap.h"
#include "platform/core/GameObject.h"
#include "platform/purchase/PurchaseStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/lobby/UIGoodsList.h"
#include "ui/popups/UIPopupManager.h"
#include "ui/widgets/ElementSteps.h"

namespace gemfall {

using namespace ElementSteps;

void UIScrollItem_ShopItem::OnCloned(const CloneMap& map) {
    Goods = map.Remap(Goods);
    ItemName = map.Remap(ItemName);
    ItemIcon = map.Remap(ItemIcon);
    ItemAmount = map.Remap(ItemAmount);
    ItemBonusAmount = map.Remap(ItemBonusAmount);
    ItemPrice = map.Remap(ItemPrice);
    buttonBuy = map.Remap(buttonBuy);
}

void UIScrollItem_ShopItem::Awake() {
    if (Button* button = buttonBuy.Get()) {
        // The listener keeps a reference instead of a bare this, so a tap that outlives the row
        // does nothing.
        const ObjectRef<UIScrollItem_ShopItem> self(this);
        button->onClick.AddListener([self] {
            if (UIScrollItem_ShopItem* row = self.Get()) {
                row->OnBuyItem();
            }
        });
    }
}

void UIScrollItem_ShopItem::InitItem(const TableShopInfo& product) {
    info = product;
    if (GameObject* frame = Goods.Get(); frame != nullptr && UIGoodsList::IsInstance()) {
        UIGoodsList::instance()->SetGoodsItem(frame->transform(), info.Goods);
    }
    Write(ItemAmount, std::to_string(info.Amount));
    // Passing the product's own category makes the test in RefreshItem hold, so a newly filled row
    // starts out active.
    RefreshItem(info.ProductCategory);
}

void UIScrollItem_ShopItem::RefreshItem(int type) {
    gameObject().SetActive(info.ProductCategory == type);
    Write(ItemName, Words::Get(info.Name));
    SetShown(ItemBonusAmount, info.BonusAmount > 0);
    if (info.BonusAmount > 0) {
        Write(ItemBonusAmount, Words::Format(WordID::ShopBonus, std::to_string(info.BonusAmount)));
    }
    // The store's price, as the sheet will show it; the table's while the
    // store is not up.
    std::string price;
    if (PurchaseManager* purchases = PurchaseManager::instance()) {
        price = purchases->GetPriceText(info.ProductNo);
    }
    // Empty covers both a missing manager and a manager without a price. A table price of 5 then
    // reads $5.00, and snprintf cuts the text to fit the buffer.
    if (price.empty()) {
        char text[32];
        std::snprintf(text, sizeof(text), "$%.2f", static_cast<double>(info.Price));
        price = text;
    }
    Write(ItemPrice, price);
}

void UIScrollItem_ShopItem::OnBuyItem() {
    if (SoundManager::IsInstance()) {
        SoundManager::instance()->PlayButtonClick();
    }
    PurchaseManager* purchases = PurchaseManager::instance();
    if (purchases == nullptr) {
        return;
    }
    // The row may be gone when the outcome arrives; the notice is then skipped.
    const ObjectRef<UIScrollItem_ShopItem> self(this);
    purchases->Buy(info.ProductNo, [self](PurchaseOutcome outcome) {
        if (UIScrollItem_ShopItem* row = self.Get()) {
            row->OnAnswered(outcome);
        }
    });
}

void UIScrollItem_ShopItem::OnAnswered(PurchaseOutcome outcome) {
    // A paid purchase shows as the gold counting up; a cancel needs no word.
    int word = 0;
    if (outcome == PurchaseOutcome::Failed) {
        word = WordID::PurchaseFailed;
    } else if (outcome == PurchaseOutcome::Pending) {
        word = WordID::PurchasePending;
    }
    // 0 means there is nothing to say, so neither word id may be 0.
    if (word == 0) {
        return;
    }
    if (UIPopupManager* popups = UIPopupManager::Find()) {
        popups->OpenPopup_Notice(UIPopupOKStype::OKOnly, word, nullptr);
    }
}

}  // namespace gemfall
