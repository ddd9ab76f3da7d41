/*
 * Takes a profile through registration, naming and scoring with the ranking server. Begin prepares
 * the season and user key, then either asks for a secret or goes straight on to the rename and the
 * score. An answer with a valid secret resumes that chain from its callback, so both routes end in
 * SyncNickName and SendSeasonScore. The profile holds what must outlast a run; the flags here only
 * steer requests within it. Callbacks look the profile up again, since it may be gone when an
 * answer arrives.
 */
#include "online/RankSession.h"

#include "core/UIMessageProcess.h"
#include "online/RankAnswer.h"
#include "online/RankDataManager.h"
#include "online/RankSettings.h"
#include "platform/core/DeviceLocale.h"
#include "platform/core/Log.h"
#include "platform/core/ObjectRef.h"
#include "profile/GenerateUserIndex.h"
#include "profile/UserDataManager.h"

namespace gemfall {

namespace {

constexpr std::size_t kSecretLength = 32;

}  // namespace

void RankSession::Awake() {
    SceneSingleton<RankSession>::Awake();
    // The base Awake can leave this component destroyed; it must not then register as a listener.
    if (IsDestroyed()) {
        return;
    }
    if (UIMessageProcess* bus = UIMessageProcess::instance()) {
        bus->AddListener(OnMessage::Bind<&RankSession::ProcessMessage>(*this));
    }
}

UserDataManager* RankSession::Profile() {
    return UserDataManager::Registered();
}

RankDataManager* RankSession::Client() {
    return RankDataManager::instance();
}

// Ten random characters and a two-letter country make the 12 that Begin checks for; a key of
// another length would be replaced at the next start.
std::string RankSession::MakeUserKey() {
    std::string country = DeviceLocale::Country();
    if (country.empty()) {
        country = kNeutralCountry;
    }
    return GenerateUserIndex::GenRandomUserKey() + country;
}

// Upper-case digits are refused too, and the length test rules out an empty text, which the
// profile uses to mean "no secret yet".
bool RankSession::IsSecret(std::string_view text) {
    return text.size() == kSecretLength &&
           text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

void RankSession::Begin() {
    UserDataManager* profile = Profile();
    if (profile == nullptr || Client() == nullptr) {
        return;
    }
    // Comes before any score is sent, so that a count left from an earlier season is not sent as
    // this one's.
    profile->BeginSeason(RankSettings::Current().season);
    if (profile->GetUserKey().size() != RankAnswer::kUserKeyLength) {
        profile->SetUserKey(MakeUserKey());
        Log::Info("Ranking: a user key was made for this profile");
    }
    if (profile->GetRankSecret().empty()) {
        AskSecret();
        // The rename and the score need the secret, so AskSecret's callback sends them once it is
        // stored.
        return;
    }
    SyncNickName();
    SendSeasonScore();
}

void RankSession::AskSecret() {
    UserDataManager* profile = Profile();
    RankDataManager* client = Client();
    // One registration at a time: Begin and a stage's end can both come here while an answer is
    // still under way.
    if (profile == nullptr || client == nullptr || asking_) {
        return;
    }
    asking_ = true;
    const ObjectRef<RankSession> self(this);
    client->RequestCheckUserKey(
        profile->GetUserKey(), [self](int code, std::optional<std::string> value) {
            RankSession* session = self.Get();
            UserDataManager* player = Profile();
            if (session == nullptr || player == nullptr) {
                return;
            }
            // Cleared before the branches, because the AskSecret call below would otherwise return
            // at once, as would a later one from SendSeasonScore.
            session->asking_ = false;
            // Code 1 alone is not enough: an absent or badly formed value stores nothing and falls
            // to the error branch.
            if (code == 1 && value && IsSecret(*value)) {
                player->SetRankSecret(*value);
                Log::Info("Ranking: this device is registered with the ranking server");
                session->SyncNickName();
                session->SendSeasonScore();
            } else if (code == 1) {
                Log::Error(
                    "Ranking: the server's secret has the wrong form; asked again at the next "
                    "start");
            } else if (code == 2 && !session->keyReplaced_) {
                // Someone else holds this key: this profile takes a new one.
                session->keyReplaced_ = true;
                player->SetUserKey(MakeUserKey());
                Log::Warning("Ranking: the user key was already taken; a new one was made");
                session->AskSecret();
            } else {
                Log::Warning("Ranking: this device could not be registered (", code,
                             "); asked again at the next start");
            }
        });
}

void RankSession::SendSeasonScore() {
    UserDataManager* profile = Profile();
    RankDataManager* client = Client();
    // Sends the season's whole count, not the gain since the last send, so a failed send needs no
    // queue: the next one covers it.
    if (profile == nullptr || client == nullptr || profile->GetSeasonExp() <= 0) {
        return;
    }
    if (profile->GetRankSecret().empty()) {
        Log::Info("Ranking: the season score waits until this device is registered");
        AskSecret();
        return;
    }
    // Copied now because the player may rename before the answer. The profile must record the name
    // that was sent; SyncNickName can then see that the current one differs.
    const std::string name = profile->GetNickName();
    client->RequestSendScore(
        profile->GetFullUserKey(), profile->GetSeasonExp(), profile->GetRankSecret(),
        [name](int result) {
            UserDataManager* player = Profile();
            if (player == nullptr) {
                return;
            }
            if (result != 1) {
                Log::Warning(
                    "Ranking: the season score was not taken; it goes with the next "
                    "stage");
                return;
            }
            // The first score made the board's entry under this name.
            if (player->GetRankNickName().empty()) {
                player->SetRankNickName(name);
            }
            if (const RankDataManager* rank = Client()) {
                Log::Info("Ranking: season score ", rank->GetMyScore(), ", rank ",
                          rank->GetMyRank());
            }
        });
}

void RankSession::SyncNickName() {
    UserDataManager* profile = Profile();
    RankDataManager* client = Client();
    // A rename during a request is not lost. With A to B under way and the player now C, this
    // returns; the callback records B, calls again, and B to C is sent.
    if (profile == nullptr || client == nullptr || renaming_ || profile->GetRankSecret().empty()) {
        return;
    }
    const std::string shown = profile->GetRankNickName();
    const std::string name = profile->GetNickName();
    // An empty shown name means no score has been taken yet, so there is no entry to rename; the
    // first score will carry the current name.
    if (shown.empty() || shown == name) {
        return;
    }
    renaming_ = true;
    const ObjectRef<RankSession> self(this);
    client->RequestChangeNickName(profile->GetFullUserKey(shown), profile->GetFullUserKey(name),
                                  profile->GetRankSecret(), [self, name](int code) {
                                      RankSession* session = self.Get();
                                      UserDataManager* player = Profile();
                                      if (session == nullptr || player == nullptr) {
                                          return;
                                      }
                                      session->renaming_ = false;
                                      if (code != 1) {
                                          Log::Warning(
                                              "Ranking: the board did not take the new name (",
                                              code, "); it is sent again at the next start");
                                          // Returns without trying again, so a server that keeps
                                          // refusing does not cause an endless loop. The recorded
                                          // name stays the old one, which keeps the difference
                                          // visible to the next call.
                                          return;
                                      }
                                      player->SetRankNickName(name);
                                      if (RankDataManager* rank = Client()) {
                                          rank->RequestGetMyRank(player->GetFullUserKey());
                                      }
                                      // Renamed again while this one was under way.
                                      session->SyncNickName();
                                  });
}

void RankSession::ProcessMessage(const UIMessage& message) {
    if (message.messageID == UIMessageDefine::ChangeNickName) {
        SyncNickName();
    }
}

}  // namespace gemfall
