#pragma once

#include <atomic>
#include <memory>
#include <mutex>

namespace gemfall {

// A plain object of which the process has exactly one, made on first use.
// Creation takes a lock, so a lookup from another thread cannot make a second.
template <class T>
class Singleton {
public:
    static T& instance() {
        T* existing = m_instance.load(std::memory_order_acquire);
        if (existing == nullptr) {
            std::lock_guard lock(_syncobj);
            existing = m_instance.load(std::memory_order_relaxed);
            if (existing == nullptr) {
                storage = std::make_unique<T>();
                existing = storage.get();
                m_instance.store(existing, std::memory_order_release);
            }
        }
        return *existing;
    }

protected:
    Singleton() = default;

private:
    static inline std::atomic<T*> m_instance{nullptr};
    static inline std::mutex _syncobj;
    static inline std::unique_ptr<T> storage;
};

}  // namespace gemfall
