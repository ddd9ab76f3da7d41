#pragma once

#include <glm/vec2.hpp>
#include <memory>
#include <vector>

#include "platform/core/ObjectRef.h"
#include "ui/popups/UIPopup.h"

namespace gemfall {

class GameObject;
class UIScrollItem_ShopItem;

// The gold shop: every product of the shop table as a row, bought through
// the store's sheet.
class UIPopup_Shop final : public UIPopup {
public:
    // The category of gold products, the ones the shop shows.
    static constexpr int kGoldCategory = 12;

    ObjectRef<GameObject> contentsParent;
    ObjectRef<GameObject> item;
    // In table order.
    std::vector<ObjectRef<UIScrollItem_ShopItem>> itemList;
    bool init = false;
    // The rows' grid: columns, and the distance between neighbours.
    int gridColumns = 3;
    glm::vec2 gridSpacing{330.0f, 250.0f};

    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<UIPopup_Shop>(*this);
    }
    void OnCloned(const CloneMap& map) override;

    // Builds the rows once.
    void InitList();
    void Open();
    void OnClosePopup() override;
    // The first product's buy button.
    GameObject* GetDefaultFocus() const override;
};

}  // namespace gemfall
