#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/ObjectRef.h"
#include "platform/render/Sprite.h"
#include "ui/popups/UIPopup.h"

namespace gemfall {

class GameObject;
class Image;
class Text;

// A fighter joined the player's team: its picture on a stand and its name.
// It must be closed with its button; `finish(1)` follows the close.
class UIPopup_GetCharacter final : public UIPopup {
public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<UIPopup_GetCharacter>(*this);
    }
    void OnCloned(const CloneMap& map) override;

    // Where the fighter stands, and its picture there.
    ObjectRef<GameObject> characterPos;
    ObjectRef<Image> characterPicture;
    ObjectRef<Text> characterName;
    ObjectRef<GameObject> closeButton;
    std::function<void(int)> finishCallback;
    // The picture of a fighter's resource path (set by the scene).
    std::function<Sprite(const std::string&)> pictureSource;

    void Open(int characterNo, std::function<void(int)> finish);
    void OnClose();
    bool RefusesBackKey() const override { return true; }
    GameObject* GetDefaultFocus() const override;
};

}  // namespace gemfall
