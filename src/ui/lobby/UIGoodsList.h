#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/SceneSingleton.h"
#include "platform/core/ObjectRef.h"

namespace gemfall {

class GameObject;
class Transform;

// The small pictures of goods (chests, gold piles, cards) that widgets put
// in their frames, lent from a pool by name and given back when a frame
// shows something else.
class UIGoodsList final : public SceneSingleton<UIGoodsList> {
public:
    using NameMap = std::map<std::string, std::vector<ObjectRef<GameObject>>, std::less<>>;

    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<UIGoodsList>(*this);
    }

    // The picture templates by goods name, made by the content: elements
    // that cover the frame they are put in.
    std::map<std::string, ObjectRef<GameObject>, std::less<>> goodsTemplates;
    // Pictures given back, by name, first to be lent at the front.
    NameMap goodsList;

    // Puts the picture named `goodsName` in `parent` and returns it. A frame
    // that already shows that picture keeps it; any other picture it shows
    // first goes back to the pool. Null when there is no such picture.
    GameObject* SetGoodsItem(Transform& parent, std::string_view goodsName);
    // An active picture of that name: the first one given back, else a new
    // copy of its template named `goods`; null without a template.
    GameObject* GetGoodsItem(std::string_view goods);
    // Hides the picture and keeps it under the pool's own node.
    void ReturnGoodsItem(GameObject& goods);
};

}  // namespace gemfall
