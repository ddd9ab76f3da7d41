/*
 * Plays the end of a stage: Open fills the labels from a copied result, CountUp raises the
 * numbers, and ShowWait then starts AccuireExpGold. From there callbacks carry control: gold flies
 * on its own, while experience leads through SetExp and, after a grade-up, PresentUnlocked to
 * ShowRewardBox, which brings up the leave or open-chest button. StartAttach flies the icons and
 * calls its finish even when it cannot fly one, so the chain goes on. resultInfo is the shared
 * state; OnGetDouble rewrites its starting values and runs the chain again. Callbacks given to
 * flights and other pop-ups hold an ObjectRef, as their target may be gone by then.
 */
#include "ui/popups/UIPopupGameResult.h"

#include <algorithm>
#include <string>
#include <utility>

#include "data/LocalizeManager.h"
#include "data/Ordinal.h"
#include "data/TableManager.h"
#include "match/GamePlayManager.h"
#include "online/ReplayShareService.h"
#include "online/SocialInit.h"
#include "platform/core/CloneMap.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "profile/UserDataManager.h"
#include "ui/UIGlobal.h"
#include "ui/UIManager.h"
#include "ui/lobby/UIGoldGem.h"
#include "ui/lobby/UIMainChestBox.h"
#include "ui/lobby/UIUserLv.h"
#include "ui/popups/UIPopupManager.h"
#include "ui/popups/UIScrollItem_ResultCharacter.h"
#include "ui/widgets/ElementSteps.h"
#include "ui/widgets/TweenCurveUIPosition.h"

namespace gemfall {

using namespace ElementSteps;

namespace {

void LogEvent(const char* name) {
    if (SocialInit* social = SocialInit::instance()) {
        social->LogEvent(name);
    }
}

void SetNumber(const ObjectRef<Text>& label, int value) {
    if (Text* text = label.Get()) {
        text->SetText(std::to_string(value));
    }
}

}  // namespace

// Clone copies the fields as they are, so the references still point into the source pop-up until
// they are remapped here. A new element reference needs its own line, or a clone would change the
// source's element.
void UIPopupGameResult::OnCloned(const CloneMap& map) {
    mykillRank = map.Remap(mykillRank);
    mykillRankPostFix = map.Remap(mykillRankPostFix);
    characterPos = map.Remap(characterPos);
    characterPicture = map.Remap(characterPicture);
    ShareUI = map.Remap(ShareUI);
    iconGold = map.Remap(iconGold);
    iconExp = map.Remap(iconExp);
    iconKey = map.Remap(iconKey);
    buttonGetDouble = map.Remap(buttonGetDouble);
    buttonExit = map.Remap(buttonExit);
    buttonOpenBox = map.Remap(buttonOpenBox);
    Ranking = map.Remap(Ranking);
    for (ObjectRef<UIScrollItem_ResultCharacter>& row : rankRows) {
        row = map.Remap(row);
    }
    ChestBox = map.Remap(ChestBox);
    killCount = map.Remap(killCount);
    keyAmount = map.Remap(keyAmount);
    goldAmount = map.Remap(goldAmount);
    expAmount = map.Remap(expAmount);
}

// The open button wins while it is shown. Otherwise the exit button is returned even while it is
// hidden, as both are during the play-out.
GameObject* UIPopupGameResult::GetDefaultFocus() const {
    if (GameObject* open = buttonOpenBox.Get(); open != nullptr && open->activeSelf()) {
        return open;
    }
    return buttonExit.Get();
}

void UIPopupGameResult::Open(const GameResultInfo& info) {
    resultInfo = info;
    // Fighters left over from an earlier opening must not be presented again.
    unlocked_.clear();
    SetNumber(mykillRank, info.rank);
    if (Text* suffix = mykillRankPostFix.Get()) {
        suffix->SetText(Ordinal::Suffix(info.rank, LocalizeManager::GetLanguageType()));
    }
    // The numbers count up while the pop-up settles, before the play-out.
    countCo_.Stop();
    countCo_ = StartRoutine(CountUp(kCountSeconds));
    if (UIGlobal* bar = GlobalBar()) {
        bar->ShowGoldGem(true);
        bar->ShowLvExp(true);
    }
    SetCharacter(info.myCharacterNo);
    if (UIMainChestBox* chest = ChestBox.Get()) {
        // The chest starts at the count before this stage, so that the flying keys can raise it
        // later in ShowRewardBox.
        chest->SetInfo(info.prevKeyAmount);
        // A chest still cooling took no keys: it shows when it takes them.
        if (const int left = chest->CoolingSecondsLeft(); left > 0) {
            chest->StartWait(left);
        }
    }
    const ReplayShareService* share = ReplayShareService::instance();
    recordingFlag = share != nullptr && share->IsReady() && info.recording;
    SetShown(ShareUI, recordingFlag);
    showAdsFlag = false;
    rewardDoubleEnable = false;
    // A wait left from an earlier opening would start a second play-out beside this one.
    waitCo_.Stop();
    waitCo_ = StartRoutine(ShowWait(kCountSeconds, [this] { AccuireExpGold(); }));
    // The double button is on view from the start, but OnGetDouble ignores it until the play-out
    // sets rewardDoubleEnable. The two ways out stay hidden until then.
    SetShown(buttonGetDouble, true);
    SetShown(buttonExit, false);
    SetShown(buttonOpenBox, false);
    for (std::size_t i = 0; i < rankRows.size(); ++i) {
        UIScrollItem_ResultCharacter* row = rankRows[i].Get();
        if (row == nullptr) {
            continue;
        }
        // Rows are reused across openings, so the spare ones are switched off: with 5 rows and 3
        // places, rows 0 to 2 are filled and 3 and 4 hidden. Places beyond the last row are not
        // listed.
        row->gameObject().SetActive(i < info.places.size());
        if (i < info.places.size()) {
            row->SetInfo(1, info.places[i]);
        }
    }
    SetShown(Ranking, !info.places.empty());
}

// A number the fighter table does not know hides the whole stand, so no earlier picture stays on
// it.
void UIPopupGameResult::SetCharacter(int characterNo) {
    const TableCharacterInfo* fighter = TableManager::instance().GetCharacterInfo(characterNo);
    if (Image* picture = characterPicture.Get(); fighter != nullptr && picture != nullptr) {
        ShowFighter(*picture, *fighter, pictureSource);
    }
    SetShown(characterPos, fighter != nullptr);
}

// Writes the four labels once a frame from the elapsed share of the time. `seconds` must be above
// zero, as it is the divisor.
Routine UIPopupGameResult::CountUp(float seconds) {
    float elapsed = 0.0f;
    while (true) {
        const float share = std::min(elapsed / seconds, 1.0f);
        const auto part = [share](int value) {
            // Adding 0.5 rounds to the nearest whole number: a reward of 7 at 0.25 of 0.5 seconds
            // has share 0.5, so 3.5 + 0.5 shows 4.
            return static_cast<int>(static_cast<float>(value) * share + 0.5f);
        };
        SetNumber(killCount, part(resultInfo.killCount));
        SetNumber(keyAmount, part(resultInfo.keyAmount));
        SetNumber(goldAmount, part(resultInfo.gold));
        SetNumber(expAmount, part(resultInfo.exp));
        // Tested after the labels are written, so the last pass leaves them at the full amounts.
        if (share >= 1.0f) {
            break;
        }
        co_await NextFrame();
        elapsed += Time::deltaTime();
    }
}

// The callback is taken by value because the routine outlives the call that starts it; a reference
// would dangle after the first wait.
Routine UIPopupGameResult::ShowWait(float time, std::function<void()> callback) {
    co_await WaitSeconds(time);
    callback();
}

// Gold and experience set off together, but nothing waits for the gold. The experience branch
// alone leads on to the chest, so with no experience ShowRewardBox has to be called directly.
void UIPopupGameResult::AccuireExpGold() {
    UIGlobal* bar = GlobalBar();
    UIGoldGem* counter = bar != nullptr ? bar->GetGoldGem() : nullptr;
    if (resultInfo.gold > 0) {
        const ObjectRef<UIGoldGem> gold(counter);
        const int amount = resultInfo.gold;
        StartAttach(counter != nullptr ? counter->GetIconGold() : nullptr, iconGold.Get(),
                    [gold, amount] {
                        if (UIGoldGem* shown = gold.Get()) {
                            shown->RefreshGold(amount);
                        }
                    });
    }
    if (resultInfo.exp <= 0) {
        ShowRewardBox();
        return;
    }
    SetExp(resultInfo.exp, resultInfo.prevGrade, resultInfo.prevExp);
}

void UIPopupGameResult::SetExp(int addExp, int prevGrade, int prevExp) {
    UIGlobal* bar = GlobalBar();
    UIUserLv* badge = bar != nullptr ? bar->GetLvExp() : nullptr;
    const ObjectRef<UIUserLv> level(badge);
    const ObjectRef<UIPopupGameResult> self(this);
    // Runs once the badge has finished, or at once when there is no badge. The profile must
    // already hold the new grade: with prevGrade 4 and a profile at 5 the level-up pop-up opens,
    // while equal grades go straight to the chest.
    auto done = [self] {
        UIPopupGameResult* popup = self.Get();
        UserDataManager* profile = UserDataManager::Registered();
        if (popup == nullptr) {
            return;
        }
        if (profile == nullptr || popup->resultInfo.prevGrade == profile->GetGrade()) {
            popup->ShowRewardBox();
            return;
        }
        popup->unlocked_ = profile->GetLvUpUnlockCharacter();
        // The fighters are added to the profile before any pop-up opens, so owning them does not
        // depend on the presentation being seen through.
        for (const int characterNo : popup->unlocked_) {
            profile->AddNewCharacter(characterNo);
        }
        UIPopupManager* popups = UIPopupManager::Find();
        if (popups == nullptr) {
            popup->PresentUnlocked();
            return;
        }
        popups->OpenPopup_LevelUp(profile->GetGrade(), !popup->unlocked_.empty(), [self] {
            if (UIPopupGameResult* shown = self.Get()) {
                shown->PresentUnlocked();
            }
        });
    };
    StartAttach(badge != nullptr ? badge->GetGradeIcon() : nullptr, iconExp.Get(),
                [level, prevGrade, prevExp, addExp, done] {
                    if (UIUserLv* shown = level.Get()) {
                        shown->ShowGetExp(prevGrade, prevExp, addExp, done);
                    } else {
                        done();
                    }
                });
}

// Calls itself again through the close callback until the list is empty. With fighters 3 and 7
// unlocked, 3 is presented, then 7, and the third call brings the stand back and goes on to the
// chest.
void UIPopupGameResult::PresentUnlocked() {
    UIPopupManager* popups = UIPopupManager::Find();
    if (unlocked_.empty() || popups == nullptr) {
        SetShown(characterPos, true);
        ShowRewardBox();
        return;
    }
    // Every fighter the grade brought is presented, one after another.
    const int characterNo = unlocked_.front();
    // Removed before the pop-up opens, so the callback finds just the fighters still to come.
    unlocked_.erase(unlocked_.begin());
    SetShown(characterPos, false);
    const ObjectRef<UIPopupGameResult> self(this);
    popups->OpenPopup_GetCharacter(characterNo, [self](int) {
        if (UIPopupGameResult* popup = self.Get()) {
            popup->PresentUnlocked();
        }
    });
}

void UIPopupGameResult::ShowRewardBox() {
    const UserDataManager* profile = UserDataManager::Registered();
    const TableChestInfo* chest =
        profile != nullptr ? TableManager::instance().GetChestInfo(profile->GetChestStep())
                           : nullptr;
    UIMainChestBox* box = ChestBox.Get();
    // With no chest step to fill or no box to show it, the keys are skipped and the player can
    // simply leave.
    if (chest == nullptr || box == nullptr) {
        SetShown(buttonExit, true);
        return;
    }
    const ObjectRef<UIPopupGameResult> self(this);
    // The end of the play-out. Whether the chest is full is asked here, after the keys have
    // landed, and decides which one of the two buttons appears.
    auto ready = [self] {
        UIPopupGameResult* popup = self.Get();
        if (popup == nullptr) {
            return;
        }
        popup->rewardDoubleEnable = true;
        const UIMainChestBox* shown = popup->ChestBox.Get();
        const bool full = shown != nullptr && shown->IsOpenEnable();
        SetShown(popup->buttonOpenBox, full);
        SetShown(popup->buttonExit, !full);
    };
    // No keys to fly, yet the chest may be full from earlier stages, so the same check still runs.
    if (resultInfo.keyAmount <= 0) {
        ready();
        return;
    }
    const ObjectRef<UIMainChestBox> chestBox(box);
    const int prev = resultInfo.prevKeyAmount;
    const int amount = resultInfo.keyAmount;
    StartAttach(box->GetKeyIcon(), iconKey.Get(), [chestBox, prev, amount, ready] {
        if (UIMainChestBox* shown = chestBox.Get()) {
            shown->AddAmount(prev, amount, [ready](int) { ready(); });
        } else {
            ready();
        }
    });
}

// Needs a rectangle on both ends and a canvas above the pop-up's parent. Lacking one of them, it
// calls `finish` at once, so the reward still counts and the play-out is not held up.
void UIPopupGameResult::StartAttach(GameObject* target, GameObject* item,
                                    std::function<void()> finish) {
    Transform* parent = transform().parent();
    const auto* from = item != nullptr ? item->GetComponent<RectTransform>() : nullptr;
    const auto* to = target != nullptr ? target->GetComponent<RectTransform>() : nullptr;
    const Canvas* canvas =
        parent != nullptr ? parent->gameObject().GetComponentInParent<Canvas>() : nullptr;
    if (from == nullptr || to == nullptr || canvas == nullptr) {
        finish();
        return;
    }
    // The copy flies over the pop-up, from the icon to the target, in
    // canvas units from the screen's lower left corner.
    const float scale = std::max(canvas->scaleFactor(), 1e-3f);
    GameObject& copy = Object::Instantiate(*item, parent);
    auto* rect = copy.GetComponent<RectTransform>();
    auto* flight = copy.GetComponent<TweenCurveUIPosition>();
    if (rect == nullptr || flight == nullptr) {
        Object::Destroy(copy);
        finish();
        return;
    }
    // Anchoring to the lower left corner makes anchoredPosition count from there, and the middle
    // pivot puts the copy's centre on that point. Screen pixels are divided by the scale: a centre
    // at 960 with scale 2 becomes 480.
    rect->SetAnchors({0.0f, 0.0f});
    rect->pivot = {0.5f, 0.5f};
    rect->SetSize(from->screenRect().size / scale);
    copy.transform().SetLocalScale(item->transform().localScale());
    copy.transform().SetAsLastSibling();
    copy.SetActive(true);
    // Noted so that ClosePopup can remove it in mid-flight; a copy that has landed is skipped
    // there by the null check.
    flying_.emplace_back(&copy);
    flight->SetTarget(*rect);
    flight->From = from->screenRect().center() / scale;
    flight->To = to->screenRect().center() / scale;
    // Placed at the start before playing, so the copy does not appear elsewhere first.
    rect->anchoredPosition = flight->From;
    const ObjectRef<GameObject> flown(&copy);
    flight->SetStopCallback([flown, finish = std::move(finish)] {
        if (GameObject* landed = flown.Get()) {
            Object::Destroy(*landed);
        }
        finish();
    });
    flight->Play(true);
}

void UIPopupGameResult::OnGetDouble() {
    // Once a stage: the button goes when the double was granted.
    const GameObject* button = buttonGetDouble.Get();
    // Ignored before the play-out is over, while an advertisement is already being answered, and
    // after the double was granted.
    if (!rewardDoubleEnable || showAdsFlag || button == nullptr || !button->activeSelf()) {
        return;
    }
    PlayClickSound();
    showAdsFlag = true;
    LogEvent("Ads_GameEndRewardStart");
    ShowLoadingOverlay(true);
    const ObjectRef<UIPopupGameResult> self(this);
    auto answer = [self](int result) {
        // The overlay comes down before the pop-up is looked up, so it goes even when the pop-up
        // no longer exists.
        ShowLoadingOverlay(false);
        UIPopupGameResult* popup = self.Get();
        if (popup == nullptr) {
            return;
        }
        popup->showAdsFlag = false;
        UserDataManager* profile = UserDataManager::Registered();
        // Any result but 1 grants nothing and leaves the button and rewardDoubleEnable as they
        // were, so the player can try again.
        if (result != 1 || profile == nullptr) {
            return;
        }
        // Hiding the button is what keeps the double from being taken twice: the second play-out
        // sets rewardDoubleEnable again when it ends.
        SetShown(popup->buttonGetDouble, false);
        popup->rewardDoubleEnable = false;
        GameResultInfo& info = popup->resultInfo;
        // The starting values are read before the gold and keys are added: with 12 keys held and 3
        // more won, the chest counts up from 12 by 3. Taking the present grade also makes SetExp
        // see no grade-up, so the level-up and its fighters are not repeated.
        info.prevGrade = profile->GetGrade();
        info.prevExp = profile->GetExp();
        info.prevKeyAmount = profile->GetKey();
        if (info.gold > 0) {
            profile->AddGold(info.gold);
        }
        if (info.keyAmount > 0) {
            profile->AddKey(info.keyAmount);
        }
        // Neither way out is offered during the second play-out; ShowRewardBox brings one back.
        SetShown(popup->buttonExit, false);
        SetShown(popup->buttonOpenBox, false);
        popup->AccuireExpGold();
        LogEvent("Ads_GameEndRewardFinish");
    };
    WatchRewardedAd(std::move(answer));
}

void UIPopupGameResult::OnSkipAds() {
    PlayClickSound();
    ExitPlay();
}

void UIPopupGameResult::ExitPlay() {
    OnClosePopup();
    if (GamePlayManager::IsInstance()) {
        GamePlayManager::instance()->ExitPlay();
    }
}

void UIPopupGameResult::OnOpenBox() {
    if (UIMainChestBox* chest = ChestBox.Get()) {
        chest->OnOpenBox();
    }
    // Opening the chest takes the place of the exit button, so the buttons swap here to let the
    // player leave afterwards.
    SetShown(buttonExit, true);
    SetShown(buttonOpenBox, false);
}

void UIPopupGameResult::OnShare() {
    if (ReplayShareService* share = ReplayShareService::instance()) {
        share->Share();
    }
}

void UIPopupGameResult::ClosePopup() {
    // Stopping the wait keeps a pop-up closed early from starting its play-out.
    waitCo_.Stop();
    countCo_.Stop();
    for (const ObjectRef<GameObject>& copy : flying_) {
        if (GameObject* icon = copy.Get()) {
            Object::Destroy(*icon);
        }
    }
    flying_.clear();
}

}  // namespace gemfall
