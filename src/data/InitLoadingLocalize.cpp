/*
 * Fills a loading-screen label at start from the entries it carries, without needing the tables.
 */
#include "data/InitLoadingLocalize.h"

#include "data/DeviceLanguage.h"
#include "data/LocalizeManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace gemfall {

void InitLoadingLocalize::Start() {
    const LanguageType wanted = GetDeviceLanguageType();
    for (const LocalizeInfo& entry : text) {
        // No font size is passed, so only the text is set; a missing Text ends the loop after one
        // error.
        if (entry.type == wanted &&
            !LocalizeManager::WriteText(gameObject(), entry.text, std::nullopt)) {
            Log::Error("InitLoadingLocalize: ", gameObject().name(), " has no text display");
            return;
        }
    }
}

}  // namespace gemfall
