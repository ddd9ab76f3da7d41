#include "data/LocalizeManager.h"

#include <algorithm>

#include "data/DeviceLanguage.h"
#include "data/UILocalize.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace gemfall {

void LocalizeManager::AddItem(UILocalize& item) {
    itemList.emplace_back(item);
}

void LocalizeManager::AddScreen(Component& screen, std::function<void()> refill) {
    screenList.push_back({ObjectRef<Component>(&screen), std::move(refill)});
}

void LocalizeManager::ChangeLanguage(LanguageType language) {
    std::erase_if(itemList, [](const ObjectRef<UILocalize>& item) { return !item; });
    std::erase_if(screenList, [](const Screen& screen) { return !screen.owner; });
    // A label may register while the others are refilled; it takes the
    // language when it starts, so walking by index is enough.
    for (std::size_t i = 0; i < itemList.size(); ++i) {
        if (UILocalize* item = itemList[i].Get()) {
            item->SetLanguage(language);
        }
    }
    // Screens read the language from the source, which holds it already.
    for (std::size_t i = 0; i < screenList.size(); ++i) {
        if (screenList[i].owner) {
            // A copy: a refill may register another screen.
            const std::function<void()> refill = screenList[i].refill;
            refill();
        }
    }
}

bool LocalizeManager::WriteText(GameObject& label, const std::string& text,
                                std::optional<int> fontSize) {
    Text* display = label.GetComponent<Text>();
    if (display == nullptr) {
        return false;
    }
    display->SetText(text);
    if (fontSize) {
        display->SetFontSize(static_cast<float>(*fontSize));
    }
    return true;
}

void LocalizeManager::SetLanguageSource(std::function<LanguageType()> source) {
    languageSource = std::move(source);
}

LanguageType LocalizeManager::GetLanguageType() {
    return languageSource ? languageSource() : GetDeviceLanguageType();
}

}  // namespace gemfall
