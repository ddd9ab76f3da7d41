/*
 * Shows a message with one or two buttons and gives the caller a result. Open goes through
 * OpenText, which settles the earlier caller, sets up the buttons and stores the new callback, and
 * then puts a word of the language table in place of the empty text. The buttons and the back key
 * end in Answer, which runs the stored callback once.
 */
#include "ui/popups/UIPopup_Notice.h"

#include <utility>

#include "data/LocalizeManager.h"
#include "data/TableManager.h"
#include "platform/core/CloneMap.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace gemfall {

void UIPopup_Notice::OnCloned(const CloneMap& map) {
    notice = map.Remap(notice);
    OKOnly = map.Remap(OKOnly);
    OKCancel = map.Remap(OKCancel);
    okOnlyButton = map.Remap(okOnlyButton);
    okCancelButton = map.Remap(okCancelButton);
}

GameObject* UIPopup_Notice::GetDefaultFocus() const {
    return type_ == UIPopupOKStype::OKCancel ? okCancelButton.Get() : okOnlyButton.Get();
}

void UIPopup_Notice::Awake() {
    // ShowWord leaves a caller's own text alone, because wordCode_ is 0 for it.
    if (LocalizeManager* localize = LocalizeManager::instance()) {
        localize->AddScreen(*this, [this] { ShowWord(); });
    }
}

void UIPopup_Notice::Open(UIPopupOKStype type, int stringCode, std::function<void(int)> callback) {
    // OpenText sets wordCode_ to 0, so the code has to be stored after it, or ShowWord would
    // return at once.
    OpenText(type, {}, std::move(callback));
    wordCode_ = stringCode;
    ShowWord();
}

void UIPopup_Notice::ShowWord() {
    Text* label = notice.Get();
    if (wordCode_ == 0 || label == nullptr) {
        return;
    }
    const LanguageInfo* word =
        TableManager::instance().GetLanguageWord(wordCode_, LocalizeManager::GetLanguageType());
    // Both arms are references, so opening the same notice again copies no text.
    static const std::string kNoWord = "no data";
    label->SetText(word != nullptr ? word->Text : kNoWord);
    // A missing word or a font size of 0 keeps the size the label already has.
    if (word != nullptr && word->FontSize > 0) {
        label->SetFontSize(static_cast<float>(word->FontSize));
    }
}

void UIPopup_Notice::OpenText(UIPopupOKStype type, const std::string& text,
                              std::function<void(int)> callback) {
    // A notice opened again before it was answered still owes its first
    // caller an answer.
    Answer(0);
    type_ = type;
    wordCode_ = 0;
    if (Text* label = notice.Get()) {
        label->SetText(text);
    }
    if (GameObject* one = OKOnly.Get()) {
        one->SetActive(type == UIPopupOKStype::OKOnly);
    }
    if (GameObject* two = OKCancel.Get()) {
        two->SetActive(type == UIPopupOKStype::OKCancel);
    }
    callbackResult = std::move(callback);
}

void UIPopup_Notice::OnOK() {
    PlayClickSound();
    OnClosePopup();
    Answer(1);
}

void UIPopup_Notice::OnCancel() {
    PlayClickSound();
    OnClosePopup();
    Answer(0);
}

void UIPopup_Notice::OnBackKeyClosed() {
    Answer(type_ == UIPopupOKStype::OKCancel ? 0 : 1);
}

void UIPopup_Notice::Answer(int result) {
    // Emptied before the call: a callback that opens this notice again would otherwise be run a
    // second time by the Answer(0) in OpenText.
    if (std::function<void(int)> callback = std::exchange(callbackResult, nullptr)) {
        callback(result);
    }
}

}  // namespace gemfall
