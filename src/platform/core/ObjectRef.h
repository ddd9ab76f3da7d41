#pragma once

#include "platform/core/Object.h"

namespace gemfall {

// Weak handle to a scene object or component. It never dangles: once the
// object is destroyed, Get() returns null. Cheap to copy (two integers).
template <class T>
class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(T* object) {
        if (object != nullptr && !object->IsDestroyed()) {
            handle_ = object->GetHandle();
        }
    }
    ObjectRef(T& object) : ObjectRef(&object) {}

    // The object, or null when it was destroyed or never set.
    T* Get() const { return static_cast<T*>(Object::Resolve(handle_)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    void Reset() { handle_ = {}; }

    friend bool operator==(const ObjectRef& a, const ObjectRef& b) {
        return a.handle_.slot == b.handle_.slot && a.handle_.generation == b.handle_.generation;
    }

private:
    Object::Handle handle_;
};

}  // namespace gemfall
