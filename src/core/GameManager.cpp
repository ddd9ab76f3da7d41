/*
 * Loads the profile and the game tables shortly after the scene starts, then applies language,
 * unlocks and lobby music. Start runs StartGame, which waits a tenth of a second and calls
 * GameLoad; the rest happens in the callback given to LoadGameTable. The callbacks look the
 * managers up again when they run, so they hold no plain pointer to one that may be gone.
 */
#include "core/GameManager.h"

#include "audio/SoundManager.h"
#include "core/TimeManager.h"
#include "data/DeviceLanguage.h"
#include "data/LocalizeManager.h"
#include "data/TableManager.h"
#include "match/GameConfig.h"
#include "match/GamePlayManager.h"
#include "platform/Log.h"
#include "platform/ObjectRef.h"
#include "profile/UserDataManager.h"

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
    UserDataManager* profile = UserDataManager::instance();
    if (profile != nullptr) {
        // The hook and the slot count are set before Load, so that both are in place while the
        // profile loads.
        profile->NewDayLogin = [self] {
            if (GameManager* manager = self.Get()) {
                manager->SetDayNewLogin();
            }
        };
        if (const GameConfig* config = GameConfig::instance()) {
            profile->cardSlotAmount = config->GetCardSlotAmount();
        }
        profile->Load();
        SoundManager::ApplySoundState(profile->GetSoundState());
        // Labels speak the language the player chose; the chest draws know
        // the fighters the player owns.
        LocalizeManager::SetLanguageSource([] {
            const UserDataManager* player = UserDataManager::instance();
            return player != nullptr ? static_cast<LanguageType>(player->GetLanguageType())
                                     : GetDeviceLanguageType();
        });
        TableManager::instance().GetOwnedCharacters = [] {
            const UserDataManager* player = UserDataManager::instance();
            return player != nullptr ? player->GetUserCharacterNoList() : std::vector<int>();
        };
    }
    // Init and the unlock check wait for the tables. The language is applied first and loaded_ is
    // set last, so whoever sees isLoaded() finds these steps done.
    TableManager::instance().LoadGameTable([self] {
        if (LocalizeManager* localize = LocalizeManager::instance()) {
            localize->ChangeLanguage(LocalizeManager::GetLanguageType());
        }
        if (UserDataManager* player = UserDataManager::instance()) {
            player->Init();
            CheckUnlockCharacter(*player);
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

void GameManager::CheckUnlockCharacter(UserDataManager& profile) {
    for (const int characterNo : profile.GetLvUpUnlockCharacter()) {
        profile.AddNewCharacter(characterNo);
    }
}

void GameManager::GamePlayStart(int selectStageNo) {
    if (GamePlayManager* match = GamePlayManager::instance()) {
        match->StartPlay(selectStageNo, 1);
    } else {
        Log::Warning("No match in this scene to start stage ", selectStageNo);
    }
}

void GameManager::GameEnd() {
    Log::Info("Game End ");
    StartRoutine(WaitNextGame());
}

Routine GameManager::WaitNextGame() {
    // The listener runs before isVictory is cleared, so it can still read the match's result.
    if (onGameEnd) {
        onGameEnd();
    }
    isVictory = false;
    if (SoundManager::IsInstance()) {
        SoundManager::instance()->PlayBGLobby();
    }
    co_await WaitSeconds(1.0f);
}

}  // namespace gemfall
