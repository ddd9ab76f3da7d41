/*
 * Shows the settings as captions and applies each press at once. A toggle reads the state from the
 * profile, stores its opposite, rewrites its caption and then tells the sound or notification
 * service. The captions are built from a word of the current language plus the state, and the bare
 * word is kept so that a toggle need not look it up again. FillLabels rebuilds them all, on
 * opening and on a change of language.
 */
#include "ui/popups/UIPopup_Setting.h"

#include "audio/SoundManager.h"
#include "data/LocalizeManager.h"
#include "data/TableManager.h"
#include "data/WordID.h"
#include "platform/core/Application.h"
#include "platform/core/CloneMap.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/services/LocalNotifications.h"
#include "platform/ui/Text.h"
#include "profile/UserDataManager.h"
#include "ui/UIGlobal.h"
#include "ui/popups/UIPopupManager.h"

namespace gemfall {

namespace {

// Shows word `id` of the player's language on `label` with its font size,
// or "no data"; returns the text shown.
std::string FillLabel(const ObjectRef<Text>& label, int id) {
    const LanguageInfo* word =
        TableManager::instance().GetLanguageWord(id, LocalizeManager::GetLanguageType());
    // A missing word is still returned as "no data", so the caller appends the state to that.
    std::string shown = word != nullptr ? word->Text : "no data";
    if (Text* text = label.Get()) {
        text->SetText(shown);
        // A size of zero or less leaves the label's own font size alone.
        if (word != nullptr && word->FontSize > 0) {
            text->SetFontSize(static_cast<float>(word->FontSize));
        }
    }
    return shown;
}

// A state of 0 is on.
void ShowState(const ObjectRef<Text>& label, const std::string& word, int state) {
    if (Text* text = label.Get()) {
        // Nothing is put between the two parts, so any space has to come from the word itself.
        text->SetText(word + (state == 0 ? "ON" : "OFF"));
    }
}

UserDataManager* SettingsProfile() {
    return UserDataManager::Registered();
}

}  // namespace

void UIPopup_Setting::OnCloned(const CloneMap& map) {
    Sound = map.Remap(Sound);
    Notification = map.Remap(Notification);
    Language = map.Remap(Language);
    Review = map.Remap(Review);
    soundButton = map.Remap(soundButton);
}

void UIPopup_Setting::Awake() {
    if (LocalizeManager* localize = LocalizeManager::instance()) {
        // Registered once here rather than in Open, so the captions are refilled by the manager
        // without the pop-up being opened again.
        localize->AddScreen(*this, [this] { FillLabels(); });
    }
}

GameObject* UIPopup_Setting::GetDefaultFocus() const {
    return soundButton.Get();
}

void UIPopup_Setting::Open() {
    FillLabels();
    if (UIGlobal* global = GlobalBar()) {
        global->ShowGoldGem(false);
        global->ShowLvExp(false);
    }
}

void UIPopup_Setting::ClosePopup() {
    // Undoes what Open hid. It sits in ClosePopup rather than OnClose, which only serves the close
    // button.
    if (UIGlobal* global = GlobalBar()) {
        global->ShowGoldGem(true);
        global->ShowLvExp(true);
    }
}

void UIPopup_Setting::OnClose() {
    PlayClickSound();
    OnClosePopup();
}

void UIPopup_Setting::FillLabels() {
    SetSound();
    SetNotification();
    SetLanguage();
    SetReview();
}

void UIPopup_Setting::SetSound() {
    sound = FillLabel(Sound, WordID::Sound);
    const UserDataManager* profile = SettingsProfile();
    // Without a profile the state counts as 0, so the caption reads ON.
    ShowState(Sound, sound, profile != nullptr ? profile->GetSoundState() : 0);
}

void UIPopup_Setting::SetNotification() {
    notification = FillLabel(Notification, WordID::Notifications);
    const UserDataManager* profile = SettingsProfile();
    ShowState(Notification, notification, profile != nullptr ? profile->GetNotificationState() : 0);
}

void UIPopup_Setting::SetLanguage() {
    language = FillLabel(Language, WordID::Language);
}

void UIPopup_Setting::SetReview() {
    FillLabel(Review, WordID::RateGame);
}

void UIPopup_Setting::OnSound() {
    PlayClickSound();
    UserDataManager* profile = SettingsProfile();
    if (profile == nullptr) {
        return;
    }
    // Anything but 0 counts as off, so a press turns 0 into 1 and every other value back into 0.
    const int state = profile->GetSoundState() == 0 ? 1 : 0;
    profile->SetSoundState(state);
    ShowState(Sound, sound, state);
    // Everything playing now freezes where it is, the music too.
    SoundManager::ApplySoundState(state);
}

void UIPopup_Setting::OnNotification() {
    PlayClickSound();
    UserDataManager* profile = SettingsProfile();
    if (profile == nullptr) {
        return;
    }
    const int state = profile->GetNotificationState() == 0 ? 1 : 0;
    profile->SetNotificationState(state);
    ShowState(Notification, notification, state);
    // The service takes true for on while the profile stores 0 for on, hence the comparison.
    LocalNotifications::Shared().SetEnabled(state == 0);
}

void UIPopup_Setting::OnLanguage() {
    PlayClickSound();
    UserDataManager* profile = SettingsProfile();
    if (profile == nullptr) {
        return;
    }
    // The next language is worked out from the stored one, not from the captions on show.
    const LanguageType next =
        LocalizeManager::GetSwitchedLanguage(static_cast<LanguageType>(profile->GetLanguageType()));
    // Stored first: the screens refilled below read the profile's language.
    profile->SetLanguageState(static_cast<int>(next));
    // Every label and screen refills, these captions among them.
    if (LocalizeManager* localize = LocalizeManager::instance()) {
        localize->ChangeLanguage(next);
    } else {
        // With no manager to call the function registered in Awake, the captions are refilled
        // directly.
        FillLabels();
    }
}

void UIPopup_Setting::OnReview() {
    PlayClickSound();
    // An empty address is caught first, so OpenURL is not called with it; either failure is only
    // logged and the pop-up stays open.
    if (storePageUrl.empty() || !Application::OpenURL(storePageUrl)) {
        Log::Info("The store page could not be opened");
    }
}

void UIPopup_Setting::OnChangeNickName() {
    PlayClickSound();
    if (UIPopupManager* popups = UIPopupManager::Find()) {
        popups->OpenPopup_ChangeNickName();
    }
}

}  // namespace gemfall
