#include "core/UIMessageProcess.h"

#include <algorithm>

namespace gemfall {

void UIMessageProcess::AddListener(const OnMessage& handler) {
    // Handlers of destroyed objects are dropped here, never during a delivery.
    if (delivering_ == 0) {
        std::erase_if(listenerList, [](const OnMessage& h) { return !h.IsAlive(); });
    }
    listenerList.push_back(handler);
}

void UIMessageProcess::RemoveListener(const OnMessage& handler) {
    const auto found = std::find(listenerList.begin(), listenerList.end(), handler);
    if (found != listenerList.end()) {
        listenerList.erase(found);
    }
}

void UIMessageProcess::ProcessMessage(const UIMessage& message) {
    ++delivering_;
    for (std::size_t i = 0; i < listenerList.size(); ++i) {
        // A copy: the handler may add listeners and move the list.
        const OnMessage handler = listenerList[i];
        if (handler.IsAlive()) {
            handler(message);
        }
    }
    --delivering_;
}

}  // namespace gemfall
