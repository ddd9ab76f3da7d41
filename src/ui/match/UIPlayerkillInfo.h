#pragma once

#include <memory>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace gemfall {

class Text;

// One line of the kill feed: who slew whom.
class UIPlayerkillInfo final : public Component {
public:
    ObjectRef<Text> killUserName;
    ObjectRef<Text> killedUserName;
    // Scaled seconds at which the showing line hides itself; the HUD keeps it.
    double hideAt = 0.0;

    void SetInfo(std::string_view from, std::string_view to);

    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<UIPlayerkillInfo>(*this);
    }

protected:
    void OnCloned(const CloneMap& map) override;
};

}  // namespace gemfall
