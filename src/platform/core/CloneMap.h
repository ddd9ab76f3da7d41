#pragma once

#include <unordered_map>

#include "platform/core/ObjectRef.h"

namespace gemfall {

// Pairs every object and component of a template tree with its copy while
// Instantiate runs, so that components can re-point references that lead into
// their own tree.
class CloneMap {
public:
    void Add(const Object& original, Object& copy) { copies_[&original] = &copy; }

    // The copy of the referenced object when it belongs to the copied tree;
    // otherwise the same reference (it points outside and stays as it is).
    template <class T>
    ObjectRef<T> Remap(const ObjectRef<T>& ref) const {
        T* target = ref.Get();
        if (target == nullptr) {
            return ref;
        }
        const auto found = copies_.find(target);
        return found == copies_.end() ? ref : ObjectRef<T>(static_cast<T*>(found->second));
    }

private:
    std::unordered_map<const Object*, Object*> copies_;
};

}  // namespace gemfall
