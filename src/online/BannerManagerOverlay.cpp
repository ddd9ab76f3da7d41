/*
 * Switches the start-up overlay's elements on and off and runs the callbacks that wait on them.
 * The logo, loading bar, agreement, full-screen banner and failure methods set elements first and
 * then call RefreshOverlay, which works out from them whether the whole overlay is up and whether
 * it is modal. A full-screen banner goes from ShowFullBanner's draw to ShowBanner, which opens the
 * file, and ends in OnClose, which lets it go and runs the waiting callback. The small video
 * banner stands apart, with its own frame and player, and does not count towards the overlay.
 */
#include <algorithm>
#include <utility>

#include "data/WordID.h"
#include "data/Words.h"
#include "online/AnalyticsService.h"
#include "online/BannerCache.h"
#include "online/BannerManager.h"
#include "online/BannerSettings.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/media/PictureFile.h"
#include "platform/media/VideoPlayer.h"
#include "platform/render/Texture.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UINavigation.h"
#include "platform/ui/UISystem.h"

namespace gemfall {
namespace {

// An element the scene left unset is skipped, so callers need no check of their own.
void SetElementShown(const ObjectRef<GameObject>& element, bool shown) {
    if (GameObject* object = element.Get()) {
        object->SetActive(shown);
    }
}

// Asks the element's own flag, not its parents'. RefreshOverlay depends on this: judged through a
// hidden overlay, the elements would read as hidden and the overlay could not come back.
bool IsShown(const ObjectRef<GameObject>& element) {
    const GameObject* object = element.Get();
    return object != nullptr && object->activeSelf();
}

// Lets the helpers above take a component's reference; an unset component gives an empty
// reference, which they read as not shown.
template <class T>
ObjectRef<GameObject> ObjectOf(const ObjectRef<T>& component) {
    T* found = component.Get();
    return found != nullptr ? ObjectRef<GameObject>(&found->gameObject()) : ObjectRef<GameObject>();
}

// The part of the picture that covers the element without stretching it:
// the whole of it along one side, the middle along the other.
void CoverWith(Image& image) {
    const Texture* texture = image.sprite.texture.get();
    const glm::vec2 size = image.gameObject().GetComponent<RectTransform>()->rect().size;
    // Without a picture or a laid-out size there is no ratio to take, and the divisions below
    // would be by zero; the sprite keeps its part.
    if (texture == nullptr || texture->width() <= 0 || texture->height() <= 0 || size.x <= 0.0f ||
        size.y <= 0.0f) {
        return;
    }
    const float picture = static_cast<float>(texture->width()) / texture->height();
    const float element = size.x / size.y;
    glm::vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};
    // The picture is wider than the element, so its sides are cut. A 1600x900 picture on a 4:3
    // element shows 1.333 / 1.778 = 0.75 of its width, from 0.125 to 0.875.
    if (picture > element) {
        const float shown = element / picture;
        uv.x = (1.0f - shown) * 0.5f;
        uv.z = uv.x + shown;
    } else {
        // Here top and bottom are cut instead: a 4:3 picture on a 16:9 element shows 0.75 of its
        // height, again from 0.125 to 0.875.
        const float shown = picture / element;
        uv.y = (1.0f - shown) * 0.5f;
        uv.w = uv.y + shown;
    }
    image.sprite.uv = uv;
}

}  // namespace

void BannerManager::Awake() {
    // The base goes first, because the check below asks which instance is registered.
    SceneSingleton<BannerManager>::Awake();
    // The overlay stays up while the main scene loads beneath it.
    if (Registered() == this && transform().parent() == nullptr) {
        SceneManager::DontDestroyOnLoad(gameObject());
    }
    // Hidden whatever state the scene saved it in, and before the refresh, which would otherwise
    // count it as shown.
    SetElementShown(Agreement, false);
    RefreshOverlay();
}

void BannerManager::Update() {
    // Unscaled time keeps the videos at their own speed when the game's time is slowed or stopped.
    const double seconds = Time::unscaledDeltaTime();
    if (fullVideo_ != nullptr) {
        fullVideo_->Update(seconds);
    }
    // A hidden small banner stands where it is, its decoder waiting.
    if (customVideo_ != nullptr && isVideoBannerShown()) {
        customVideo_->Update(seconds);
    }
    // Kept covering the screen as the window changes.
    if (Image* full = bannerImageFull.Get(); full != nullptr && full->gameObject().activeSelf()) {
        CoverWith(*full);
    }
}

void BannerManager::ShowLogo(bool enable) {
    SetElementShown(logo, enable);
    SetElementShown(logoGame, enable);
    SetElementShown(ObjectOf(ButtonClose), false);
    // Dropped without being run, whichever way `enable` is. Called after ShowBanner, this leaves
    // that banner's caller without its callback.
    closeCB_ = nullptr;
    RefreshOverlay();
}

void BannerManager::ShowLoadingBar(bool enable) {
    SetElementShown(LoadingBar, enable);
    RefreshOverlay();
}

void BannerManager::SetLoadingProgress(float progress) {
    // A value out of range is cut, 1.2 to 1, and it is kept even when the scene has no bar to
    // fill.
    loadingProgress_ = std::clamp(progress, 0.0f, 1.0f);
    if (Image* fill = loadingFill.Get()) {
        fill->fillAmount = loadingProgress_;
    }
}

void BannerManager::ShowAgreement(Callback callback) {
    // A second call before the player agrees replaces the first callback, which then never runs.
    agreementCB_ = std::move(callback);
    SetElementShown(Agreement, true);
    RefreshOverlay();
    // The keys walk the agreement's buttons as they walk a menu's, Agree
    // first; the interface may not have set them going yet.
    UISystem& ui = Engine::Current().ui();
    // Only a navigation that is off is switched on; another mode already in use stays.
    if (ui.navigationMode() == UINavigationMode::Off) {
        ui.SetNavigationMode(UINavigationMode::Menus);
    }
    if (Button* agree = agreeButton.Get()) {
        ui.SetFocus(&agree->gameObject());
    }
}

void BannerManager::OnAgree() {
    // A second press, or a key that arrives after the panel is gone, must not store an agreement
    // nobody was shown.
    if (!IsShown(Agreement)) {
        return;
    }
    Prefs::SetInt(kAgreementKey, 1);
    // Saved before the callback, so the answer is already stored whatever the callback goes on to
    // start.
    Prefs::Save();
    SetElementShown(Agreement, false);
    RefreshOverlay();
    // The member is emptied before the call: the callback runs once, and one that shows the
    // agreement again does not have its new callback wiped.
    if (Callback callback = std::exchange(agreementCB_, nullptr)) {
        callback();
    }
}

void BannerManager::OnViewAgreement01() {
    const std::string& page = BannerSettings::Current().termsUrl;
    // An empty address, as in settings without banners, is logged like a failed opening and no
    // browser is tried.
    if (page.empty() || !Application::OpenURL(page)) {
        Log::Info("The terms of service could not be opened");
    }
}

void BannerManager::OnViewAgreement02() {
    const std::string& page = BannerSettings::Current().privacyUrl;
    if (page.empty() || !Application::OpenURL(page)) {
        Log::Info("The privacy policy could not be opened");
    }
}

void BannerManager::ShowFullBanner(Callback closeCallback) {
    if (!ready || bannerList.empty()) {
        // Runs inside this call, before it returns, so a start-up that waits for the close goes
        // straight on.
        if (closeCallback) {
            closeCallback();
        }
        return;
    }
    // The draw relies on Range leaving out its upper bound: three banners give index 0, 1 or 2.
    // The empty list was turned away above.
    const BannerInfo& banner =
        bannerList[static_cast<std::size_t>(Random::Range(0, static_cast<int>(bannerList.size())))];
    const BannerCache cache(BannerSettings::Current().documents / "banners");
    ShowBanner(cache.PathOf(banner.fileName), banner, std::move(closeCallback));
}

void BannerManager::ShowBanner(const std::filesystem::path& file, BannerInfo banner,
                               Callback closeCallback) {
    Image* image = bannerImageFull.Get();
    const std::string name = file.filename().string();
    std::string why = "the overlay has no banner picture";
    std::shared_ptr<Texture> picture;
    // The previous video is closed first, even if the new banner then fails to open.
    fullVideo_.reset();
    // The file's name decides between picture and video, not its content. The loaders write their
    // reason into `why` for the warning below.
    if (image != nullptr && BannerCache::IsPicture(name)) {
        picture = PictureFile::Load(file, why);
    } else if (image != nullptr && BannerCache::IsVideo(name) && !videoFailed) {
        fullVideo_ = VideoPlayer::Open(file, why);
        picture = fullVideo_ != nullptr ? fullVideo_->texture() : nullptr;
    } else if (image != nullptr) {
        why = "not a picture or a video this device plays";
    }
    if (picture == nullptr) {
        Log::Warning("Banner ", banner.productID, " not shown: ", why);
        // Also drops a player that opened but has no frame texture. This path leaves the stored
        // callback, the shown banner and the elements as they were, and answers the new caller at
        // once.
        fullVideo_.reset();
        if (closeCallback) {
            closeCallback();
        }
        return;
    }
    // Stored only now that there is something to show, since from here on OnClose is what answers
    // the caller.
    closeCB_ = std::move(closeCallback);
    shownBanner_ = std::move(banner);
    SetElementShown(logoGame, false);
    SetElementShown(LoadingBar, false);
    image->sprite.texture = std::move(picture);
    image->gameObject().SetActive(true);
    // Done at once, because Update would fit the picture only on its next turn and a stretched
    // frame could show before that.
    CoverWith(*image);
    SetElementShown(ObjectOf(ButtonClose), true);
    RefreshOverlay();
}

void BannerManager::OnClose() {
    SetElementShown(ObjectOf(bannerImageFull), false);
    SetElementShown(ObjectOf(ButtonClose), false);
    fullVideo_.reset();
    // The image shares ownership of the texture, so clearing it here is needed to let the picture
    // or the video's last frame go.
    if (Image* image = bannerImageFull.Get()) {
        image->sprite.texture = nullptr;
    }
    RefreshOverlay();
    // Run last, with the overlay settled and the member empty, so the callback may itself show
    // another banner.
    if (Callback callback = std::exchange(closeCB_, nullptr)) {
        callback();
    }
}

void BannerManager::OnClickBanner() {
    if (!IsShown(ObjectOf(bannerImageFull))) {
        return;
    }
    // The page opens before the close, because the close callback may show another banner and so
    // overwrite `shownBanner_`.
    OpenStorePage(shownBanner_);
    OnClose();
}

void BannerManager::ShowVideoBanner(bool enable) {
    Image* image = bannerVideoCustom.Get();
    // After a failure even hiding does nothing, which is enough, as the failing call below has
    // already hidden the frame.
    if (bannerListCustom.empty() || videoFailed || image == nullptr) {
        return;
    }
    // The video lies in a frame, which is what shows or hides.
    Transform* frame = image->transform().parent();
    GameObject& shown = frame != nullptr ? frame->gameObject() : image->gameObject();
    // Hidden, it keeps its video, to go on with it when shown again.
    if (!enable) {
        shown.SetActive(false);
        return;
    }
    // A video already open goes on from where it stood; no other banner is drawn.
    if (customVideo_ != nullptr) {
        shown.SetActive(true);
        return;
    }
    shownVideoBanner_ = bannerListCustom[static_cast<std::size_t>(
        Random::Range(0, static_cast<int>(bannerListCustom.size())))];
    const BannerCache cache(BannerSettings::Current().documents / "banners");
    std::string why = "not a video";
    // A name that is not a video's is not opened, and `why` keeps its first text for the warning.
    if (BannerCache::IsVideo(shownVideoBanner_.fileName)) {
        customVideo_ = VideoPlayer::Open(cache.PathOf(shownVideoBanner_.fileName), why);
    }
    if (customVideo_ == nullptr) {
        Log::Warning("The small video banner does not play: ", why);
        shown.SetActive(false);
        // The flag is shared: from now on this method gives up at once and ShowBanner refuses
        // videos too.
        videoFailed = true;
        return;
    }
    image->sprite.texture = customVideo_->texture();
    shown.SetActive(true);
}

bool BannerManager::isVideoBannerShown() const {
    const Image* image = bannerVideoCustom.Get();
    // Asks the whole hierarchy, since it is usually the frame above the image that is switched
    // while the image's own flag stays on.
    return image != nullptr && image->gameObject().activeInHierarchy() && customVideo_ != nullptr;
}

void BannerManager::OnClickVideoBanner() {
    if (customVideo_ != nullptr) {
        OpenStorePage(shownVideoBanner_);
    }
}

void BannerManager::ShowLoadFailure(const std::string& what) {
    Log::Error("The game cannot start: ", what);
    // Everything that could cover the message goes, while `logo` keeps its state as the failure's
    // background.
    SetElementShown(logoGame, false);
    SetElementShown(LoadingBar, false);
    SetElementShown(Agreement, false);
    SetElementShown(ObjectOf(bannerImageFull), false);
    SetElementShown(ObjectOf(ButtonClose), false);
    if (Text* text = loadFailureText.Get()) {
        text->SetText(Words::Get(WordID::LoadFailed) + "\n" + what);
    }
    SetElementShown(loadFailure, true);
    RefreshOverlay();
    // Nobody can press Quit on a run without a window: it ends, failing.
    if (Engine::Current().window() == nullptr) {
        Application::Quit(1);
    }
}

bool BannerManager::isAgreementShown() const {
    // Both flags are needed, as the panel's own flag says nothing about a hidden overlay above it.
    return IsShown(Agreement) && IsShown(overlay);
}

bool BannerManager::isBannerShown() const {
    return IsShown(ObjectOf(bannerImageFull)) && IsShown(overlay);
}

void BannerManager::RefreshOverlay() {
    // Worked out afresh from the elements instead of counted, so shows and hides may repeat or
    // come in any order.
    const bool shown = IsShown(logo) || IsShown(logoGame) || IsShown(LoadingBar) ||
                       IsShown(Agreement) || IsShown(ObjectOf(bannerImageFull)) ||
                       IsShown(loadFailure);
    SetElementShown(overlay, shown);
    // Modal, the overlay keeps every key from what lies below, and the keys
    // press nothing on it but its back button; the agreement is a menu the
    // keys walk instead (its backdrop still keeps the pointer).
    if (GameObject* object = overlay.Get()) {
        if (Canvas* canvas = object->GetComponent<Canvas>()) {
            canvas->modal = !IsShown(Agreement);
        }
    }
}

void BannerManager::OpenStorePage(const BannerInfo& banner) const {
    const std::string page = BannerSettings::Current().StorePage(banner.productID);
    if (page.empty() || !Application::OpenURL(page)) {
        Log::Info("The store page of ", banner.productID, " could not be opened");
    }
    // The click is reported even when the page did not open.
    AnalyticsService::instance()->LogCustomEvent("clickBanner",
                                                 {{"url", banner.productID}, {"img", banner.url}});
}

}  // namespace gemfall
