#include "shell/InitLoading.h"

#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/store/Prefs.h"

namespace gemfall {

namespace {

// The loading bar's share of the start-up scene; the main scene's loading
// fills the rest.
constexpr float kStartUpProgress = 0.15f;

}  // namespace

void InitLoading::Start() {
    StartRoutine(GameInit());
}

Routine InitLoading::GameInit() {
    BannerManager* banners = bannerManager.Get();
    if (banners == nullptr) {
        SceneManager::LoadScene(1);
        co_return;
    }
    banners->ShowLogo(true);
    banners->ShowLoadingBar(true);
    banners->SetLoadingProgress(0.05f);
    const ObjectRef<InitLoading> self(this);
    const double asked = Time::realtimeSinceStartup();
    if (useBanners) {
        banners->LoadBanner([self](bool canShow) {
            if (InitLoading* loading = self.Get();
                loading != nullptr && !loading->bannerAnswered_) {
                loading->bannerAnswered_ = true;
                loading->bannerReady = canShow;
            }
        });
    } else {
        bannerAnswered_ = true;
    }
    // The logo is on screen before anything else is asked.
    co_await NextFrame();
    if (!askAgreement || Prefs::GetInt(BannerManager::kAgreementKey, 0) != 0) {
        agreed_ = true;
    } else {
        banners->ShowLoadingBar(false);
        banners->ShowAgreement([self] {
            InitLoading* loading = self.Get();
            if (loading == nullptr || loading->agreed_) {
                return;
            }
            loading->agreed_ = true;
            if (BannerManager* manager = loading->bannerManager.Get()) {
                manager->ShowLoadingBar(true);
            }
        });
    }
    const auto mayGoOn = [this, asked] {
        return agreed_ &&
               (bannerAnswered_ || Time::realtimeSinceStartup() - asked >= kBannerWaitSeconds);
    };
    // Without a wait the main scene comes on this frame.
    if (!mayGoOn()) {
        co_await WaitUntil(mayGoOn);
    }
    if (!bannerAnswered_) {
        Log::Info("The banner list is late: the start-up goes on without a banner");
    }
    // Only an answer in time shows a banner: one that comes later is for the
    // lobby's small banner and the next start.
    bannerAnswered_ = true;
    if (bannerReady && (banners = bannerManager.Get()) != nullptr) {
        banners->ShowLoadingBar(false);
        banners->ShowFullBanner([self] {
            if (InitLoading* loading = self.Get()) {
                loading->bannerClosed_ = true;
            }
        });
        co_await WaitUntil([this] { return bannerClosed_; });
    }
    Log::Info("CloseBanner Start ", Time::realtimeSinceStartup());
    if ((banners = bannerManager.Get()) != nullptr) {
        banners->ShowLogo(true);
        banners->ShowLoadingBar(true);
        banners->SetLoadingProgress(kStartUpProgress);
    }
    SceneManager::LoadScene(1);
}

}  // namespace gemfall
