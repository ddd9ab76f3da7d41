/*
 * Carries one offer from its opening to its answer, with a single stored callback and a flag for
 * an advertisement under way. Reset arms the callback; WatchAdvertisement or OnCancel later takes
 * it out, closes the pop-up and calls it. While the flag is set, further clicks make a sound and
 * do nothing else.
 */
#include "ui/popups/UIPopupRewardedOffer.h"

#include <utility>

#include "platform/core/CloneMap.h"
#include "platform/core/GameObject.h"
#include "ui/popups/UIPopupManager.h"
#include "ui/widgets/ElementSteps.h"

namespace gemfall {

using namespace ElementSteps;

GameObject* UIPopupRewardedOffer::GetDefaultFocus() const {
    return watchButton.Get();
}

void UIPopupRewardedOffer::OnCloned(const CloneMap& map) {
    failureNotice = map.Remap(failureNotice);
    watchButton = map.Remap(watchButton);
}

void UIPopupRewardedOffer::Reset(std::function<void(int)> callback) {
    // Must come before the new callback is stored, which would overwrite the old one unanswered.
    Answer(0);
    waiting_ = false;
    SetShown(failureNotice, false);
    callbackResult = std::move(callback);
}

void UIPopupRewardedOffer::WatchAdvertisement(std::function<void()> watched) {
    PlayClickSound();
    if (waiting_) {
        return;
    }
    waiting_ = true;
    SetShown(failureNotice, false);
    ShowLoadingOverlay(true);
    // The advertisement may answer after the pop-up is gone, so the lambda holds a reference it
    // can test instead of `this`. The overlay is hidden before that test and so goes either way.
    const ObjectRef<UIPopupRewardedOffer> self(this);
    auto answer = [self, watched = std::move(watched)](int result) {
        ShowLoadingOverlay(false);
        UIPopupRewardedOffer* popup = self.Get();
        if (popup == nullptr) {
            return;
        }
        popup->waiting_ = false;
        if (result != 1) {
            // Still open for another try: the caller keeps its callback.
            SetShown(popup->failureNotice, true);
            if (popup->callbackResult) {
                popup->callbackResult(0);
            }
            return;
        }
        if (watched) {
            watched();
        }
        // Taken out before closing, so no later Answer can report twice, and called after closing,
        // so the caller may open something new.
        std::function<void(int)> callback = std::exchange(popup->callbackResult, nullptr);
        popup->OnClosePopup();
        if (callback) {
            callback(1);
        }
    };
    WatchRewardedAd(std::move(answer));
}

void UIPopupRewardedOffer::OnCancel() {
    PlayClickSound();
    if (waiting_) {
        return;
    }
    std::function<void(int)> callback = std::exchange(callbackResult, nullptr);
    OnClosePopup();
    if (callback) {
        callback(-1);
    }
}

void UIPopupRewardedOffer::OnBackKeyClosed() {
    Answer(-1);
}

void UIPopupRewardedOffer::Answer(int result) {
    // Emptied before the call: a callback that opens this offer again does not get its new
    // callback wiped.
    if (std::function<void(int)> callback = std::exchange(callbackResult, nullptr)) {
        callback(result);
    }
}

}  // namespace gemfall
