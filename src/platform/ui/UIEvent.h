#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace gemfall {

// Listeners of an interface event (a click, a new value). Listeners are
// called in place, without copies, so firing allocates nothing. A listener
// added while it fires is called from the next time on; removing all of them
// while it fires skips the rest of this time.
template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    void AddListener(Listener listener) {
        if (invoking_ > 0) {
            added_.push_back(std::move(listener));
        } else {
            listeners_.push_back(std::move(listener));
        }
    }
    void RemoveAllListeners() {
        if (invoking_ > 0) {
            clearPending_ = true;
            added_.clear();
        } else {
            listeners_.clear();
        }
    }
    int listenerCount() const { return static_cast<int>(listeners_.size() + added_.size()); }

    void Invoke(Args... args) {
        ++invoking_;
        for (std::size_t i = 0; i < listeners_.size() && !clearPending_; ++i) {
            listeners_[i](args...);
        }
        if (--invoking_ == 0) {
            if (clearPending_) {
                listeners_.clear();
                clearPending_ = false;
            }
            for (Listener& listener : added_) {
                listeners_.push_back(std::move(listener));
            }
            added_.clear();
        }
    }

private:
    std::vector<Listener> listeners_;
    std::vector<Listener> added_;
    int invoking_ = 0;
    bool clearPending_ = false;
};

}  // namespace gemfall
