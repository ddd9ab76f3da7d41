#pragma once

#include "online/BannerManager.h"
#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace gemfall {

// Drives the start-up scene: the logo and the loading bar, the banner list
// asked for, the terms agreement on the first start, a full-screen banner
// when one is ready, then the main scene.
class InitLoading final : public Component {
public:
    // The longest the start-up waits for the banner list, counted from when
    // it is asked for (the terms' question counts): a slow or silent server
    // costs at most this. A list read from the device answers on the next
    // frame; one that comes later is kept, with its files, for the next
    // start.
    static constexpr double kBannerWaitSeconds = 0.25;

    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<InitLoading>(*this);
    }

    // The banner and agreement service of the scene; without one the
    // start-up goes on to the main scene at once.
    ObjectRef<BannerManager> bannerManager;
    // Whether the banners are asked for, and the agreement on a first start
    // (both off for runs no player watches).
    bool useBanners = false;
    bool askAgreement = false;

    // The two answers the start-up waits for, each taken once.
    bool isBannerAnswered() const { return bannerAnswered_; }
    bool isAgreed() const { return agreed_; }

protected:
    void Start() override;

private:
    Routine GameInit();

    bool bannerAnswered_ = false;
    bool bannerReady = false;
    bool agreed_ = false;
    bool bannerClosed_ = false;
};

}  // namespace gemfall
