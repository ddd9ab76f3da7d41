#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace gemfall {

class Text;

// A marker at the screen's edge pointing at a gem carrier out of sight.
class UIIndicator final : public Component {
public:
    ObjectRef<Text> gemAmount;

    void SetGemAmount(int amount);

    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<UIIndicator>(*this);
    }

protected:
    void OnCloned(const CloneMap& map) override;
};

}  // namespace gemfall
