#pragma once

#include <memory>

#include "core/SceneSingleton.h"

namespace gemfall {

// Where push messages from a messaging service would arrive. The game sends
// and receives none; the instance only exists, made at start-up.
class PushMessageService final : public SceneSingleton<PushMessageService> {
public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<PushMessageService>(*this);
    }
};

}  // namespace gemfall
