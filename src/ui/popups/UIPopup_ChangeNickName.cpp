/*
 * Lets the player edit the nickname and stores it once it passes the name rules. Awake wires the
 * input field's events; Open loads the current name and hides the gold and level bars, which
 * ClosePopup brings back. OnOK checks the whole name, saves and announces a changed one, and
 * closes, while a refused name keeps the pop-up open. The alert is kept as a word code so that its
 * text can be looked up again.
 */
#include "ui/popups/UIPopup_ChangeNickName.h"

#include "core/UIMessageProcess.h"
#include "data/LocalizeManager.h"
#include "data/WordID.h"
#include "data/Words.h"
#include "platform/core/CloneMap.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/InputState.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "profile/UserDataManager.h"
#include "ui/UIGlobal.h"
#include "ui/lobby/UIGoldGem.h"
#include "ui/popups/NickNameRules.h"

namespace gemfall {

void UIPopup_ChangeNickName::OnCloned(const CloneMap& map) {
    inputNickName = map.Remap(inputNickName);
    alertMsg = map.Remap(alertMsg);
    hangulCaption = map.Remap(hangulCaption);
}

void UIPopup_ChangeNickName::Awake() {
    if (InputField* field = inputNickName.Get()) {
        field->characterLimit = NickNameRules::kMaxLength;
        // Checks each character as it is typed, and a returned zero drops it. The name as a whole
        // is judged only in OnOK.
        field->onValidateInput = [](const std::string&, int, char32_t added) {
            return MyValidate(added);
        };
        // The listeners hold a reference they can test, so an event arriving after the pop-up is
        // destroyed does nothing.
        const ObjectRef<UIPopup_ChangeNickName> self(this);
        field->onHangulModeChanged.AddListener([self](bool on) {
            if (UIPopup_ChangeNickName* popup = self.Get()) {
                popup->ShowHangulMode(on);
            }
        });
        // A refusal is about the name as it was.
        field->onValueChanged.AddListener([self](const std::string&) {
            if (UIPopup_ChangeNickName* popup = self.Get()) {
                popup->ShowAlert(0);
            }
        });
        // Enter confirms; the focus leaving the field any other way does not.
        field->onEndEdit.AddListener([self](const std::string&) {
            // The field also reports the end of editing when it loses the focus, so the key itself
            // is asked. The active test keeps a hidden pop-up from confirming a name.
            UIPopup_ChangeNickName* popup = self.Get();
            if (popup != nullptr && popup->gameObject().activeInHierarchy() &&
                Engine::Current().input().IsPressed(Key::Enter)) {
                popup->OnOK();
            }
        });
    }
    if (LocalizeManager* localize = LocalizeManager::instance()) {
        // Sets both texts again from the state they stand for, the stored word code and the
        // field's mode, so a text on display is replaced by its current wording.
        localize->AddScreen(*this, [this] {
            ShowAlert(alertWord_);
            if (const InputField* field = inputNickName.Get()) {
                ShowHangulMode(field->IsHangulMode());
            }
        });
    }
}

char32_t UIPopup_ChangeNickName::MyValidate(char32_t charToValidate) {
    return NickNameRules::IsRefused(charToValidate) ? U'\0' : charToValidate;
}

GameObject* UIPopup_ChangeNickName::GetDefaultFocus() const {
    InputField* field = inputNickName.Get();
    return field != nullptr ? &field->gameObject() : nullptr;
}

void UIPopup_ChangeNickName::Open() {
    const UserDataManager* profile = UserDataManager::Registered();
    // Kept for OnOK, which compares against it to tell whether the name changed. Without a profile
    // it is empty.
    nickName = profile != nullptr ? profile->GetNickName() : std::string();
    ShowAlert(0);
    UIGlobal* global = GlobalBar();
    const UIGoldGem* gold = global != nullptr ? global->GetGoldGem() : nullptr;
    // Must be read before the bars are hidden below. If the gold bar was already hidden when the
    // pop-up opened, ClosePopup leaves both bars alone.
    globalBarShown_ = gold != nullptr && gold->gameObject().activeSelf();
    if (global != nullptr) {
        global->ShowGoldGem(false);
        global->ShowLvExp(false);
    }
    if (InputField* field = inputNickName.Get()) {
        field->SetTextWithoutNotify(nickName);
        // A Korean player's keys type Hangul from the start.
        field->SetHangulMode(LocalizeManager::GetLanguageType() == LanguageType::KOR);
        // Set directly as well, so the caption is right even if the mode was already the wanted
        // one and no change was reported.
        ShowHangulMode(field->IsHangulMode());
        field->ActivateInputField();
    }
}

void UIPopup_ChangeNickName::ClosePopup() {
    // The hook Close runs, so the bars return after OK, Cancel and the back key alike.
    if (UIGlobal* global = GlobalBar(); global != nullptr && globalBarShown_) {
        global->ShowGoldGem(true);
        global->ShowLvExp(true);
    }
}

void UIPopup_ChangeNickName::OnToggleHangul() {
    PlayClickSound();
    if (InputField* field = inputNickName.Get()) {
        // The caption is not touched here; it follows through the onHangulModeChanged listener set
        // up in Awake.
        field->SetHangulMode(!field->IsHangulMode());
        // Gives the field the focus again after the click on the button, so the player can type
        // on.
        field->ActivateInputField();
    }
}

void UIPopup_ChangeNickName::OnOK() {
    PlayClickSound();
    InputField* field = inputNickName.Get();
    if (field == nullptr) {
        return;
    }
    // The syllable still being composed is part of the name.
    field->CommitComposition();
    // Has to follow the commit above, or the check would see the name without its last syllable.
    const NickNameRules::Result result = NickNameRules::Check(field->text());
    switch (result.verdict) {
        case NickNameRules::Verdict::blank:
        case NickNameRules::Verdict::refusedCharacter:
            ShowAlert(WordID::NicknameRefused);
            // The player types on to mend it.
            field->ActivateInputField();
            return;
        case NickNameRules::Verdict::tooLong:
            return;
        case NickNameRules::Verdict::ok:
            break;
    }
    // An unchanged name is neither saved nor announced; the pop-up just closes. A changed one is
    // saved before the message goes out, so that listeners reading the profile find the new name.
    // What is stored is the name the check returned, not the field's raw text.
    if (result.name != nickName) {
        if (UserDataManager* profile = UserDataManager::Registered()) {
            profile->SetNickName(result.name);
        }
        if (UIMessageProcess* bus = UIMessageProcess::instance()) {
            bus->ProcessMessage({UIMessageDefine::ChangeNickName});
        }
    }
    OnClosePopup();
}

void UIPopup_ChangeNickName::OnCancel() {
    PlayClickSound();
    OnClosePopup();
}

void UIPopup_ChangeNickName::ShowAlert(int wordCode) {
    // Remembered for the language callback in Awake. Code 0 stands for no alert and empties the
    // text.
    alertWord_ = wordCode;
    if (Text* text = alertMsg.Get()) {
        text->SetText(wordCode != 0 ? Words::Get(wordCode) : std::string());
    }
}

void UIPopup_ChangeNickName::ShowHangulMode(bool on) {
    if (Text* text = hangulCaption.Get()) {
        text->SetText(Words::Get(on ? WordID::HangulKeys : WordID::LatinKeys));
    }
}

}  // namespace gemfall
