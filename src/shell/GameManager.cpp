#include "shell/GameManager.h"

#include "audio/SoundManager.h"
#include "commerce/AdManager.h"
#include "commerce/AdMediationClient.h"
#include "commerce/PurchaseManager.h"
#include "core/TimeManager.h"
#include "core/UIMessageProcess.h"
#include "data/DeviceLanguage.h"
#include "data/LocalizeManager.h"
#include "data/TableManager.h"
#include "data/WordID.h"
#include "data/Words.h"
#include "match/GameConfig.h"
#include "match/GamePlayManager.h"
#include "online/AnalyticsService.h"
#include "online/BannerManager.h"
#include "online/PushMessageService.h"
#include "online/RankSession.h"
#include "online/ReplayShareService.h"
#include "online/SocialInit.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/ObjectRef.h"
#include "platform/core/Stopwatch.h"
#include "platform/services/LocalNotifications.h"
#include "platform/store/Prefs.h"
#include "profile/UserDataManager.h"
#include "ui/UIManager.h"
#include "ui/popups/UIPopupManager.h"
#include "ui/popups/UIPopup_GetCharacter.h"
#include "ui/popups/UIPopup_Rate.h"

namespace gemfall {

namespace {

// The profile's trace flag of the first start ever.
constexpr int kTraceFirstStart = 0;
// How far the loading bar is once the profile, then the tables are in; the
// lobby's first pictures take the rest.
constexpr float kProfileLoaded = 0.4f;
constexpr float kTablesLoaded = 0.75f;

}  // namespace

void GameManager::Start() {
    StartRoutine(StartGame());
}

Routine GameManager::StartGame() {
    // The profile and the tables load while the first frames show, a frame
    // apart so the loading bar shows each one done; the lobby comes as soon
    // as they are in.
    StartRoutine(GameLoad());
    if (!tablesLoaded_) {
        co_await WaitUntil([this] { return tablesLoaded_; });
    }
    if (!loadFailed_) {
        FinishLoad();
    }
}

Routine GameManager::GameLoad() {
    co_await NextFrame();
    LoadProfile();
    ShowLoadingProgress(kProfileLoaded);
    co_await NextFrame();
    const Stopwatch tables;
    const ObjectRef<GameManager> self(this);
    TableManager::instance().LoadGameTable([self, tables] {
        Log::Info("Game tables read in ", tables.Milliseconds(), " ms");
        if (GameManager* manager = self.Get()) {
            manager->tablesRead_ = true;
        }
    });
    // Every table arrives before the load returns on the desktop.
    if (!tablesRead_) {
        co_await WaitUntil([this] { return tablesRead_; });
    }
    if (const std::vector<std::string>& unread = TableManager::instance().unreadTables;
        !unread.empty()) {
        std::string what;
        for (const std::string& file : unread) {
            what += (what.empty() ? "" : ", ") + file + ".csv";
        }
        // The game cannot be played on missing tables: the player is told
        // and can quit, instead of waiting on a bar that never fills.
        if (BannerManager* banners = BannerManager::Registered()) {
            banners->ShowLoadFailure(what);
            loadFailed_ = true;
        } else {
            Log::Error("These game tables cannot be read: ", what);
        }
    }
    ShowLoadingProgress(kTablesLoaded);
    tablesLoaded_ = true;
}

void GameManager::ShowLoadingProgress(float progress) {
    if (BannerManager* banners = BannerManager::Registered()) {
        banners->SetLoadingProgress(progress);
    }
}

void GameManager::LoadProfile() {
    // A steady 60 frames, and the screen stays on through a fight.
    Application::SetTargetFrameRate(kTargetFrameRate);
    Application::SetScreenSleepAllowed(false);
    // Read once, so that the clock's first answer is taken before anything
    // stamps the profile.
    if (TimeManager* time = TimeManager::instance()) {
        time->GetCurrentTime();
    }
    const ObjectRef<GameManager> self(this);
    UserDataManager* profile = UserDataManager::instance();
    if (profile != nullptr) {
        profile->NewDayLogin = [self] {
            if (GameManager* manager = self.Get()) {
                manager->SetDayNewLogin();
            }
        };
        if (const GameConfig* config = GameConfig::instance()) {
            profile->cardSlotAmount = config->GetCardSlotAmount();
        }
        const Stopwatch profileLoad;
        profile->Load();
        Log::Info("Profile loaded in ", profileLoad.Milliseconds(), " ms");
        SoundManager::ApplySoundState(profile->GetSoundState());
        LocalNotifications::Shared().SetEnabled(profile->GetNotificationState() == 0);
        // Labels speak the language the player chose; the chest draws know
        // the fighters the player owns.
        // Read without creating: a profile made here would be a blank one.
        LocalizeManager::SetLanguageSource([] {
            const UserDataManager* player = UserDataManager::Registered();
            return player != nullptr ? static_cast<LanguageType>(player->GetLanguageType())
                                     : GetDeviceLanguageType();
        });
        TableManager::instance().GetOwnedCharacters = [] {
            const UserDataManager* player = UserDataManager::instance();
            return player != nullptr ? player->GetUserCharacterNoList() : std::vector<int>();
        };
    }
    // The analytics and social hooks exist before anything reports to them.
    SocialInit::instance();
    AnalyticsService::instance();
    PushMessageService::instance();
    ReplayShareService::instance();
    if (AdManager* ads = AdManager::instance()) {
        ads->Init();
    }
    if (AdMediationClient* client = AdMediationClient::instance()) {
        client->Initialize();
    }
}

void GameManager::FinishLoad() {
    if (LocalizeManager* localize = LocalizeManager::instance()) {
        localize->ChangeLanguage(LocalizeManager::GetLanguageType());
    }
    if (UserDataManager* player = UserDataManager::instance()) {
        player->Init();
    }
    if (RankSession* ranking = RankSession::Registered()) {
        ranking->Begin();
    }
    // Purchases a crash left unpaid are granted before anything shows.
    if (PurchaseManager* purchases = PurchaseManager::instance()) {
        purchases->Initialize();
    }
    // The lobby goes up, then the fighters earned by grade join it.
    if (UIManager::IsInstance()) {
        const Stopwatch lobby;
        UIManager::instance()->InitUI();
        Log::Info("Lobby set up in ", lobby.Milliseconds(), " ms");
    }
    // The start-up's overlay has covered the loading; the lobby is up.
    if (BannerManager* banners = BannerManager::Registered()) {
        banners->SetLoadingProgress(1.0f);
        banners->ShowLogo(false);
        banners->ShowLoadingBar(false);
    }
    if (UserDataManager* player = UserDataManager::instance()) {
        CheckUnlockCharacter(*player);
    }
    if (SoundManager* sound = SoundManager::instance()) {
        sound->PlayBGLobby();
    }
    // The social service is set up once, on the first start ever.
    if (UserDataManager* player = UserDataManager::instance();
        player != nullptr && !player->GetTraceState(kTraceFirstStart)) {
        if (SocialInit* social = SocialInit::instance()) {
            social->Initialize();
        }
        player->SetTraceState(kTraceFirstStart);
    }
    loaded_ = true;
    Log::Info("Game tables loaded");
}

void GameManager::OnApplicationPause(bool paused) {
    // The player is back: notifications that would call them back are stale.
    if (!paused) {
        LocalNotifications::Shared().CancelAll();
    }
}

void GameManager::CheckUnlockCharacter(UserDataManager& profile) {
    for (const int characterNo : profile.GetLvUpUnlockCharacter()) {
        profile.AddNewCharacter(characterNo);
    }
    // Login days only grow at a start: the fighters they pay for join here.
    for (const int characterNo : profile.IsDayLoginUnlockCharacter()) {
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
    if (RankSession* ranking = RankSession::Registered()) {
        ranking->SendSeasonScore();
    }
    StartRoutine(WaitNextGame());
}

Routine GameManager::WaitNextGame() {
    if (UIManager::IsInstance()) {
        UIManager::instance()->SetMain();
    }
    // The match's saves are in the log; the lobby is a quiet moment to fold
    // them into the file, so that no save in play waits on a long log.
    Prefs::Checkpoint();
    const UserDataManager* profile = UserDataManager::Registered();
    UIPopupManager* popups = UIPopupManager::Find();
    if (profile != nullptr && popups != nullptr &&
        UIPopup_Rate::IsDue(profile->GetReviewState(), profile->GetCurrentStageNo(), isVictory)) {
        popups->OpenPopup_Rate();
    }
    isVictory = false;
    if (SoundManager::IsInstance()) {
        SoundManager::instance()->PlayBGLobby();
    }
    co_await WaitSeconds(1.0f);
}

void GameManager::ShowUnlockCharacter(std::vector<int> list) {
    if (list.empty()) {
        if (UIMessageProcess* bus = UIMessageProcess::instance()) {
            bus->ProcessMessage({UIMessageDefine::RefreshLobbyCharacter});
        }
        return;
    }
    const int characterNo = list.front();
    list.erase(list.begin());
    UIPopupManager* popups = UIPopupManager::Find();
    const TableCharacterInfo* fighter = TableManager::instance().GetCharacterInfo(characterNo);
    if (popups == nullptr || fighter == nullptr) {
        ShowUnlockCharacter(std::move(list));
        return;
    }
    const ObjectRef<GameManager> self(this);
    popups->OpenPopup_GetCharacter(characterNo, [self, rest = std::move(list)](int) mutable {
        if (GameManager* manager = self.Get()) {
            manager->ShowUnlockCharacter(std::move(rest));
        }
    });
}

}  // namespace gemfall
