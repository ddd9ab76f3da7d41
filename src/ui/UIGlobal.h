#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace gemfall {

class UIGoldGem;
class UIUserLv;

// The bar that stays on screen in the lobby and over the match result: the
// gold counter and the player's level badge.
class UIGlobal final : public Component {
public:
    ObjectRef<UIGoldGem> UI_GoldGem;
    ObjectRef<UIUserLv> LvExp;

    std::unique_ptr<Component> Clone() const override { return std::make_unique<UIGlobal>(*this); }
    void OnCloned(const CloneMap& map) override;

    UIGoldGem* GetGoldGem() const;
    UIUserLv* GetLvExp() const;

    // The gold counter shows the profile's gold.
    void InitUI();
    void ShowGoldGem(bool show);
    void ShowLvExp(bool show);
};

}  // namespace gemfall
