#pragma once

#include <memory>

#include "data/TableRecords.h"
#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"
#include "platform/render/Sprite.h"

namespace gemfall {

class GameObject;
class Image;
class Text;

// One stage of the stage selection: its name and picture, and whether it is
// available, locked, coming soon, or the furthest one with its progress.
class UIScrollItem_Stage final : public Component {
public:
    ObjectRef<Text> stageName;
    ObjectRef<Image> stageImg;
    ObjectRef<Text> stepInfo;
    ObjectRef<Text> unlockConditionDesc;
    ObjectRef<GameObject> comingSoon;
    ObjectRef<GameObject> Lock;
    TableStageInfo info;
    // Position in the list, from 0.
    int stageNo = 0;
    // Pictures by resource path; set by the content.
    std::function<Sprite(const std::string& path)> pictureSource;

    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<UIScrollItem_Stage>(*this);
    }
    void OnCloned(const CloneMap& map) override;

    void InitItem(int position, const TableStageInfo& stage);
    void RefreshItem();
    // Tapped: posts StartPlay for an available stage.
    void OnSelect();
    bool IsAvailable() const;

protected:
    // A slot is a copy of a template: it binds its own button.
    void Awake() override;
};

}  // namespace gemfall
