#pragma once

#include <functional>

#include "platform/ads/AdNetwork.h"
#include "platform/core/ObjectRef.h"

namespace gemfall {

class Button;
class Canvas;
class GameObject;
class Image;
class Text;
class Transform;
struct AdCreative;

// The full-screen advertisement as a phone shows it: an opaque backdrop, the
// creative's picture, title and tagline, a countdown ring at the top, a close
// cross in the top right corner once the ad may be closed, a skip button on
// a rewarded ad, and the call-to-action button at the bottom. Built once,
// hidden; showing an ad sets its words and colours, and each frame only the
// countdown's values change.
class AdScreen {
public:
    // Above every canvas of the game (its pop-ups and overlays stay below 100).
    static constexpr int kSortingOrder = 1000;

    struct Actions {
        std::function<void()> close;
        std::function<void()> skip;
        std::function<void()> callToAction;
    };

    // Builds the screen, hidden, under `parent`.
    void Build(Transform& parent, Actions actions);
    // Puts the screen up with this creative; the ring starts full.
    void Open(AdFormat format, const AdCreative& creative);
    // This frame's countdown: whole seconds left and the ring's fill, 0 to 1
    // (no ring once its count is done); whether the cross, the skip button
    // and the reward caption show.
    void Present(int secondsLeft, float ringFill, bool closeShown, bool skipShown,
                 bool rewardEarned);
    void Close();
    bool isOpen() const;

    // Its parts, for the game's screenshots and for tests; null before Build.
    Canvas* canvas() const;
    Button* closeButton() const;
    Button* skipButton() const;
    Button* callToActionButton() const;
    Image* ring() const;
    Text* ringSeconds() const;
    Text* title() const;
    Text* rewardCaption() const;

private:
    ObjectRef<Canvas> canvas_;
    ObjectRef<Image> backdrop_;
    ObjectRef<Image> glow_;
    ObjectRef<Image> picture_;
    ObjectRef<Text> title_;
    ObjectRef<Text> tagline_;
    ObjectRef<GameObject> ringRoot_;
    ObjectRef<Image> ring_;
    ObjectRef<Text> ringSeconds_;
    ObjectRef<Button> close_;
    ObjectRef<Button> skip_;
    ObjectRef<Text> skipCaption_;
    ObjectRef<Button> callToAction_;
    ObjectRef<Image> callToActionBack_;
    ObjectRef<Text> callToActionCaption_;
    ObjectRef<Text> rewardCaption_;
    // The number in the ring, so that its text changes once a second.
    int shownSeconds_ = -1;
};

}  // namespace gemfall
