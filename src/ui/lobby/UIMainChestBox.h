#pragma once

#include <functional>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"
#include "platform/core/Routine.h"

namespace gemfall {

class AudioClip;
class GameObject;
class Slider;
class Text;

// The chest box: the current chest of the chest sequence and the gauge of
// the keys that fill it.
class UIMainChestBox final : public Component {
public:
    // Set by the scene.
    // The frame the chest's picture is put in.
    ObjectRef<GameObject> goods;
    // The key gauge, 0 to 100.
    ObjectRef<Slider> gemFill;
    // "keys/needed".
    ObjectRef<Text> gemAmount;
    ObjectRef<Text> remainTime;
    // The prompt to open, kept hidden.
    ObjectRef<GameObject> openText;
    // An optional hint, hidden by SetInfo.
    ObjectRef<GameObject> guide;
    ObjectRef<Text> guideText;
    // Where won keys fly to.
    ObjectRef<GameObject> keyIcon;
    // The sound of one key reaching the gauge.
    std::shared_ptr<AudioClip> addGemClip;
    // The gauge is full: the chest can be opened.
    bool openEnable = false;
    bool waitNextOpen = false;
    // Keys that fill the current chest.
    int needKey = 0;
    // The chest's picture, from the goods pool.
    ObjectRef<GameObject> createGoods;
    // The key count-up or the countdown while the chest cools.
    RoutineHandle timer;
    // Seconds left of the countdown.
    double waitTimesecond = 0.0;

    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<UIMainChestBox>(*this);
    }

    // Shows the profile's current chest with `amount` keys.
    void SetInfo(int amount);
    // Counts the gauge up from `prevAmount` by `amount` keys, a tick and a
    // sound for each step, then `finish(0)`; the text never passes the need.
    void AddAmount(int prevAmount, int amount, std::function<void(int)> finish);
    // Seconds until the chest takes keys again (0: it takes them now).
    int CoolingSecondsLeft() const;
    // Counts `waitTime` seconds down in `remainTime` ("HH:MM:SS"), then
    // shows the chest again with the profile's keys.
    void StartWait(int waitTime);
    // The chest box's button: a full chest is drawn, and only a draw that
    // yields rewards spends the chest's keys, moves the sequence on and
    // opens the chest pop-up.
    void OnOpenBox();
    GameObject* GetKeyIcon() const { return keyIcon.Get(); }
    bool IsOpenEnable() const { return openEnable; }

protected:
    // Hiding the box stops its countdown: shown again, a cooling chest
    // counts on.
    void OnEnable() override;
    void OnCloned(const CloneMap& map) override;

private:
    Routine Attach(int prevAmount, int amount, std::function<void(int)> finish);
    Routine WaitOpen();
    void ShowKeys(int shown);
};

}  // namespace gemfall
