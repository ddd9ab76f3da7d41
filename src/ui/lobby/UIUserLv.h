#pragma once

#include <memory>

#include "platform/Component.h"

namespace gemfall {

// The player's level badge and experience gauge.
class UIUserLv final : public Component {
public:
    std::unique_ptr<Component> Clone() const override { return std::make_unique<UIUserLv>(*this); }

    void SetInfo(int grade, int exp);
};

}  // namespace gemfall
