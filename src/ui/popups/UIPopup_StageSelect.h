#pragma once

#include <glm/vec2.hpp>
#include <memory>
#include <vector>

#include "core/UIMessage.h"
#include "platform/core/ObjectRef.h"
#include "ui/popups/UIPopup.h"

namespace gemfall {

class GameObject;
class UIScrollItem_Stage;

// The way into a match: every stage of the stage table as a slot, unlocked
// in order; tapping an available one starts it at step 1.
class UIPopup_StageSelect final : public UIPopup {
public:
    ObjectRef<GameObject> contentsParent;
    ObjectRef<GameObject> item;
    ObjectRef<GameObject> buttonClose;
    // Both in table order.
    std::vector<ObjectRef<UIScrollItem_Stage>> itemList;
    std::vector<ObjectRef<UIScrollItem_Stage>> itemListSort;
    ObjectRef<UIScrollItem_Stage> selectItem;
    bool init = false;
    // The slots' grid: columns, and the distance between neighbours.
    int gridColumns = 5;
    glm::vec2 gridSpacing{220.0f, 250.0f};

    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<UIPopup_StageSelect>(*this);
    }
    void OnCloned(const CloneMap& map) override;

    // Builds the slots once.
    void InitList();
    void Open();
    void ProcessMessage(const UIMessage& message);
    void OnSelect();
    void OnClosePopup() override;
    void ClosePopup() override;
    // The furthest stage the player may play.
    GameObject* GetDefaultFocus() const override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool listening_ = false;
};

}  // namespace gemfall
