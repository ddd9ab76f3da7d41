/*
 * Lends goods pictures to frames and takes them back, so that a picture once made serves again.
 * SetGoodsItem returns a frame's old picture before it asks GetGoodsItem for the new one. The
 * object's name is the pool's key from copy to return, so a lent picture must keep its name.
 */
#include "ui/lobby/UIGoodsList.h"

#include <glm/vec3.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace gemfall {

// Only the frame's first child is looked at, so a frame should hold nothing but its picture.
GameObject* UIGoodsList::SetGoodsItem(Transform& parent, std::string_view goodsName) {
    if (parent.childCount() > 0) {
        GameObject& shown = parent.GetChild(0).gameObject();
        if (shown.name() == goodsName) {
            return &shown;
        }
        ReturnGoodsItem(shown);
    }
    GameObject* goods = GetGoodsItem(goodsName);
    if (goods == nullptr) {
        return nullptr;
    }
    goods->SetActive(true);
    goods->transform().SetParent(&parent, false);
    goods->transform().SetLocalPosition(glm::vec3(0.0f));
    goods->transform().SetLocalScale(glm::vec3(1.0f));
    return goods;
}

GameObject* UIGoodsList::GetGoodsItem(std::string_view goods) {
    if (const auto held = goodsList.find(goods); held != goodsList.end()) {
        std::vector<ObjectRef<GameObject>>& list = held->second;
        while (!list.empty()) {
            // A pooled picture that has since been destroyed reads as null; its entry is dropped
            // and the next one tried.
            GameObject* first = list.front().Get();
            list.erase(list.begin());
            if (first != nullptr) {
                first->SetActive(true);
                return first;
            }
        }
    }
    const auto found = goodsTemplates.find(goods);
    const GameObject* source = found != goodsTemplates.end() ? found->second.Get() : nullptr;
    if (source == nullptr) {
        Log::Warning("No goods picture named ", goods);
        return nullptr;
    }
    GameObject& copy = Object::Instantiate(*source);
    copy.SetName(std::string(goods));
    copy.SetActive(true);
    return &copy;
}

void UIGoodsList::ReturnGoodsItem(GameObject& goods) {
    goods.SetActive(false);
    goods.transform().SetParent(&transform(), false);
    goodsList[goods.name()].emplace_back(&goods);
}

}  // namespace gemfall
