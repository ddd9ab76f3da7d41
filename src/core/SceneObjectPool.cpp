#include "core/SceneObjectPool.h"

#include <algorithm>

namespace gemfall {

void SceneObjectPool::HeldList::Push(GameObject& item) {
    // Reuse the space of items already handed out before growing.
    if (head_ > 0 && items_.size() == items_.capacity()) {
        items_.erase(items_.begin(), items_.begin() + static_cast<std::ptrdiff_t>(head_));
        head_ = 0;
    }
    items_.emplace_back(&item);
}

GameObject* SceneObjectPool::HeldList::Pop() {
    while (head_ < items_.size()) {
        GameObject* item = items_[head_++].Get();
        if (head_ == items_.size()) {
            items_.clear();
            head_ = 0;
        }
        // An item destroyed while held is skipped.
        if (item != nullptr) {
            return item;
        }
    }
    return nullptr;
}

bool SceneObjectPool::HeldList::Contains(const GameObject& item) const {
    return std::any_of(items_.begin() + static_cast<std::ptrdiff_t>(head_), items_.end(),
                       [&](const ObjectRef<GameObject>& held) { return held.Get() == &item; });
}

int SceneObjectPool::HeldList::Count() const {
    return static_cast<int>(std::count_if(items_.begin() + static_cast<std::ptrdiff_t>(head_),
                                          items_.end(),
                                          [](const ObjectRef<GameObject>& held) { return held; }));
}

GameObject& SceneObjectPool::GetItem(const GameObject& templateObject) {
    const auto found = itemList.find(std::string_view(templateObject.name()));
    if (found != itemList.end()) {
        if (GameObject* item = found->second.Pop()) {
            item->SetActive(true);
            return *item;
        }
    }
    // The copy keeps the template's name, so it comes back under the same key.
    GameObject& copy = Object::Instantiate(templateObject);
    copy.SetActive(true);
    return copy;
}

void SceneObjectPool::Reserve(const GameObject& templateObject, int count) {
    for (int held = GetHeldCount(templateObject.name()); held < count; ++held) {
        GameObject& copy = Object::Instantiate(templateObject);
        // Woken here, so that its first use costs no more than any other.
        copy.SetActive(true);
        ReturnItem(copy);
    }
}

void SceneObjectPool::ReturnItem(GameObject& item) {
    if (item.IsDestroyed()) {
        Log::Warning("A destroyed object was returned to the pool");
        return;
    }
    auto found = itemList.find(std::string_view(item.name()));
    // Handing one object out twice would give two users the same object.
    if (found != itemList.end() && item.transform().parent() == &transform() &&
        !item.activeSelf() && found->second.Contains(item)) {
        Log::Warning("The pool already holds ", item.name(), "; returned twice");
        return;
    }
    item.SetActive(false);
    item.transform().SetParent(&transform());
    if (found == itemList.end()) {
        found = itemList.emplace(item.name(), HeldList{}).first;
    }
    found->second.Push(item);
}

int SceneObjectPool::GetHeldCount(std::string_view name) const {
    const auto found = itemList.find(name);
    return found == itemList.end() ? 0 : found->second.Count();
}

}  // namespace gemfall
