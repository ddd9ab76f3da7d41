/*
 * Runs the lobby's chest: its picture, its key gauge, the countdown while it cools, and the
 * opening. SetInfo rebuilds everything for the chest the profile stands at and sets needKey, which
 * ShowKeys and AddAmount rely on, so it has to come first. The counting of won keys and the
 * countdown are routines that share one handle, timer, so starting one replaces the other.
 * OnOpenBox spends the keys, moves the profile on to the next chest and calls SetInfo again.
 */
#include "ui/lobby/UIMainChestBox.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "audio/SoundManager.h"
#include "core/TimeManager.h"
#include "data/TableManager.h"
#include "platform/core/CloneMap.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "profile/UserDataManager.h"
#include "ui/lobby/UIGoodsList.h"
#include "ui/popups/UIPopupManager.h"

namespace gemfall {

void UIMainChestBox::OnCloned(const CloneMap& map) {
    goods = map.Remap(goods);
    gemFill = map.Remap(gemFill);
    gemAmount = map.Remap(gemAmount);
    remainTime = map.Remap(remainTime);
    openText = map.Remap(openText);
    guide = map.Remap(guide);
    guideText = map.Remap(guideText);
    keyIcon = map.Remap(keyIcon);
    createGoods = map.Remap(createGoods);
}

// The old picture goes back to the pool before the new one is asked for, so the same picture can
// be lent straight back. With no chest in the table for the step, the frame stays empty and
// openEnable stays false.
void UIMainChestBox::SetInfo(int amount) {
    if (GameObject* prompt = openText.Get()) {
        prompt->SetActive(false);
    }
    openEnable = false;
    waitNextOpen = false;
    UIGoodsList* pictures = UIGoodsList::instance();
    if (GameObject* shown = createGoods.Get(); shown != nullptr && pictures != nullptr) {
        pictures->ReturnGoodsItem(*shown);
    }
    createGoods = {};
    const int step =
        UserDataManager::CheckInstance() ? UserDataManager::instance()->GetChestStep() : 0;
    if (const TableChestInfo* chest = TableManager::instance().GetChestInfo(step)) {
        if (GameObject* frame = goods.Get(); frame != nullptr && pictures != nullptr) {
            createGoods =
                ObjectRef<GameObject>(pictures->SetGoodsItem(frame->transform(), chest->goods));
            frame->SetActive(true);
        }
        needKey = chest->needKey;
        if (Slider* gauge = gemFill.Get()) {
            const float share =
                needKey > 0 ? static_cast<float>(amount) / static_cast<float>(needKey) : 1.0f;
            // The gauge runs to 100: 3 keys of 4 give 75, and 7 of 5 stop at 100. A chest that
            // needs no keys shows full, which also avoids dividing by zero.
            gauge->SetValueWithoutNotify(std::min(share * 100.0f, 100.0f));
        }
        if (Text* text = gemAmount.Get()) {
            text->SetText(std::to_string(amount) + "/" + std::to_string(needKey));
        }
        if (Text* text = remainTime.Get()) {
            text->SetText("");
        }
        openEnable = amount >= needKey;
        // A cooling chest takes no keys: the player sees when it will.
        if (const int cooling = CoolingSecondsLeft(); cooling > 0) {
            StartWait(cooling);
        }
    }
    if (GameObject* hint = guide.Get()) {
        hint->SetActive(false);
    }
}

// One step of the count. Unlike in SetInfo, the text stops at the need: 7 keys of 5 read 5/5.
void UIMainChestBox::ShowKeys(int shown) {
    if (Slider* gauge = gemFill.Get()) {
        const float share =
            needKey > 0 ? static_cast<float>(shown) / static_cast<float>(needKey) : 1.0f;
        gauge->SetValueWithoutNotify(std::min(share * 100.0f, 100.0f));
    }
    if (Text* text = gemAmount.Get()) {
        text->SetText(std::to_string(std::min(shown, needKey)) + "/" + std::to_string(needKey));
    }
}

// Only plays the gain; the profile's keys are not touched. When the chest was already full or
// nothing was gained, finish is called at once, otherwise after the last step, in both cases with
// 0.
void UIMainChestBox::AddAmount(int prevAmount, int amount, std::function<void(int)> finish) {
    // Nothing to count leaves a cooling chest's countdown running.
    if (prevAmount >= needKey || amount <= 0) {
        openEnable = prevAmount + std::max(amount, 0) >= needKey;
        if (finish) {
            finish(0);
        }
        return;
    }
    timer.Stop();
    timer = StartRoutine(Attach(prevAmount, amount, std::move(finish)));
}

Routine UIMainChestBox::Attach(int prevAmount, int amount, std::function<void(int)> finish) {
    const int step = amount > 50 ? 5 : amount > 10 ? 2 : 1;
    // Bigger gains count in bigger steps, at most 0.1 seconds apart and about 3 seconds in all. A
    // gain of 200 makes 40 steps of 5, one every 0.075 seconds; a gain of 20 makes 10 steps of 2,
    // one every 0.1.
    const float tick = std::min(3.0f / static_cast<float>(std::max(amount / step, 1)), 0.1f);
    int added = 0;
    float waited = 0.0f;
    while (added < amount) {
        co_await WaitSeconds(1.0f / 60.0f);
        waited += Time::deltaTime();
        // A long frame makes up its missed steps: 0.25 seconds at a tick of 0.1 counts twice and
        // carries 0.05 over.
        while (waited > tick && added < amount) {
            waited -= tick;
            added = std::min(added + step, amount);
            ShowKeys(prevAmount + added);
            if (addGemClip && SoundManager::IsInstance()) {
                SoundManager::instance()->PlayEffectSound(addGemClip, 0);
            }
        }
    }
    openEnable = prevAmount + added >= needKey;
    if (finish) {
        finish(0);
    }
}

// For a chest opened at 1000 with a wait of 300, a clock at 1200 gives 100. The wait is that of
// the chest the profile stands at now. Zero means not cooling, or that the profile, clock or table
// entry is missing.
int UIMainChestBox::CoolingSecondsLeft() const {
    const UserDataManager* profile = UserDataManager::Registered();
    const TimeManager* clock = TimeManager::Registered();
    const TableChestInfo* chest =
        profile != nullptr ? TableManager::instance().GetChestInfo(profile->GetChestStep())
                           : nullptr;
    if (chest == nullptr || clock == nullptr) {
        return 0;
    }
    return std::max(profile->GetChestOpenTime() + chest->waitTime - clock->GetCurrentTime(), 0);
}

// Worked out from the clock again, so time spent hidden counts towards the wait.
void UIMainChestBox::OnEnable() {
    if (const int cooling = CoolingSecondsLeft(); cooling > 0) {
        StartWait(cooling);
    }
}

void UIMainChestBox::StartWait(int waitTime) {
    timer.Stop();
    waitTimesecond = waitTime;
    timer = StartRoutine(WaitOpen());
}

Routine UIMainChestBox::WaitOpen() {
    int shown = -1;
    while (waitTimesecond > 0.0) {
        // Rounded up, so the last part of a second still reads 00:00:01. The text is written only
        // when the whole second changes; 3661 seconds read 01:01:01.
        const int left = static_cast<int>(std::ceil(waitTimesecond));
        if (Text* text = remainTime.Get(); text != nullptr && left != shown) {
            shown = left;
            char clock[16];
            std::snprintf(clock, sizeof clock, "%02d:%02d:%02d", left / 3600, left / 60 % 60,
                          left % 60);
            text->SetText(clock);
        }
        co_await WaitSeconds(1.0f / 60.0f);
        waitTimesecond -= Time::deltaTime();
    }
    co_await WaitSeconds(0.5f);
    // Clears the countdown text and judges the keys afresh from the profile.
    SetInfo(UserDataManager::Registered() != nullptr ? UserDataManager::Registered()->GetKey() : 0);
}

void UIMainChestBox::OnOpenBox() {
    if (!openEnable) {
        return;
    }
    if (SoundManager::IsInstance()) {
        SoundManager::instance()->PlayButtonClick();
    }
    UserDataManager* profile = UserDataManager::Registered();
    if (profile == nullptr) {
        return;
    }
    const TableManager& tables = TableManager::instance();
    const int step = profile->GetChestStep();
    const TableChestInfo* chest = tables.GetChestInfo(step);
    // openEnable may rest on amounts a caller passed in, so the profile's own keys decide.
    if (chest == nullptr || profile->GetKey() < chest->needKey) {
        return;
    }
    // Drawn first: a chest that yields nothing keeps the player's keys and
    // its place in the sequence.
    FindChestList reward;
    reward.list = tables.OpenChest(chest->chestNo, chest->selectCount);
    if (reward.list.empty()) {
        Log::Warning("Chest ", step, " drew no reward; nothing spent");
        return;
    }
    // Only what the chest needs: keys beyond it count towards the next one.
    if (!profile->UseKey(std::max(chest->needKey, 0))) {
        return;
    }
    reward.pickCount = chest->pickCount;
    reward.adsPickCount = chest->adsPickCount;
    reward.goods = chest->goods;
    const int chests = static_cast<int>(tables.ChestList.size());
    // Steps count from 1 and wrap: with 12 chests, 5 leads to 6 and 12 back to 1.
    profile->UpdateOpenChest(step + 1 > chests ? 1 : step + 1);
    // Comes after the spending and the step, so the box already shows the next chest and the keys
    // left when the pop-up opens.
    SetInfo(profile->GetKey());
    if (UIPopupManager* popups = UIPopupManager::Find()) {
        popups->OpenPopup_ChestOpen(reward);
    }
}

}  // namespace gemfall
