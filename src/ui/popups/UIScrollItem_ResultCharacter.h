#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace gemfall {

struct GameResultCharacterInfo;
class GameObject;
class Text;

// One fighter's row of a result list: its place, name and kills (or gems),
// the player's own row marked.
class UIScrollItem_ResultCharacter final : public Component {
public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<UIScrollItem_ResultCharacter>(*this);
    }
    void OnCloned(const CloneMap& map) override;

    ObjectRef<Text> name;
    ObjectRef<Text> rank;
    ObjectRef<Text> gemAmount;
    ObjectRef<Text> killCount;
    ObjectRef<GameObject> select;

    // `type` 0 shows the gems, any other the kills.
    void SetInfo(int type, const GameResultCharacterInfo& info);
    void SetSelect(bool selected);
};

}  // namespace gemfall
