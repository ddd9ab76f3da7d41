#pragma once

#include <vector>

#include "core/Immortal.h"
#include "core/OnMessage.h"
#include "core/UIMessage.h"

namespace gemfall {

// The message bus through which interface elements tell each other what the
// player chose. Every handler sees every message, synchronously, in
// registration order; a handler filters by messageID itself.
class UIMessageProcess final : public Immortal<UIMessageProcess> {
public:
    void AddListener(const OnMessage& handler);
    // Removes the first equal handler (same object, same method).
    void RemoveListener(const OnMessage& handler);
    // Delivers to every handler before returning. A handler added during the
    // delivery is reached by it too: the walk reads the list's current length.
    void ProcessMessage(const UIMessage& message);

    int listenerCount() const { return static_cast<int>(listenerList.size()); }

    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<UIMessageProcess>(*this);
    }

private:
    std::vector<OnMessage> listenerList;
    // Deliveries under way (a handler may post again).
    int delivering_ = 0;
};

}  // namespace gemfall
