#pragma once

#include <functional>
#include <memory>

#include "platform/core/ObjectRef.h"
#include "ui/popups/UIPopup.h"

namespace gemfall {

class GameObject;

// A pop-up that offers something for watching a rewarded advertisement. It
// reports 1 when the advertisement was watched to its reward (and closes),
// 0 when it gave nothing (and stays open, saying so, for another try or a
// Cancel, each answered too), -1 when the player cancelled (Cancel or the
// back key).
class UIPopupRewardedOffer : public UIPopup {
public:
    // Shown after an advertisement that gave nothing.
    ObjectRef<GameObject> failureNotice;
    // The watch button, where the keys start.
    ObjectRef<GameObject> watchButton;
    std::function<void(int)> callbackResult;

    void OnCloned(const CloneMap& map) override;

    void OnCancel();
    // Not while the advertisement is on its way: its answer is owed first.
    bool RefusesBackKey() const override { return waiting_; }
    void OnBackKeyClosed() override;
    GameObject* GetDefaultFocus() const override;

    bool isWaitingForAdvertisement() const { return waiting_; }

protected:
    // A new opening: the first caller, if still unanswered, gets 0.
    void Reset(std::function<void(int)> callback);
    // Click sound, the loading overlay and the advertisement; `watched`
    // runs before the answer when it gave its reward.
    void WatchAdvertisement(std::function<void()> watched);
    void Answer(int result);

private:
    bool waiting_ = false;
};

}  // namespace gemfall
