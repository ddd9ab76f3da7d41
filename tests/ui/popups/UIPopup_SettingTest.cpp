/*
 * Drives the settings popup and checks that each switch reaches the caption, the profile and the
 * platform behind it. The tests run in the lobby fixture and call the popup's handlers directly
 * once it is open. For sound and notifications the profile stores 1 for off and 0 for on, the
 * reverse of the services' own flags. The last test builds its own engines, one after the other on
 * one data folder, to show that the choices outlive a restart.
 */
#include <gtest/gtest.h>

#include <string>

#include "TempDir.h"
#include "audio/SoundManager.h"
#include "data/TableManager.h"
#include "data/WordID.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Application.h"
#include "platform/services/LocalNotifications.h"
#include "platform/store/Prefs.h"
#include "ui/InterfaceFixture.h"
#include "ui/UIGlobal.h"
#include "ui/lobby/UIGoldGem.h"
#include "ui/lobby/UIMain.h"
#include "ui/popups/UIPopup_Notice.h"
#include "ui/popups/UIPopup_Setting.h"

namespace gemfall::test {
namespace {

// Returns a std::string, so that callers can append the ON or OFF that the switch captions carry.
std::string WordOf(int id, LanguageType language) {
    return std::string(TableManager::instance().GetLanguageText(id, language));
}

// Switches between two languages: KOR gives ENG, and anything else gives KOR. Applied twice to
// either of the two, it returns the one it began with.
LanguageType OtherLanguage(LanguageType language) {
    return language == LanguageType::KOR ? LanguageType::ENG : LanguageType::KOR;
}

class SettingTest : public InterfaceTest {
protected:
    // Opened as the player does, with the lobby's gear.
    UIPopup_Setting& OpenSettings() {
        Transform* gear = ui_->GetMainUI()->transform().FindPath("ButtonSetting");
        EXPECT_NE(gear, nullptr);
        // The EXPECT above doesn't stop the helper, so a missing gear must not be dereferenced.
        // The check that the popup is open then runs as well.
        if (gear != nullptr) {
            Click(gear->gameObject());
        }
        EXPECT_TRUE(popups_->IsOpen(*popups_->Popup_Setting));
        return *popups_->Popup_Setting->GetComponent<UIPopup_Setting>();
    }
    LanguageType Language() { return static_cast<LanguageType>(Profile().GetLanguageType()); }
    // Looks the caption up anew at each call, so it reads the text as it stands after a language
    // switch.
    std::string BattleCaption() {
        Transform* caption = ui_->GetMainUI()->transform().FindPath("ButtonGameStart/Caption/Text");
        return caption != nullptr ? caption->gameObject().GetComponent<Text>()->text() : "";
    }
};

TEST_F(SettingTest, SoundOffFreezesWhatPlaysAndSoundOnResumesIt) {
    // Taken before the popup opens, so the same source is watched through both switches.
    const AudioSource* music = SoundManager::instance()->BGPlayer.Get();
    ASSERT_NE(music, nullptr);
    ASSERT_TRUE(music->isPlaying()) << "the lobby music plays";
    UIPopup_Setting& settings = OpenSettings();
    const std::string word = WordOf(WordID::Sound, Language());
    EXPECT_EQ(TextOf(settings.Sound), word + "ON");

    settings.OnSound();
    EXPECT_EQ(TextOf(settings.Sound), word + "OFF");
    EXPECT_EQ(Profile().GetSoundState(), 1);
    EXPECT_TRUE(AudioListener::IsPaused());
    // Many frames pass while the listener is paused. The source has to count as playing all that
    // time, or there would be nothing to resume.
    Step(120);
    EXPECT_TRUE(music->isPlaying()) << "paused where it was, not stopped";

    settings.OnSound();
    EXPECT_EQ(TextOf(settings.Sound), word + "ON");
    EXPECT_EQ(Profile().GetSoundState(), 0);
    EXPECT_FALSE(AudioListener::IsPaused());
    EXPECT_TRUE(music->isPlaying());
}

TEST_F(SettingTest, NotificationsSwitchOffAndOnAndTheGlobalBarStepsAside) {
    const UIGlobal* global = ui_->GetGlobalUI();
    UIPopup_Setting& settings = OpenSettings();
    EXPECT_FALSE(global->GetGoldGem()->gameObject().activeInHierarchy());
    const std::string word = WordOf(WordID::Notifications, Language());
    EXPECT_EQ(TextOf(settings.Notification), word + "ON");
    settings.OnNotification();
    EXPECT_EQ(TextOf(settings.Notification), word + "OFF");
    EXPECT_EQ(Profile().GetNotificationState(), 1);
    EXPECT_FALSE(LocalNotifications::Shared().IsEnabled());
    settings.OnNotification();
    EXPECT_EQ(Profile().GetNotificationState(), 0);
    EXPECT_TRUE(LocalNotifications::Shared().IsEnabled());

    // Closed with the back key and not with a handler, so this also covers the way back to the
    // lobby and the return of the global bar.
    PressBack();
    EXPECT_FALSE(popups_->IsOpen(*popups_->Popup_Setting));
    EXPECT_TRUE(global->GetGoldGem()->gameObject().activeInHierarchy());
}

TEST_F(SettingTest, TheLanguageSwitchRefillsTheLobbyAndEveryOpenPopupAtOnce) {
    const LanguageType first = Language();
    // A notice is open under the settings: its word follows too.
    UIPopup_Notice* notice =
        popups_->OpenPopup_Notice(UIPopupOKStype::OKOnly, WordID::NoNetwork, nullptr);
    ASSERT_NE(notice, nullptr);
    UIPopup_Setting& settings = *popups_->OpenPopup_Setting();
    Step();
    // Starting from KOR, the passes expect ENG and then KOR; the starting language is not assumed.
    // No frame runs between OnLanguage and the checks, so the texts have to be refilled within the
    // call itself.
    for (const LanguageType language : {OtherLanguage(first), first}) {
        settings.OnLanguage();
        EXPECT_EQ(Language(), language);
        EXPECT_EQ(BattleCaption(), WordOf(WordID::Battle, language));
        EXPECT_EQ(TextOf(notice->notice), WordOf(WordID::NoNetwork, language));
        EXPECT_EQ(TextOf(settings.Language), WordOf(WordID::Language, language));
        EXPECT_EQ(TextOf(settings.Sound), WordOf(WordID::Sound, language) + "ON");
        EXPECT_EQ(TextOf(settings.Review), WordOf(WordID::RateGame, language));
    }
}

TEST_F(SettingTest, ReviewOpensTheStorePageOfTheBuildSettings) {
    // The standard command "true" does nothing and succeeds, so no browser opens during the test.
    // The setting belongs to the whole process and is put back at the end.
    Application::SetOpenURLProgram("true");
    UIPopup_Setting& settings = OpenSettings();
    // Searching backwards from position 0 can match only at the very start, so this tests the
    // prefix.
    ASSERT_EQ(settings.storePageUrl.rfind("https://", 0), 0u) << settings.storePageUrl;
    LogCapture log;
    settings.OnReview();
    EXPECT_TRUE(log.Contains("Opening " + settings.storePageUrl + " with true"));
    EXPECT_TRUE(popups_->IsOpen(*popups_->Popup_Setting)) << "the settings stay";
    Application::SetOpenURLProgram("");
}

// Headless, on the fixed step with a fixed seed.
EngineOptions Headless() {
    EngineOptions options;
    options.seed = 12345;
    return options;
}

// Two starts of the game on one data folder.
TEST(SettingRestartTest, SoundLanguageAndNotificationsStayAsChosenAfterARestart) {
    // Declared outside the block below, so the folder outlives the first engine and the second one
    // finds what was saved.
    TempDir dir("settings-restart");
    ShippedDataFolder data;
    LanguageType chosen = LanguageType::KOR;
    {
        Engine engine(Headless());
        // The store is opened before the lobby loads, so that the game starts from what this
        // folder holds.
        ASSERT_TRUE(Prefs::Open(dir.path()));
        LoadIntoLobby(engine);
        UIPopup_Setting& settings = *UIManager::instance()->GetPopup()->OpenPopup_Setting();
        engine.RunFrame();
        settings.OnSound();
        settings.OnNotification();
        settings.OnLanguage();
        // Read back from the profile after the switch, so the test needs no assumption about the
        // language a fresh folder starts with.
        chosen = static_cast<LanguageType>(UserDataManager::instance()->GetLanguageType());
        // The store is closed before the block ends and the first engine goes, and the second
        // start opens it again on the same folder.
        Prefs::Close();
    }
    // The switch is the process's: only the profile can turn it off again.
    LocalNotifications::Shared().SetEnabled(true);
    Engine engine(Headless());
    ASSERT_TRUE(Prefs::Open(dir.path()));
    LoadIntoLobby(engine);
    engine.RunFrame();
    const UserDataManager& profile = *UserDataManager::instance();
    EXPECT_EQ(profile.GetSoundState(), 1);
    EXPECT_TRUE(AudioListener::IsPaused()) << "the game starts silent";
    EXPECT_FALSE(LocalNotifications::Shared().IsEnabled());
    EXPECT_EQ(static_cast<LanguageType>(profile.GetLanguageType()), chosen);
    Transform* caption =
        UIManager::instance()->GetMainUI()->transform().FindPath("ButtonGameStart/Caption/Text");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->gameObject().GetComponent<Text>()->text(), WordOf(WordID::Battle, chosen));
    Prefs::Close();
    // The switch outlives this test, so it is left on for the ones that follow.
    LocalNotifications::Shared().SetEnabled(true);
}

}  // namespace
}  // namespace gemfall::test
