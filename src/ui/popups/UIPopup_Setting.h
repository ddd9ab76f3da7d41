#pragma once

#include <memory>
#include <string>

#include "platform/core/ObjectRef.h"
#include "ui/popups/UIPopup.h"

namespace gemfall {

class GameObject;
class Text;

// The device settings: sound and notifications on or off, the interface
// language (Korean or English), the game's store page to rate it and the
// way to the nickname. Each change takes effect and is stored at once.
class UIPopup_Setting final : public UIPopup {
public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<UIPopup_Setting>(*this);
    }
    void OnCloned(const CloneMap& map) override;

    // Set by the scene: the captions of the four buttons.
    ObjectRef<Text> Sound;
    ObjectRef<Text> Notification;
    ObjectRef<Text> Language;
    ObjectRef<Text> Review;
    ObjectRef<GameObject> soundButton;
    // The game's store page (set by the scene from the build settings).
    std::string storePageUrl;

    // The word texts last shown on the first three captions, without the
    // state after them.
    std::string sound;
    std::string notification;
    std::string language;

    // Fills the captions; the global bar goes while the pop-up is up.
    void Open();
    void ClosePopup() override;
    void OnClose();

    void SetSound();
    void SetNotification();
    void SetLanguage();
    void SetReview();

    void OnSound();
    void OnNotification();
    void OnLanguage();
    void OnReview();
    void OnChangeNickName();

    GameObject* GetDefaultFocus() const override;

protected:
    // The captions follow a change of language made anywhere.
    void Awake() override;

private:
    void FillLabels();
};

}  // namespace gemfall
