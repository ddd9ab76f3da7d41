#pragma once

#include <string_view>

#include "platform/render/Sprite.h"

namespace gemfall {

// The pictures of goods, drawn in code and named as the tables name them:
// the chests ("Chest_Wood", "Chest_Silver", "Chest_Gold", "Chest_Epic"),
// fighter cards ("Goods_Card") and gold from a few coins to a heap
// ("Goods_Gold_01" .. "Goods_Gold_03").
class GoodsPictures {
public:
    // Every name drawn here.
    static constexpr std::string_view kNames[] = {
        "Chest_Wood",    "Chest_Silver",  "Chest_Gold",    "Chest_Epic",
        "Goods_Card",    "Goods_Gold_01", "Goods_Gold_02", "Goods_Gold_03",
        "Goods_Gold_04", "Goods_Gold_05", "Goods_Gold_06",
    };

    // Made once, shared after; null for a name not drawn here.
    static const Sprite* ForGoods(std::string_view name);
};

}  // namespace gemfall
