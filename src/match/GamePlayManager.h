#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "core/SceneSingleton.h"
#include "platform/ObjectRef.h"

namespace gemfall {

class FootPrint;
class GameObject;
struct Material;

// The match controller. Here only what the stage asks of it: the gem
// template and the fighters alive and in the running.
class GamePlayManager final : public SceneSingleton<GamePlayManager> {
public:
    // The gem template the stage lays on its gem points.
    ObjectRef<GameObject> DropItem;
    // The healing-item template dropped where a fighter died.
    ObjectRef<GameObject> HPItem;
    // Healing items lying on the arena or being drawn in.
    std::vector<ObjectRef<GameObject>> createHPItemList;
    // Fighters alive and in the running.
    std::vector<ObjectRef<GameObject>> characterListLive;
    // The look of a fighter under spawn protection.
    std::shared_ptr<Material> CharacterImmortal;
    // Lends a footprint from the match's pool; none while unset.
    std::function<FootPrint*()> footPrintSource;

    FootPrint* GetFootPrint() const { return footPrintSource ? footPrintSource() : nullptr; }

    const std::vector<ObjectRef<GameObject>>& GetCharacterListLive() const {
        return characterListLive;
    }

    // Forgets a healing item that was taken or given back.
    void RemoveHPItem(GameObject& item) {
        std::erase(createHPItemList, ObjectRef<GameObject>(&item));
    }

    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<GamePlayManager>(*this);
    }
};

}  // namespace gemfall
