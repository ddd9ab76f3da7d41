#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace gemfall {

// Listeners of an interface event (a click, a new value). Listeners added
// while it fires wait for the next time.
template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    void AddListener(Listener listener) { listeners_.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners_.clear(); }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }

    void Invoke(Args... args) {
        const std::size_t count = listeners_.size();
        for (std::size_t i = 0; i < count && i < listeners_.size(); ++i) {
            // A copy: the listener may clear the list it lives in.
            Listener listener = listeners_[i];
            listener(args...);
        }
    }

private:
    std::vector<Listener> listeners_;
};

}  // namespace gemfall
