/*
 * Builds a centred grid of gold products from the shop table and keeps it for later openings.
 * InitList makes the rows once and has to run before Open, which only refreshes the rows already
 * in itemList after asking the purchase manager to offer its products.
 */
#include "ui/popups/UIPopup_Shop.h"

#include <algorithm>

#include "commerce/PurchaseManager.h"
#include "data/TableManager.h"
#include "platform/core/CloneMap.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "ui/popups/UIScrollItem_ShopItem.h"

namespace gemfall {

void UIPopup_Shop::OnCloned(const CloneMap& map) {
    contentsParent = map.Remap(contentsParent);
    item = map.Remap(item);
    for (ObjectRef<UIScrollItem_ShopItem>& row : itemList) {
        row = map.Remap(row);
    }
}

void UIPopup_Shop::InitList() {
    const GameObject* original = item.Get();
    GameObject* parent = contentsParent.Get();
    // init is set only past this check, so a call made while the template or parent is missing can
    // be repeated later.
    if (init || original == nullptr || parent == nullptr) {
        return;
    }
    init = true;
    itemList.clear();
    std::vector<const TableShopInfo*> products;
    for (const auto& [no, product] : TableManager::instance().ShopProductList) {
        if (product.ProductCategory == kGoldCategory) {
            products.push_back(&product);
        }
    }
    // At least one column, since the count is divided by it below.
    const int columns = std::max(1, gridColumns);
    const int count = static_cast<int>(products.size());
    // Rounded up: 7 products in 3 columns give (7 + 2) / 3 = 3 rows.
    const int rows = (count + columns - 1) / columns;
    for (int position = 0; position < count; ++position) {
        GameObject& copy = Object::Instantiate(*original, &parent->transform());
        // Centred rows, filled left to right and top to bottom.
        const int column = position % columns;
        const int row = position / columns;
        // The last row may be short: of 7 products it holds 7 - 6 = 1, which then sits in the
        // middle.
        const int inRow = std::min(columns, count - row * columns);
        if (auto* rect = copy.GetComponent<RectTransform>()) {
            // Offsets from the centre, y pointing up: in a full row of 3 the first column is at
            // -330, and the top of 3 rows is at 250.
            rect->anchoredPosition = {
                (static_cast<float>(column) - static_cast<float>(inRow - 1) * 0.5f) * gridSpacing.x,
                (static_cast<float>(rows - 1) * 0.5f - static_cast<float>(row)) * gridSpacing.y};
        }
        if (auto* shopItem = copy.GetComponent<UIScrollItem_ShopItem>()) {
            shopItem->InitItem(*products[static_cast<std::size_t>(position)]);
            itemList.emplace_back(shopItem);
        }
    }
}

void UIPopup_Shop::Open() {
    // The sheet names the product in the language of the moment.
    if (PurchaseManager* purchases = PurchaseManager::instance()) {
        purchases->OfferProducts();
    }
    for (const ObjectRef<UIScrollItem_ShopItem>& row : itemList) {
        if (UIScrollItem_ShopItem* shown = row.Get()) {
            shown->RefreshItem(kGoldCategory);
        }
    }
}

void UIPopup_Shop::OnClosePopup() {
    PlayClickSound();
    UIPopup::OnClosePopup();
}

GameObject* UIPopup_Shop::GetDefaultFocus() const {
    for (const ObjectRef<UIScrollItem_ShopItem>& row : itemList) {
        const UIScrollItem_ShopItem* shown = row.Get();
        // Takes the first visible row that has a buy button; with no such row the pop-up names no
        // focus.
        if (shown != nullptr && shown->gameObject().activeSelf() && shown->buttonBuy.Get()) {
            return &shown->buttonBuy->gameObject();
        }
    }
    return nullptr;
}

}  // namespace gemfall
