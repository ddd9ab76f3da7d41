#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "EngineFixture.h"
#include "MainScene.h"
#include "TempDir.h"
#include "app/SceneBuilders.h"
#include "audio/SoundManager.h"
#include "data/CSVReader.h"
#include "data/DataFixture.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/WallClock.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "profile/UserDataManager.h"
#include "shell/GameManager.h"
#include "ui/UIGlobal.h"
#include "ui/UIManager.h"
#include "ui/lobby/UIGoldGem.h"
#include "ui/lobby/UIMain.h"
#include "ui/lobby/UIUserLv.h"
#include "ui/popups/UIPopupManager.h"

namespace gemfall::test {

// The game's main scene as it starts, headless, on the shipped tables with a
// new profile in a settings store of its own and a clock at noon of a fixed
// day: the lobby up, as the player first sees it.
class LobbyTest : public EngineTest {
protected:
    LobbyTest() {
        auto clock = std::make_unique<ManualWallClock>(0, 9 * 3600);
        clock->SetLocal(CivilTime{2026, 12, 23, 12, 0, 0});
        engine().SetWallClock(std::move(clock));
        EXPECT_TRUE(Prefs::Open(dir_.path()));
        LoadIntoLobby(engine());
        ui_ = UIManager::instance();
        main_ = ui_->GetMainUI();
        level_ = ui_->GetGlobalUI()->GetLvExp();
        gold_ = ui_->GetGlobalUI()->GetGoldGem();
        popups_ = ui_->GetPopup();
        // The interface laid out, and the start's sounds over.
        Step(Frames(1.0f));
    }
    ~LobbyTest() override {
        Prefs::Close();
    }

    static UserDataManager& Profile() { return *UserDataManager::instance(); }
    // Frames of the fixed 1/60 s step in `seconds`.
    static int Frames(float seconds) { return static_cast<int>(seconds * 60.0f + 0.5f); }
    static std::string TextOf(const ObjectRef<Text>& text) {
        return text ? text->text() : std::string("<none>");
    }
    static bool Shown(const ObjectRef<GameObject>& object) {
        return object && object->activeInHierarchy();
    }

    // An element of the lobby by its path under the lobby's own object.
    GameObject& Named(const std::string& path) {
        Transform* found = main_->transform().FindPath(path);
        EXPECT_NE(found, nullptr) << path;
        return found != nullptr ? found->gameObject() : main_->gameObject();
    }
    void Click(const std::string& path) {
        if (auto* button = Named(path).GetComponent<Button>()) {
            button->onClick.Invoke();
        } else {
            ADD_FAILURE() << path << " is no button";
        }
    }
    bool ClickSounds() const {
        const AudioSource* player = SoundManager::instance()->SoundPlayer01.Get();
        return player != nullptr && player->isPlaying();
    }
    void CloseAllPopups() {
        while (popups_->ClosePopup(false)) {
        }
    }

    UIManager* ui_ = nullptr;
    UIMain* main_ = nullptr;
    UIUserLv* level_ = nullptr;
    UIGoldGem* gold_ = nullptr;
    UIPopupManager* popups_ = nullptr;

private:
    TempDir dir_{"lobby"};
    ShippedDataFolder data_;
};

}  // namespace gemfall::test
