#include "data/UILocalize.h"

#include <optional>

#include "data/LocalizeManager.h"
#include "data/TableManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace gemfall {

void UILocalize::Awake() {
    if (LocalizeManager* manager = LocalizeManager::instance()) {
        manager->AddItem(*this);
    }
}

void UILocalize::Start() {
    SetLanguage(LocalizeManager::GetLanguageType());
}

void UILocalize::SetLanguage(LanguageType language) {
    const LanguageInfo* word = TableManager::instance().GetLanguageWord(WordCode, language);
    if (word == nullptr) {
        return;
    }
    // A word without a font size (0) keeps the label's own size: a size of 0
    // would make the text vanish.
    const std::optional<int> fontSize =
        word->FontSize > 0 ? std::optional<int>(word->FontSize) : std::nullopt;
    if (!LocalizeManager::WriteText(gameObject(), word->Text, fontSize)) {
        Log::Error("SetLanguage Get Text is Null");
    }
}

}  // namespace gemfall
