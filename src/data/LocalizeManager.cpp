#include "data/LocalizeManager.h"

#include <algorithm>

#include "data/DeviceLanguage.h"
#include "data/UILocalize.h"

namespace gemfall {

void LocalizeManager::AddItem(UILocalize& item) {
    itemList.emplace_back(item);
}

void LocalizeManager::ChangeLanguage(LanguageType language) {
    std::erase_if(itemList, [](const ObjectRef<UILocalize>& item) { return !item; });
    // A label may register while the others are refilled; it takes the
    // language when it starts, so walking by index is enough.
    for (std::size_t i = 0; i < itemList.size(); ++i) {
        if (UILocalize* item = itemList[i].Get()) {
            item->SetLanguage(language);
        }
    }
}

void LocalizeManager::SetTextWriter(TextWriter writer) {
    textWriter = std::move(writer);
}

bool LocalizeManager::WriteText(GameObject& label, const std::string& text,
                                std::optional<int> fontSize) {
    return textWriter && textWriter(label, text, fontSize);
}

void LocalizeManager::SetLanguageSource(std::function<LanguageType()> source) {
    languageSource = std::move(source);
}

LanguageType LocalizeManager::GetLanguageType() {
    return languageSource ? languageSource() : GetDeviceLanguageType();
}

}  // namespace gemfall
