#include "core/GameManager.h"

#include "audio/SoundManager.h"
#include "core/TimeManager.h"
#include "data/LocalizeManager.h"
#include "data/TableManager.h"
#include "platform/Log.h"
#include "platform/ObjectRef.h"

namespace gemfall {

void GameManager::Start() {
    StartRoutine(StartGame());
}

Routine GameManager::StartGame() {
    co_await WaitSeconds(0.1f);
    GameLoad();
}

void GameManager::GameLoad() {
    // Read once, so that the clock's first answer is taken before anything
    // stamps the profile.
    if (TimeManager* time = TimeManager::instance()) {
        time->GetCurrentTime();
    }
    const ObjectRef<GameManager> self(this);
    TableManager::instance().LoadGameTable([self] {
        if (LocalizeManager* localize = LocalizeManager::instance()) {
            localize->ChangeLanguage(LocalizeManager::GetLanguageType());
        }
        if (SoundManager* sound = SoundManager::instance()) {
            sound->PlayBGLobby();
        }
        if (GameManager* manager = self.Get()) {
            manager->loaded_ = true;
        }
        Log::Info("Game tables loaded");
    });
}

}  // namespace gemfall
