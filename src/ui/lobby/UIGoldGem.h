#pragma once

#include <memory>

#include "platform/Component.h"

namespace gemfall {

// The gold counter of the global bar.
class UIGoldGem final : public Component {
public:
    // Set while the lobby layout is on.
    bool enable = false;

    std::unique_ptr<Component> Clone() const override { return std::make_unique<UIGoldGem>(*this); }

    void SetGold(int amount);
    void RefreshGold(int addAmount);
    // Shows the gold panel when `gold`; `rank` is not used.
    void Show(bool rank, bool gold);
    void SetEnable(bool flag) { enable = flag; }
};

}  // namespace gemfall
