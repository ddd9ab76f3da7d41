#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/SceneSingleton.h"
#include "online/BannerInfo.h"
#include "platform/core/ObjectRef.h"
#include "platform/core/Routine.h"

namespace gemfall {

class BannerCache;
struct CivilTime;
class Button;
class GameObject;
class HttpRequest;
class Image;
class Text;
class VideoPlayer;

// The start-up's overlay (the logo, the loading bar, the terms agreement, a
// full-screen banner and a load failure with its Quit) and its
// cross-promotion banners: the list is downloaded at most once a refresh
// period, kept on the device with the files it names, and read from there
// otherwise. Whatever happens the ready callback is called exactly once,
// within the settings' total time. It survives the change to the main
// scene, whose loading its bar shows.
class BannerManager final : public SceneSingleton<BannerManager> {
public:
    using ReadyCallback = std::function<void(bool canShow)>;
    using Callback = std::function<void()>;
    // The list's copy in the documents folder, and the settings store's keys.
    static constexpr std::string_view kListFile = "bannerinfo3.txt";
    static constexpr std::string_view kPeriodKey = "BannerInfo3";
    static constexpr std::string_view kAgreementKey = "AgreementCheck";

    std::vector<BannerInfo> bannerList;
    std::vector<BannerInfo> bannerListCustom;
    bool ready = false;
    // Hours between downloads of the list; the build settings' when made.
    int bannerRefreshTime = 24;
    bool videoFailed = false;

    // The overlay's elements, set by the scene. `overlay` holds them all and
    // is shown while one of them is.
    ObjectRef<GameObject> overlay;
    ObjectRef<GameObject> logo;
    ObjectRef<GameObject> logoGame;
    ObjectRef<GameObject> LoadingBar;
    ObjectRef<Image> loadingFill;
    ObjectRef<GameObject> Agreement;
    // Focused for the keys while the agreement shows.
    ObjectRef<Button> agreeButton;
    // The full-screen banner's picture or video frame; tapping it opens the
    // promoted game's store page.
    ObjectRef<Image> bannerImageFull;
    ObjectRef<Button> ButtonClose;
    // The small video banner over the lobby, in a frame.
    ObjectRef<Image> bannerVideoCustom;
    ObjectRef<GameObject> loadFailure;
    ObjectRef<Text> loadFailureText;

    BannerManager();
    ~BannerManager() override;
    std::unique_ptr<Component> Clone() const override;

    // Loads the list: `callback(true)` once a banner can be shown, else
    // `callback(false)`; called exactly once, on a later frame.
    void LoadBanner(ReadyCallback callback);
    // The refresh period the engine's wall clock is in (whole periods since
    // 2019-01-01 00:00, local time).
    std::int64_t CurrentPeriod() const;
    // The refresh period of `hours` that a local time is in.
    static std::int64_t PeriodAt(const CivilTime& local, int hours);

    // Shows or hides both logos (over a backdrop); drops the close button
    // and what it would call.
    void ShowLogo(bool enable);
    void ShowLoadingBar(bool enable);
    // How far the loading is, 0..1.
    void SetLoadingProgress(float progress);
    float loadingProgress() const { return loadingProgress_; }
    // Shows the terms agreement; `callback` runs once, when the player agrees.
    void ShowAgreement(Callback callback);
    // Stores the agreement, hides the panel and runs the callback.
    void OnAgree();
    // The terms of service and the privacy policy, in the browser.
    void OnViewAgreement01();
    void OnViewAgreement02();
    // Shows a full-screen banner drawn from the list; `closeCallback` runs
    // once, when it is closed, or at once when there is none to show.
    void ShowFullBanner(Callback closeCallback);
    // Shows the banner in `file` full-screen, as ShowFullBanner does with the
    // one it draws.
    void ShowBanner(const std::filesystem::path& file, BannerInfo banner, Callback closeCallback);
    // The close button's handler.
    void OnClose();
    // The full-screen banner tapped: the promoted game's store page opens.
    void OnClickBanner();
    // Shows (a small video banner drawn from the list, looping) or hides the
    // small video banner.
    void ShowVideoBanner(bool enable);
    void OnClickVideoBanner();
    // The game cannot go on: shows what is wrong, with Quit (a run without
    // a window quits at once, with exit code 1).
    void ShowLoadFailure(const std::string& what);
    bool isAgreementShown() const;
    bool isBannerShown() const;
    bool isVideoBannerShown() const;

protected:
    void Awake() override;
    void Update() override;

private:
    Routine GetBannerInfo(std::uint32_t generation);
    void GetBannerInfoLocal();
    Routine Deadline(std::uint32_t generation, double seconds);
    // Lists the banner if its file is cached.
    void Add(BannerInfo banner, const BannerCache& cache);
    void WriteListCopy(std::string_view text) const;
    void SaveBannerTime() const;
    void Answer(bool canShow);
    // Shows the overlay while anything of it is shown.
    void RefreshOverlay();
    void OpenStorePage(const BannerInfo& banner) const;

    ReadyCallback readyCB_;
    Callback closeCB_;
    Callback agreementCB_;
    float loadingProgress_ = 0.0f;
    BannerInfo shownBanner_;
    BannerInfo shownVideoBanner_;
    std::unique_ptr<VideoPlayer> fullVideo_;
    std::unique_ptr<VideoPlayer> customVideo_;
    bool answered_ = true;
    // A new load, or the deadline, stops what an older one still runs.
    std::uint32_t generation_ = 0;
    std::vector<std::unique_ptr<HttpRequest>> downloads_;
};

}  // namespace gemfall
