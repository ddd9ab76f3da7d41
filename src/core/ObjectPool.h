#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace gemfall {

// Objects made in batches by a factory and handed out from a stack.
template <class T>
class ObjectPool {
public:
    ObjectPool(std::int16_t count, std::function<T()> factory)
        : count_(count > 0 ? count : std::int16_t{1}), create_fn(std::move(factory)) {
        objects.reserve(static_cast<std::size_t>(count_));
        Fill();
    }

    // An object from the stack; another batch is made first when it is empty.
    T pop() {
        if (objects.empty()) {
            Fill();
        }
        T object = std::move(objects.back());
        objects.pop_back();
        return object;
    }

    // Takes an object back; the pool has no upper limit.
    void push(T object) { objects.push_back(std::move(object)); }

    std::size_t size() const { return objects.size(); }

private:
    void Fill() {
        for (std::int16_t i = 0; i < count_; ++i) {
            objects.push_back(create_fn());
        }
    }

    // Batch size (at least 1: a batch of none would leave pop() nothing).
    std::int16_t count_;
    std::function<T()> create_fn;
    std::vector<T> objects;
};

}  // namespace gemfall
