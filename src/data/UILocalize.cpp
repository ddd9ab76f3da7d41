#include "data/UILocalize.h"

#include "data/LocalizeManager.h"
#include "data/TableManager.h"
#include "platform/GameObject.h"
#include "platform/Log.h"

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
    if (!LocalizeManager::WriteText(gameObject(), word->Text, word->FontSize)) {
        Log::Error("SetLanguage Get Text is Null");
    }
}

}  // namespace gemfall
