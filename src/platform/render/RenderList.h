#pragma once

#include <vector>

namespace gemfall {

// A component's place in its RenderList. Copies (Instantiate) start outside
// any list: the copy registers itself when it is enabled.
struct RenderListSlot {
    RenderListSlot() = default;
    RenderListSlot(const RenderListSlot&) {}
    RenderListSlot& operator=(const RenderListSlot&) { return *this; }
    int index = -1;
};

// The enabled drawables of one kind, kept by the components themselves as they
// are enabled and disabled, so that a renderer never walks the scene to find
// what to draw. Unordered: removal swaps the last one into the hole.
template <class T>
class RenderList {
public:
    void Add(T& item, RenderListSlot& slot) {
        if (slot.index >= 0) {
            return;
        }
        slot.index = static_cast<int>(items_.size());
        items_.push_back(&item);
        slots_.push_back(&slot);
    }
    void Remove(RenderListSlot& slot) {
        if (slot.index < 0) {
            return;
        }
        const auto at = static_cast<std::size_t>(slot.index);
        items_[at] = items_.back();
        slots_[at] = slots_.back();
        slots_[at]->index = slot.index;
        items_.pop_back();
        slots_.pop_back();
        slot.index = -1;
    }
    const std::vector<T*>& items() const { return items_; }

private:
    std::vector<T*> items_;
    std::vector<RenderListSlot*> slots_;
};

}  // namespace gemfall
