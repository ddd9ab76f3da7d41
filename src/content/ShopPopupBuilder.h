#pragma once

namespace gemfall {

class Transform;
class UIPopupManager;

// Lays out the gold shop (a grid of products with their store prices) and
// the card shop (a row of card slots with their fighters' progress and the
// countdown to the next offer); fills the manager's references.
class ShopPopupBuilder {
public:
    static void Build(Transform& root, UIPopupManager& manager);
};

}  // namespace gemfall
