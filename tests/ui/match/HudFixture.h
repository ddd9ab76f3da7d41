#pragma once

#include <string>
#include <vector>

#include "content/HudBuilder.h"
#include "data/CSVReader.h"
#include "data/DataFixture.h"
#include "data/TableManager.h"
#include "fighter/FighterFixture.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/Text.h"
#include "ui/UIManager.h"
#include "ui/match/UIHPInfo.h"
#include "ui/match/UIIndicator.h"
#include "ui/match/UIPlay.h"

namespace gemfall::test {

// The fighters' arena with the HUD laid out by its builder and shown as a
// match shows it, and a main camera looking down on the floor.
class HudTest : public FighterTest {
protected:
    HudTest() {
        // The HUD's labels and notices are words of the shipped table.
        TableManager& tables = TableManager::instance();
        savedWords_ = tables.LanguageList;
        const std::filesystem::path folder = CSVReader::GetDataFolder();
        CSVReader::SetDataFolder(ShippedAssets());
        const std::optional<CSVRows> words = CSVReader::ReadFile("Table/Table_Language");
        CSVReader::SetDataFolder(folder);
        tables.FileLanguage(words ? &*words : nullptr);
        GameObject& cameraObject = GameObject::Create("Main Camera");
        cameraObject.SetTag("MainCamera");
        camera_ = &cameraObject.AddComponent<Camera>();
        cameraObject.transform().SetPosition({0.0f, 14.0f, -10.0f});
        cameraObject.transform().SetEulerAngles({55.0f, 0.0f, 0.0f});
        hud_ = &HudBuilder::Build();
        // The interface root brings the bus's messages to the HUD.
        GameObject::Create("UIManager").AddComponent<UIManager>().UI_Play = hud_;
        hud_->InitUI();
        hud_->InitPlay();
        // One frame lays the interface out.
        Step();
    }

    ~HudTest() override { TableManager::instance().LanguageList = savedWords_; }

    static std::string TextOf(const ObjectRef<Text>& text) {
        return text ? text->text() : std::string("<none>");
    }
    static bool Shown(const ObjectRef<GameObject>& element) {
        return element && element->activeSelf();
    }
    template <class T>
    static bool Shown(const ObjectRef<T>& element) {
        return element && element->gameObject().activeSelf();
    }
    // Frames of the fixed 1/60 s step in `seconds`.
    static int Frames(float seconds) { return static_cast<int>(seconds * 60.0f + 0.5f); }

    Camera* camera_ = nullptr;
    OrderedMap<int, LanguageData> savedWords_;
    UIPlay* hud_ = nullptr;
};

}  // namespace gemfall::test
