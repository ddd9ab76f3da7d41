/*
 * Connects the player's fighter to the match screen and runs the pooled elements the fight shows.
 * Attach fills the fighter's hooks, which forward to the methods below. HP bars, labels, damage
 * numbers and experience effects are taken from a free list while in use and put back afterwards,
 * so one element never serves two users at once. A skill choice opens in ShowSelectSkills, is
 * timed and read for keys in UpdateSkillChoice, and ends when a SelectSkill message closes the
 * panel and hands the skill to the match manager.
 */
#include "ui/match/UIPlay.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <type_traits>

#include "core/UIMessageProcess.h"
#include "data/TableManager.h"
#include "fighter/PlayCharacter.h"
#include "fighter/SkillManager.h"
#include "fighter/UISelectSkillInfo.h"
#include "match/GamePlayConfig.h"
#include "match/GamePlayManager.h"
#include "platform/core/CloneMap.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/window/Screen.h"
#include "shell/GameManager.h"
#include "ui/match/HudPlacement.h"
#include "ui/match/UIHPInfo.h"
#include "ui/match/UIIndicator.h"
#include "ui/match/UIPlayerRecord.h"
#include "ui/match/UIPlayerkillInfo.h"
#include "ui/widgets/ElementSteps.h"
#include "ui/widgets/TweenCurveScale.h"
#include "ui/widgets/TweenCurveUIPosition.h"

namespace gemfall {

using namespace ElementSteps;

void UIPlay::Attach(PlayCharacter& fighter) {
    // The hooks capture this reference instead of a raw pointer and test it on each call, so a
    // fighter that outlives the screen calls into nothing.
    const ObjectRef<UIPlay> self(this);
    PlayCharacter::Hud& hud = fighter.hud;
    hud.SetHit = [self](int type) {
        if (UIPlay* ui = self.Get()) {
            ui->SetHit(type);
        }
    };
    hud.SetHPAlert = [self] {
        if (UIPlay* ui = self.Get()) {
            ui->SetHPAlert();
        }
    };
    // The hook's order is damage, point, team, while SetDamageUI takes the team first as an int.
    hud.SetDamageUI = [self](int damage, const glm::vec3& point, PlayerID team, bool critical) {
        if (UIPlay* ui = self.Get()) {
            ui->SetDamageUI(static_cast<int>(team), damage, point, critical);
        }
    };
    hud.SetKillCount = [self](int count) {
        if (UIPlay* ui = self.Get()) {
            ui->SetKillCount(count);
        }
    };
    hud.SetPlayLv = [self](int lv) {
        if (UIPlay* ui = self.Get()) {
            ui->SetPlayLv(lv);
        }
    };
    hud.SetPlayExpGauge = [self](float amount) {
        if (UIPlay* ui = self.Get()) {
            ui->SetPlayExpGauge(amount);
        }
    };
    // The fighter names a world point; the effect starts where it is seen.
    hud.SetExpEffect = [self](const glm::vec3& world) {
        // Holds a value only once WorldToScreen returns true; a point it cannot place starts no
        // effect.
        glm::vec2 screen;
        UIPlay* ui = self.Get();
        if (ui != nullptr && HudPlacement::WorldToScreen(world, screen)) {
            ui->SetExpEffect(screen);
        }
    };
    // With the screen gone this answers false, so the fighter sees no open choice.
    hud.IsShowSelectSkill = [self] {
        const UIPlay* ui = self.Get();
        return ui != nullptr && ui->IsShowSelectSkill();
    };
    hud.ShowSelectSkills = [self](const std::vector<SkillType>& list) {
        if (UIPlay* ui = self.Get()) {
            ui->ShowSelectSkills(list);
        }
    };
    hud.HideSelectSkills = [self] {
        if (UIPlay* ui = self.Get()) {
            ui->HideSelectSkills();
        }
    };
    hud.SetLvupMessage = [self] {
        if (UIPlay* ui = self.Get()) {
            ui->SetLvupMessage();
        }
    };
    hud.SetAimGuideEnable = [self](bool enable) {
        if (UIPlay* ui = self.Get()) {
            ui->SetAimGuideEnable(enable);
        }
    };
    hud.SetAimGuideUI = [self](const std::string& img, float scale) {
        if (UIPlay* ui = self.Get()) {
            ui->SetAimGuideUI(img, scale);
        }
    };
    hud.ShowSelectSkillInfo = [self](SkillType skill, const std::string& text) {
        if (UIPlay* ui = self.Get()) {
            ui->ShowSelectSkillInfo(skill, text);
        }
    };
}

void UIPlay::SetDamageUI(int team, int damage, const glm::vec3& hitPos, bool critical) {
    if (!IsShowing()) {
        return;
    }
    const bool blue = team == static_cast<int>(PlayerID::blue);
    // A critical blow gets its own style only for the blue team and only if that template is set;
    // otherwise it falls back to the plain number of its team.
    const bool hot = blue && critical && DamageUICritical;
    std::vector<ObjectRef<GameObject>>& pool =
        hot ? DamageUICriticalList : (blue ? DamageUIBlueList : DamageUIRedList);
    // Drops references to destroyed objects first, which is why the item taken from the back below
    // can be dereferenced without a test.
    std::erase_if(pool, [](const ObjectRef<GameObject>& item) { return !item; });
    if (pool.empty()) {
        // An empty pool grows by one copy of the template. The copy later goes back to the pool,
        // so a busy moment enlarges it for the rest of the match.
        const GameObject* original =
            (hot ? DamageUICritical : (blue ? DamageUIBlue : DamageUIRed)).Get();
        if (original == nullptr) {
            return;
        }
        GameObject& copy = Object::Instantiate(*original, original->transform().parent());
        copy.SetActive(false);
        pool.emplace_back(&copy);
    }
    GameObject& number = *pool.back().Get();
    pool.pop_back();
    number.SetActive(true);
    // Placed before it is read: this point is the base from which UpdateDamageNumbers computes the
    // rise each frame.
    glm::vec2 from{0.0f};
    if (auto* rect = number.GetComponent<RectTransform>()) {
        HudPlacement::PlaceAtWorld(*rect, hitPos);
        from = rect->anchoredPosition;
    }
    // A critical blow of 120 reads "120!", a plain one "120".
    WriteAll(number, hot ? std::to_string(damage) + "!" : std::to_string(damage));
    if (auto* pop = number.GetComponent<TweenCurveScale>()) {
        pop->Play(true);
    }
    // Stamped with the unscaled clock, so the slowed fight of a skill choice does not keep the
    // number up longer.
    DamageUIAllocList.push_back({ObjectRef<GameObject>(&number), UnscaledClock(), from});
}

// Finds the pool by comparing the object's name with the templates' names, so a copy must keep its
// template's name. A number matching neither the blue nor the critical template goes to the red
// pool.
void UIPlay::ReturnDamageNumber(GameObject& number) {
    number.SetActive(false);
    const auto named = [&](const ObjectRef<GameObject>& style) {
        return style && number.name() == style->name();
    };
    (named(DamageUIBlue)       ? DamageUIBlueList
     : named(DamageUICritical) ? DamageUICriticalList
                               : DamageUIRedList)
        .emplace_back(&number);
}

void UIPlay::SetExpEffect(const glm::vec2& pos) {
    if (!IsShowing()) {
        return;
    }
    std::erase_if(AddExpEffectList, [](const ObjectRef<GameObject>& item) { return !item; });
    if (AddExpEffectList.empty()) {
        const GameObject* original = AddExpEffect.Get();
        if (original == nullptr) {
            return;
        }
        GameObject& copy = Object::Instantiate(*original, original->transform().parent());
        copy.SetActive(false);
        const ObjectRef<GameObject> made(&copy);
        // The stop callback is wired once, when the copy is made, and stays with it through every
        // reuse. It holds references to both the screen and the effect, since either may be gone
        // when the flight ends.
        if (auto* flight = copy.GetComponent<TweenCurveUIPosition>()) {
            const ObjectRef<UIPlay> self(this);
            flight->SetStopCallback([self, made] {
                if (UIPlay* hud = self.Get()) {
                    hud->FinishExpEffect(made);
                }
            });
        }
        AddExpEffectList.push_back(made);
    }
    GameObject& effect = *AddExpEffectList.back().Get();
    AddExpEffectList.pop_back();
    effect.SetActive(true);
    auto* rect = effect.GetComponent<RectTransform>();
    auto* flight = effect.GetComponent<TweenCurveUIPosition>();
    const RectTransform* goal = expGaugeCurrent.Get();
    // Without the parts to fly, the effect finishes at once: the bar's hit sign still shows and
    // the object returns to its pool instead of staying active.
    if (rect == nullptr || flight == nullptr || goal == nullptr) {
        FinishExpEffect(ObjectRef<GameObject>(&effect));
        return;
    }
    // Both ends are converted into the effect's own anchored space. The goal is read once at
    // launch, so a bar that fills during the flight does not bend its path.
    flight->From = HudPlacement::AnchoredAt(*rect, pos);
    flight->To = HudPlacement::AnchoredAt(*rect, goal->screenRect().center());
    rect->anchoredPosition = flight->From;
    flight->Play(true);
}

void UIPlay::FinishExpEffect(const ObjectRef<GameObject>& effect) {
    ShowFor(ExpHit, kExpHitTime);
    if (GameObject* object = effect.Get()) {
        // Only an active effect goes back. Finishing the same one twice would otherwise list it
        // twice and lend it to two flights.
        if (object->activeSelf()) {
            object->SetActive(false);
            AddExpEffectList.push_back(effect);
        }
    }
}

void UIPlay::SetPlayLv(int lv) {
    Write(playLevel, "Lv " + std::to_string(lv));
}

void UIPlay::SetPlayExpGauge(float amount) {
    if (Slider* bar = playExpGauge.Get()) {
        bar->SetValueWithoutNotify(amount);
    }
}

// Asks for the whole hierarchy, so a panel under a hidden parent does not count as open.
bool UIPlay::IsShowSelectSkill() const {
    const GameObject* panel = selectSkills.Get();
    return panel != nullptr && panel->activeInHierarchy();
}

void UIPlay::ShowSelectSkills(const std::vector<SkillType>& list) {
    // An offer of the step's last blow (its kill's level-up) comes after the
    // step ended: it is settled at once, as the end settles an open one.
    if (GamePlayManager::IsInstance() &&
        GamePlayManager::instance()->GetCurrentState() == GamePlayState::gameend) {
        // The first skill goes straight to the manager without opening the panel; an empty offer
        // is dropped.
        if (!list.empty()) {
            GamePlayManager::instance()->SelectMySkill(list.front());
        }
        return;
    }
    SetShown(selectSkills, true);
    // Every offer starts with its full time, including one that follows directly on another pick.
    skillChoiceOpenFor_ = 0.0f;
    if (Slider* left = selectSkillTime.Get()) {
        left->SetValueWithoutNotify(1.0f);
    }
    if (GamePlayManager::IsInstance()) {
        const GamePlayConfig* config = GamePlayConfig::instance();
        // The slowdown is a named hold that ReleaseSkillChoiceSlow must release later. Without a
        // config the scale is 1, so the fight runs on at normal speed.
        GamePlayManager::instance()->timeScale.Set(
            MatchTimeScale::Hold::skillChoice,
            config != nullptr ? config->skillChoiceTimeScale : 1.0f);
    }
    // Stops at the shorter of the two, so skills beyond the number of cards are not shown.
    for (std::size_t i = 0; i < selectSkillItem.size() && i < list.size(); ++i) {
        if (UISelectSkillInfo* card = selectSkillItem[i].Get()) {
            card->SetInfo(static_cast<int>(list[i]));
        }
    }
}

void UIPlay::HideSelectSkills() {
    SetShown(selectSkills, false);
    ReleaseSkillChoiceSlow();
}

void UIPlay::ReleaseSkillChoiceSlow() {
    if (GamePlayManager::IsInstance()) {
        GamePlayManager::instance()->timeScale.Release(MatchTimeScale::Hold::skillChoice);
    }
}

void UIPlay::PickSkillCard(std::size_t index, bool offered) {
    if (!IsShowSelectSkill() || index >= selectSkillItem.size()) {
        return;
    }
    UISelectSkillInfo* card = selectSkillItem[index].Get();
    if (card == nullptr) {
        return;
    }
    // A card can be showing a different skill from the one it settles on; aligning the two first
    // makes the pick take the offered one.
    if (offered) {
        card->shown = card->skill;
    }
    card->OnSelectSkill();
}

void UIPlay::CloseSkillChoice() {
    // Each pick shows the next queued offer; the queue is short, the bound
    // only guards against a fighter that keeps offering.
    for (int i = 0; i < kMostSettledOffers && IsShowSelectSkill(); ++i) {
        PickSkillCard(0, true);
    }
    // Also covers a loop that could not finish, for instance when the first card is missing and
    // each pick does nothing: the panel still closes and the slowdown ends.
    HideSelectSkills();
}

// While the pause panel is open neither keys nor time count, so a choice cannot run out behind it.
void UIPlay::UpdateSkillChoice() {
    if (!IsShowSelectSkill() || IsGamePauseOpen()) {
        return;
    }
    const InputState& input = Input::state();
    const std::array<bool, 3> cards{
        Input::GetKeyDown(Key::Num1) || input.controllerXPressed,
        Input::GetKeyDown(Key::Num2) || input.controllerYPressed,
        Input::GetKeyDown(Key::Num3) || input.controllerBackPressed,
    };
    // The lowest card wins if several keys go down in one frame, and at most one card is taken per
    // frame.
    for (std::size_t i = 0; i < cards.size(); ++i) {
        if (cards[i]) {
            cardKeyFrame_ = Time::frameCount();
            PickSkillCard(i, false);
            return;
        }
    }
    // Unscaled, because the open choice itself slows the scaled time.
    skillChoiceOpenFor_ += Time::unscaledDeltaTime();
    const GamePlayConfig* config = GamePlayConfig::instance();
    if (config == nullptr) {
        return;
    }
    if (Slider* left = selectSkillTime.Get()) {
        // With an auto-pick time of 10 seconds, a choice open for 4 shows 0.6; the clamp keeps the
        // last frame from going below zero.
        left->SetValueWithoutNotify(
            std::max(0.0f, 1.0f - skillChoiceOpenFor_ / config->skillChoiceAutoPickTime));
    }
    if (skillChoiceOpenFor_ >= config->skillChoiceAutoPickTime) {
        PickSkillCard(0, true);
    }
}

void UIPlay::ProcessMessage(const UIMessage& message) {
    if (message.messageID != UIMessageDefine::SelectSkill) {
        return;
    }
    // The panel and its slowdown must go before the skill is handed over: that call can bring up
    // the next queued offer, and closing afterwards would hide the new choice.
    SetShown(selectSkills, false);
    ReleaseSkillChoiceSlow();
    if (GamePlayManager::IsInstance()) {
        GamePlayManager::instance()->SelectMySkill(static_cast<SkillType>(message.param1));
    }
}

// Lends the bar that has been free longest, or null when all are in use, which the caller must
// expect. The bar is not activated here.
UIHPInfo* UIPlay::AllocHP() {
    if (HPUIList.empty()) {
        return nullptr;
    }
    const ObjectRef<UIHPInfo> bar = HPUIList.front();
    HPUIList.erase(HPUIList.begin());
    HPUIAllocList.push_back(bar);
    return bar.Get();
}

// Resets the fades so the next fighter does not inherit them. Only a bar found in the lent list
// returns to the free one, so a second release cannot list it twice.
void UIPlay::ReleaseHP(UIHPInfo& bar) {
    bar.gameObject().SetActive(false);
    bar.SetDistanceFade(1.0f);
    bar.SetOverPlayer(false);
    const auto used = std::find(HPUIAllocList.begin(), HPUIAllocList.end(), &bar);
    if (used != HPUIAllocList.end()) {
        HPUIAllocList.erase(used);
        HPUIList.emplace_back(&bar);
    }
}

// Works like AllocHP on separate lists, so a fighter may get a bar and still no label.
UIHPInfo* UIPlay::AllocHPText() {
    if (HPUITextList.empty()) {
        return nullptr;
    }
    const ObjectRef<UIHPInfo> label = HPUITextList.front();
    HPUITextList.erase(HPUITextList.begin());
    HPUITextAllocList.push_back(label);
    return label.Get();
}

void UIPlay::ReleaseHPText(UIHPInfo& label) {
    label.gameObject().SetActive(false);
    label.SetDistanceFade(1.0f);
    label.SetOverPlayer(false);
    const auto used = std::find(HPUITextAllocList.begin(), HPUITextAllocList.end(), &label);
    if (used != HPUITextAllocList.end()) {
        HPUITextAllocList.erase(used);
        HPUITextList.emplace_back(&label);
    }
}

void UIPlay::LateUpdate() {
    const PlayCharacter* my =
        GamePlayManager::IsInstance() ? GamePlayManager::instance()->GetMyCharacter() : nullptr;
    UIHPInfo* myBar = my != nullptr ? my->hpUI.Get() : nullptr;
    UIHPInfo* myLabel = my != nullptr ? my->hpUIText.Get() : nullptr;
    if (myBar == nullptr || myLabel == nullptr || !myBar->gameObject().activeSelf()) {
        return;
    }
    const auto* barRect = myBar->gameObject().GetComponent<RectTransform>();
    const auto* labelRect = myLabel->gameObject().GetComponent<RectTransform>();
    if (barRect == nullptr || labelRect == nullptr) {
        return;
    }
    // Drawn last of their kind, over every other fighter's.
    for (Transform* own : {&myBar->transform(), &myLabel->transform()}) {
        const Transform* parent = own->parent();
        // The order is changed only when needed, so a frame in which the widget is already last
        // leaves the hierarchy alone.
        if (parent != nullptr && own->GetSiblingIndex() != parent->childCount() - 1) {
            own->SetAsLastSibling();
        }
    }
    const UIRect a = barRect->screenRect();
    const UIRect b = labelRect->screenRect();
    // The area to keep clear encloses both bar and label. A bar from (100, 50) to (180, 60) and a
    // label from (110, 62) to (170, 80) give a corner at (100, 50) and a size of 80 by 30.
    const glm::vec2 low = glm::min(a.min, b.min);
    const UIRect mine{low, glm::max(a.max(), b.max()) - low};
    const auto overlaps = [&](const UIHPInfo& other) {
        const auto* rect = other.gameObject().GetComponent<RectTransform>();
        if (rect == nullptr) {
            return false;
        }
        const UIRect r = rect->screenRect();
        // Strict comparisons: rectangles that merely touch do not overlap.
        return r.min.x < mine.max().x && mine.min.x < r.max().x && r.min.y < mine.max().y &&
               mine.min.y < r.max().y;
    };
    for (const auto* used : {&HPUIAllocList, &HPUITextAllocList}) {
        for (const ObjectRef<UIHPInfo>& widget : *used) {
            UIHPInfo* other = widget.Get();
            if (other != nullptr && other != myBar && other != myLabel) {
                // Set both ways every frame, so a widget that moves away or is hidden loses the
                // mark again.
                other->SetOverPlayer(other->gameObject().activeSelf() && overlaps(*other));
            }
        }
    }
}

void UIPlay::SetAimGuideUI(const std::string& img, float scale) {
    if (GameObject* guide = AimGuide.Get()) {
        guide->transform().SetLocalScale({scale, scale, 1.0f});
    }
    if (Image* picture = AimGuideImg.Get()) {
        // Calling an unset function would throw, hence the test. A picture that is not found
        // leaves an empty sprite, not the previous skill's.
        std::shared_ptr<Sprite> loaded = pictureSource ? pictureSource(img) : nullptr;
        picture->sprite = loaded ? *loaded : Sprite{};
    }
}

void UIPlay::SetAimGuideEnable(bool enable) {
    SetShown(AimGuide, enable);
}

void UIPlay::SetAimGuideColor(bool enable) {
    if (Image* picture = AimGuideImg.Get()) {
        picture->color = enable ? aimEnableColor : aimDisableColor;
    }
}

void UIPlay::SetAimGuidePos(const glm::vec3& pos, float degree) {
    // Interface elements are not turned: the guide's picture points the way.
    (void)degree;
    GameObject* guide = AimGuide.Get();
    if (guide == nullptr || !guide->activeSelf()) {
        return;
    }
    if (auto* rect = guide->GetComponent<RectTransform>()) {
        HudPlacement::PlaceAtWorld(*rect, pos);
    }
}

void UIPlay::UpdateDamageNumbers(double now) {
    for (std::size_t i = 0; i < DamageUIAllocList.size();) {
        const ShownDamage& shown = DamageUIAllocList[i];
        const double age = now - shown.shownAt;
        // The slack ends a number whose age falls just short of the full time.
        if (age + kClockSlack < kDamageTime) {
            if (GameObject* number = shown.item.Get()) {
                if (auto* rect = number->GetComponent<RectTransform>()) {
                    // Quick off the fighter, slowing as it fades.
                    const float t = static_cast<float>(age) / kDamageTime;
                    // Eases out: halfway through, t is 0.5 and the number has risen 46 * 0.5 * 1.5
                    // = 34.5 units, three quarters of the way.
                    rect->anchoredPosition =
                        shown.from + glm::vec2(0.0f, kDamageRise * t * (2.0f - t));
                }
            }
            ++i;
            continue;
        }
        if (GameObject* number = DamageUIAllocList[i].item.Get()) {
            ReturnDamageNumber(*number);
        }
        // The last entry fills the gap and the index stays put, so the moved entry is checked in
        // this same pass.
        DamageUIAllocList[i] = DamageUIAllocList.back();
        DamageUIAllocList.pop_back();
    }
}

}  // namespace gemfall
