#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/SceneSingleton.h"
#include "platform/core/ObjectRef.h"

namespace gemfall {

// Inactive scene objects kept for reuse, keyed by their template's name:
// fighter models, gems, thrown weapons and effects come and go many times a
// match, and a returned object is only deactivated and re-parented.
class SceneObjectPool final : public SceneSingleton<SceneObjectPool> {
public:
    // An active copy of the template: the oldest returned one of that name, or
    // a new copy named exactly as the template. It keeps whatever position and
    // parent it had; callers place it.
    GameObject& GetItem(const GameObject& templateObject);
    // Deactivates the item, puts it under the pool's object and keeps it under
    // its current name. An item already held is left alone.
    void ReturnItem(GameObject& item);

    // Objects held under that name.
    int GetHeldCount(std::string_view name) const;
    // Makes copies of the template, woken once, until `count` of them are
    // held: done before play so that play takes them without making any.
    void Reserve(const GameObject& templateObject, int count);

    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<SceneObjectPool>(*this);
    }

private:
    // First in, first out, without giving memory back: steady use of the pool
    // allocates nothing.
    class HeldList {
    public:
        void Push(GameObject& item);
        // The oldest live item, or null.
        GameObject* Pop();
        bool Contains(const GameObject& item) const;
        int Count() const;

    private:
        std::vector<ObjectRef<GameObject>> items_;
        std::size_t head_ = 0;
    };

    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const {
            return std::hash<std::string_view>{}(name);
        }
    };

    std::unordered_map<std::string, HeldList, NameHash, std::equal_to<>> itemList;
};

}  // namespace gemfall
