#pragma once

#include <filesystem>
#include <string>

#include "EngineFixture.h"
#include "MainScene.h"
#include "app/SceneBuilders.h"
#include "data/CSVReader.h"
#include "data/DataFixture.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/InputState.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFixture.h"
#include "profile/UserDataManager.h"
#include "shell/GameManager.h"
#include "ui/UIManager.h"
#include "ui/popups/UIPopupGameResult.h"
#include "ui/popups/UIPopupManager.h"
#include "ui/popups/UIPopup_GetCharacter.h"
#include "ui/popups/UIPopup_LevelUp.h"

namespace gemfall::test {

// The game's main scene on the shipped tables, loaded into the lobby as the
// game starts: the real interface root, lobby, HUD and pop-up stack.
class InterfaceTest : public EngineTest {
protected:
    InterfaceTest() : InterfaceTest(new ScriptedInputWindow) {}
    explicit InterfaceTest(ScriptedInputWindow* window)
        : EngineTest(WithWindow(window)), window_(window) {
        LoadIntoLobby(engine());
        ui_ = UIManager::instance();
        popups_ = ui_->GetPopup();
        // One frame lays the lobby out.
        Step();
    }
    UserDataManager& Profile() { return *UserDataManager::instance(); }

    static EngineOptions WithWindow(ScriptedInputWindow* window) {
        EngineOptions options = MakeOptions();
        options.window.reset(window);
        return options;
    }

    // Queues an input write for the next frame.
    void Queue(std::function<void(InputState&)> write) {
        window_->pending.push_back(std::move(write));
    }
    // A key goes down and comes up in the next frame.
    void Press(Key key) {
        Queue([key](InputState& in) {
            in.keysPressed.set(static_cast<std::size_t>(key));
            in.keysHeld.reset(static_cast<std::size_t>(key));
        });
        Step();
    }
    void PressBack() { Press(Key::Escape); }
    // The mouse clicks the middle of an element of the last layout.
    void Click(const GameObject& element) {
        const auto* rect = element.GetComponent<RectTransform>();
        ASSERT_NE(rect, nullptr) << element.name();
        const glm::vec2 at = rect->screenRect().center();
        window_->QueueDown(at);
        Step();
        window_->QueueUp(at);
        Step();
    }

    // Runs a result's play-out to its buttons, taking the grade-up and
    // new-fighter pop-ups on the way as a player would.
    bool PlayOut(const UIPopupGameResult& shown) {
        for (int i = 0; i < 60 * 20 && !shown.rewardDoubleEnable; ++i) {
            if (popups_->IsOpen(*popups_->Pop_LevelUp)) {
                popups_->Pop_LevelUp->GetComponent<UIPopup_LevelUp>()->OnClose();
            } else if (popups_->IsOpen(*popups_->Popup_GetCharacter)) {
                popups_->Popup_GetCharacter->GetComponent<UIPopup_GetCharacter>()->OnClose();
            }
            Step();
        }
        return shown.rewardDoubleEnable;
    }

    static bool Shown(const ObjectRef<GameObject>& object) {
        return object && object->activeInHierarchy();
    }
    static std::string TextOf(const ObjectRef<Text>& text) {
        return text ? text->text() : std::string("<none>");
    }

    ScriptedInputWindow* window_ = nullptr;
    UIManager* ui_ = nullptr;
    UIPopupManager* popups_ = nullptr;

private:
    ShippedDataFolder data_;
};

}  // namespace gemfall::test
