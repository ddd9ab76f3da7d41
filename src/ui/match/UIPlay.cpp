/*
 * Runs the match HUD: it makes pools of hidden widgets at the start, shows them as the match
 * reports events, and takes the timed ones down again. Awake fills the pools and keeps the placed
 * positions, from which LayOut refits the screen when the canvas changes size. Timed elements go
 * through ShowFor into notices_, while kill lines carry their own deadline; Update ends both on a
 * clock that the match's time scale does not touch. InitPlay and ResetPlayUI put away what an
 * earlier step left. Kills, step ends and the pause act on the match through separate holds on its
 * timeScale.
 */
#include "ui/match/UIPlay.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <type_traits>

#include "controls/PlayController.h"
#include "data/LocalizeManager.h"
#include "data/TableManager.h"
#include "data/UILocalize.h"
#include "data/WordID.h"
#include "data/Words.h"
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
#include "platform/ui/Canvas.h"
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

namespace {

// Copies of a template under a parent (the template's own when none), hidden.
template <class T>
void Fill(std::vector<ObjectRef<T>>& pool, const ObjectRef<GameObject>& source,
          const ObjectRef<GameObject>& parent, int count) {
    const GameObject* original = source.Get();
    if (original == nullptr) {
        return;
    }
    Transform* under = parent ? &parent->transform() : original->transform().parent();
    for (int i = 0; i < count; ++i) {
        GameObject& copy = Object::Instantiate(*original, under);
        copy.transform().SetLocalScale(glm::vec3(1.0f));
        copy.SetActive(false);
        // A pool of objects takes the copy itself, any other pool the copy's part of type T. A
        // copy without that part is not added, so a pool can end up shorter than count; code that
        // walks or indexes a pool has to go by its size, not by the constant.
        if constexpr (std::is_same_v<T, GameObject>) {
            pool.emplace_back(&copy);
        } else if (T* part = copy.GetComponent<T>()) {
            pool.emplace_back(part);
        }
    }
}

// Makes the glyphs of every text of the tree, hidden ones too. A label of
// the language table is filled first, as it would be when first shown.
void PrepareGlyphs(const GameObject& object, std::string_view characters) {
    if (UILocalize* word = object.GetComponent<UILocalize>()) {
        word->SetLanguage(LocalizeManager::GetLanguageType());
    }
    if (Text* text = object.GetComponent<Text>()) {
        text->PrepareGlyphs(characters);
    }
    for (int i = 0; i < object.transform().childCount(); ++i) {
        PrepareGlyphs(object.transform().GetChild(i).gameObject(), characters);
    }
}

RectTransform* RectOf(const ObjectRef<GameObject>& element) {
    GameObject* object = element.Get();
    return object != nullptr ? object->GetComponent<RectTransform>() : nullptr;
}

}  // namespace

void UIPlay::Awake() {
    SceneSingleton<UIPlay>::Awake();
    // The base Awake can leave this object destroyed. Pools are made just for a screen that stays,
    // since filling them would put copies into the scene for nothing.
    if (IsDestroyed()) {
        return;
    }
    // The bus reaches the HUD through the interface root, which forwards
    // every message once.
    MakePools();
}

void UIPlay::OnDestroy() {
    // The match must not call a screen that is gone.
    if (GamePlayManager::IsInstance() && GamePlayManager::instance()->view == this) {
        // The view is cleared just when it is this screen, so another one that has registered
        // since keeps its place.
        GamePlayManager::instance()->view = nullptr;
    }
    SceneSingleton<UIPlay>::OnDestroy();
}

// HP widgets and gem markers come in two parts, from separate templates under separate parents.
// Both lists of a pair are asked for the same count, which lets SetIndicator reach the two parts
// of a marker with one index.
void UIPlay::MakePools() {
    Fill(HPUIList, HP_UI, HP_Base, kHPPoolSize);
    Fill(HPUITextList, HP_UIText, HP_BaseText, kHPPoolSize);
    Fill(IndicatorList, Gem_Indicator, Indicator_Base, kIndicatorPoolSize);
    Fill(IndicatorTextList, Gem_IndicatorText, Indicator_BaseText, kIndicatorPoolSize);
    HPUIAllocList.reserve(HPUIList.size());
    HPUITextAllocList.reserve(HPUITextList.size());

    Fill(UIKillList, kill_Info, killInfo_Base, kKillLineCount);
    // The lines stack downwards from where the template stands.
    if (const GameObject* line = kill_Info.Get()) {
        if (const auto* rect = line->GetComponent<RectTransform>()) {
            for (std::size_t i = 0; i < UIKillList.size(); ++i) {
                if (auto* copy = UIKillList[i]->gameObject().GetComponent<RectTransform>()) {
                    copy->anchoredPosition =
                        rect->anchoredPosition -
                        glm::vec2(0.0f, rect->sizeDelta.y * static_cast<float>(i));
                }
            }
        }
    }

    if (GameObject* rows = PlayerRecord_Base.Get()) {
        for (int i = 0; i < rows->transform().childCount(); ++i) {
            GameObject& row = rows->transform().GetChild(i).gameObject();
            if (auto* record = row.GetComponent<UIPlayerRecord>()) {
                UIPlayerRecordList.emplace_back(record);
                const auto* rect = row.GetComponent<RectTransform>();
                // Pushed in the same pass as the row itself, so index i names a row and its
                // starting position in the two lists. A row without a RectTransform still gets an
                // entry, (0, 0), to keep the lists in step.
                UIPlayerRecordListPosList.push_back(rect ? rect->anchoredPosition : glm::vec2(0));
            }
        }
    }

    for (auto [source, pool] :
         {std::pair{&DamageUIBlue, &DamageUIBlueList}, std::pair{&DamageUIRed, &DamageUIRedList},
          std::pair{&DamageUICritical, &DamageUICriticalList}}) {
        if (GameObject* original = source->Get()) {
            // The template joins its own pool as the first entry, so it has to be hidden like its
            // copies, and the pool can hold kDamagePoolSize + 1 numbers. Fill gets no parent here
            // and puts the copies beside the template.
            original->SetActive(false);
            pool->emplace_back(original);
            Fill(*pool, *source, {}, kDamagePoolSize);
        }
    }
    DamageUIAllocList.reserve(DamageUIBlueList.size() + DamageUIRedList.size() +
                              DamageUICriticalList.size());

    if (GameObject* original = AddExpEffect.Get()) {
        original->SetActive(false);
        AddExpEffectList.emplace_back(original);
        Fill(AddExpEffectList, AddExpEffect, {}, kExpEffectPoolSize);
    }
    // The stop callback holds a reference to the screen instead of a bare this: when a flight
    // stops after the screen is gone, Get() gives null and nothing is called. The effect is
    // captured by value as well, so each callback hands back its own object.
    const ObjectRef<UIPlay> self(this);
    for (const ObjectRef<GameObject>& effect : AddExpEffectList) {
        if (auto* flight = effect->GetComponent<TweenCurveUIPosition>()) {
            flight->SetStopCallback([self, effect] {
                if (UIPlay* hud = self.Get()) {
                    hud->FinishExpEffect(effect);
                }
            });
        }
    }
    notices_.reserve(32);
    // LayOut moves and resizes these elements, so their placed values are kept here beforehand. A
    // layout starts from the kept values; starting from the current ones would add one shift to
    // the next whenever the canvas changes size.
    if (const auto* alive = RectOf(AliveInfo)) {
        aliveX_ = alive->anchoredPosition.x;
    }
    if (const auto* kills = RectOf(KillCount)) {
        killsX_ = kills->anchoredPosition.x;
    }
    if (playExpGauge) {
        if (const auto* gauge = playExpGauge->gameObject().GetComponent<RectTransform>()) {
            gaugeWidth_ = gauge->sizeDelta.x;
        }
    }
    for (const ObjectRef<GameObject>* sign :
         {&readyText, &readyStart, &HitMessage, &HitCriticalMessage, &LvupMessage, &victoryBanner,
          &defeatBanner}) {
        if (const auto* rect = RectOf(*sign)) {
            signs_.push_back({*sign, rect->anchoredPosition.y});
        }
    }
}

void UIPlay::LayOut() {
    const auto* canvas = gameObject().GetComponent<RectTransform>();
    if (canvas == nullptr || !canvas->laidOut()) {
        return;
    }
    const glm::vec2 size = canvas->rect().size;
    // Update calls this each frame, so the work is done just when the size differs from the last
    // one laid out. A canvas that is not ready returns above without storing a size, and the next
    // frame tries again.
    if (size == laidOutFor_) {
        return;
    }
    laidOutFor_ = size;
    RectTransform* alive = RectOf(AliveInfo);
    RectTransform* kills = RectOf(KillCount);
    RectTransform* gauge =
        playExpGauge ? playExpGauge->gameObject().GetComponent<RectTransform>() : nullptr;
    const RectTransform* pause = RectOf(Button_GamePause);
    if (alive != nullptr && kills != nullptr && gauge != nullptr && pause != nullptr) {
        // The two counters count as one block, measured between their outer edges. With centres at
        // 100 and 200 and both 80 wide, it runs from 60 to 240 and is 180 wide. The pause button's
        // x counts negative from the right: at -20 and 60 wide, it reserves 80.
        const float countersLeft = aliveX_ - alive->sizeDelta.x * 0.5f;
        const float countersRight = killsX_ + kills->sizeDelta.x * 0.5f;
        const float rightReserve = -pause->anchoredPosition.x + pause->sizeDelta.x;
        const HudPlacement::TopRow row = HudPlacement::LayTopRow(
            size.x, gauge->anchoredPosition.x, gaugeWidth_, countersRight - countersLeft,
            rightReserve, kTopRowGap, kShortestGauge);
        gauge->sizeDelta.x = row.gaugeWidth;
        // Both counters take the same shift, which keeps the distance between them.
        alive->anchoredPosition.x = aliveX_ + row.countersShift;
        kills->anchoredPosition.x = killsX_ + row.countersShift;
    }
    // The big signs keep their share of a short canvas and stay under the
    // top row.
    const float ceiling = size.y * 0.5f - kTopRowDepth;
    for (const SignPlace& place : signs_) {
        if (RectTransform* sign = RectOf(place.sign)) {
            // With a canvas 1000 high and a kTopRowDepth of 100, the ceiling is 500 - 100 = 400.
            // The height passed in is the one kept by MakePools, so a sign's place does not depend
            // on the layouts before this one.
            const HudPlacement::Sign laid = HudPlacement::PlaceSign(
                place.y, sign->sizeDelta.y, size.y, Canvas::kReferenceResolution.y, ceiling);
            sign->anchoredPosition.y = laid.y;
            sign->transform().SetLocalScale({laid.scale, laid.scale, 1.0f});
        }
    }
    // The kill feed keeps to its share of a narrow canvas' width.
    if (RectTransform* feed = RectOf(killInfo_Base)) {
        const float fit =
            HudPlacement::FitScale(feed->sizeDelta, {size.x * kKillFeedShare, size.y});
        feed->transform().SetLocalScale({fit, fit, 1.0f});
    }
    if (RectTransform* choice = RectOf(selectSkills)) {
        // A gap is kept on both sides: on a canvas 1000 wide with a kTopRowGap of 20, the choice
        // has a width of 960 to fit in. One factor scales both axes, so the cards keep their
        // shape.
        const float fit = HudPlacement::FitScale(
            choice->sizeDelta, {size.x - 2.0f * kTopRowGap, size.y * kSkillChoiceShare});
        choice->transform().SetLocalScale({fit, fit, 1.0f});
    }
}

void UIPlay::InitUI() {
    SetShown(readyText, false);
    SetShown(readyStart, false);
    SetShown(buttonConinue, false);
    SetShown(hpAlert, false);
    SetShown(joystickGuide, false);
    SetShown(AimGuide, false);
    SetShown(gameTime, false);
    Write(KillCountText, "0");
    SetShown(selectSkills, false);
}

void UIPlay::InitPlay() {
    // The match layout shows this screen.
    gameObject().SetActive(true);
    if (PlayController* controls = PlayController::Find()) {
        controls->SetEnable(true);
    }
    SetShown(killedMessage, false);
    SetShown(killMessage, false);
    SetShown(HitMessage, false);
    SetShown(HitCriticalMessage, false);
    SetShown(LvupMessage, false);
    SetShown(victoryBanner, false);
    SetShown(defeatBanner, false);
    SetShown(selectSkillResult, false);
    SetShown(AliveInfo, false);
    // What the last step or match left up does not carry into this one.
    HideKillInfo();
    // The notices go together with the elements they would have hidden. One left in the list could
    // take its element down in the middle of the next showing, and one dropped while its element
    // is up would leave that element standing, which is why InitPlay hides them directly.
    notices_.clear();
    SetShown(hpAlert, false);
    SetShown(Button_GamePause, true);
    SetShown(Pop_GamePause, false);
    ShowTownUI(false);
    gamePauseEnable = true;
    SetShown(ExpHit, false);
    if (GamePlayManager::IsInstance()) {
        if (PlayCharacter* my = GamePlayManager::instance()->GetMyCharacter()) {
            Attach(*my);
        }
    }
    PrepareFightGlyphs();
}

void UIPlay::PrepareFightGlyphs() {
    // Numbers and the fighters' names come and go over the fight; a glyph
    // first rasterised then would stall that frame. Every text gets its own
    // and the numbers; the texts that show names (one of each pool, whose
    // copies share its size) get the names: the table's, as they are shown
    // (Latin letters also lower-cased), and the made-up ones.
    ::gemfall::PrepareGlyphs(gameObject(), "0123456789+-%:/.,!? ");
    std::string names = "Player";
    for (const std::string& name : TableManager::instance().UserNickNameList) {
        names += name;
    }
    // The length is taken before the loop appends to the same string, so just the original letters
    // are looked at: "PlayerBob" gains "pb" at its end. In UTF-8, the bytes of other scripts fall
    // outside A to Z and add nothing.
    const std::size_t asGiven = names.size();
    for (std::size_t i = 0; i < asGiven; ++i) {
        if (names[i] >= 'A' && names[i] <= 'Z') {
            names += static_cast<char>(names[i] - 'A' + 'a');
        }
    }
    std::vector<Text*> showingNames{killMessage.Get(), killedMessage.Get()};
    // The empty check has to come first, because front() on an empty vector is undefined. A text
    // that is not set enters the list as null and is skipped by the loop below.
    if (!HPUITextList.empty() && HPUITextList.front()) {
        showingNames.push_back(HPUITextList.front()->nickName.Get());
    }
    if (!UIKillList.empty() && UIKillList.front()) {
        showingNames.push_back(UIKillList.front()->killUserName.Get());
        showingNames.push_back(UIKillList.front()->killedUserName.Get());
    }
    for (Text* text : showingNames) {
        if (text != nullptr) {
            text->PrepareGlyphs(names);
        }
    }
}

// Brings the widgets in use back to their free list and hides both groups. A reference whose
// widget is gone is not pushed back, so the free list gains live ones alone. Damage numbers go
// back through ReturnDamageNumber, and their list is emptied after the loop, since removing
// entries inside it would upset the iteration.
void UIPlay::ResetPlayUI() {
    for (auto [free, used] :
         {std::pair{&HPUIList, &HPUIAllocList}, std::pair{&HPUITextList, &HPUITextAllocList}}) {
        for (const ObjectRef<UIHPInfo>& widget : *free) {
            SetShown(widget, false);
        }
        for (const ObjectRef<UIHPInfo>& widget : *used) {
            SetShown(widget, false);
            if (widget) {
                free->push_back(widget);
            }
        }
        used->clear();
    }
    for (const ObjectRef<UIPlayerRecord>& row : UIPlayerRecordList) {
        SetShown(row, false);
    }
    for (const ShownDamage& shown : DamageUIAllocList) {
        if (GameObject* number = shown.item.Get()) {
            ReturnDamageNumber(*number);
        }
    }
    DamageUIAllocList.clear();
    SetShown(HPGuide, false);
    HideIndicator();
    Write(KillCountText, "0");
}

void UIPlay::ReadyGameResult() {
    // The result pop-up takes over: no pausing behind it.
    SetShown(Pop_GamePause, false);
    SetShown(Button_GamePause, false);
}

// State 1 puts up the ready sign, 2 the start sign, and 3 takes both down; another value changes
// nothing. SetKillCount may write its number while state 1 keeps the counter hidden, and state 2
// then brings it up. AliveInfo waits for SetAliveCount instead.
void UIPlay::SetReady(int state) {
    // The fight's counters come with the start sign, the alive count with
    // its number: neither shows during the ready sign.
    if (state == 1) {
        SetShown(readyText, true);
        SetShown(readyStart, false);
        SetShown(AliveInfo, false);
        SetShown(KillCount, false);
    } else if (state == 2) {
        SetShown(readyText, false);
        SetShown(readyStart, true);
        SetShown(KillCount, true);
    } else if (state == 3) {
        SetShown(readyText, false);
        SetShown(readyStart, false);
    }
}

void UIPlay::SetAliveCount(int count) {
    SetShown(AliveInfo, true);
    Write(AliveCount, std::to_string(count));
}

void UIPlay::SetKillCount(int count) {
    // Under the ready sign the number is written for the start.
    if (!IsActive(readyText)) {
        SetShown(KillCount, true);
    }
    Write(KillCountText, std::to_string(count));
}

void UIPlay::SetKillInfo(const std::string& killUserName, const std::string& KilledUserName) {
    if (!IsShowing()) {
        return;
    }
    for (const ObjectRef<UIPlayerkillInfo>& line : UIKillList) {
        UIPlayerkillInfo* free = line.Get();
        if (free == nullptr || free->gameObject().activeSelf()) {
            continue;
        }
        free->gameObject().SetActive(true);
        free->SetInfo(killUserName, KilledUserName);
        free->hideAt = UnscaledClock() + kKillLineTime;
        ++currentUISkillIndex;
        return;
    }
}

void UIPlay::HideKillInfo() {
    for (const ObjectRef<UIPlayerkillInfo>& line : UIKillList) {
        SetShown(line, false);
    }
    currentUISkillIndex = 0;
}

void UIPlay::SetKillUserInfo(const std::string& myName, const std::string& enemyName) {
    if (!IsShowing()) {
        return;
    }
    // The player's kill lands: the fight stands still for a blink.
    if (const GamePlayConfig* config = GamePlayConfig::instance();
        config != nullptr && GamePlayManager::IsInstance()) {
        // Scale 0 stops the match's time, so the hold is given the unscaled clock, which runs on
        // and can reach its end. It is a different hold from the pause's, which OnGameContinue
        // releases by name.
        GamePlayManager::instance()->timeScale.SetFor(MatchTimeScale::Hold::hitStop, 0.0f,
                                                      config->killHitStopTime, UnscaledClock());
    }
    // The enemy's name goes in first and the player's second, the reverse of this method's own
    // parameters.
    Write(killMessage, Words::Format(WordID::SlainBy, enemyName, myName));
    if (Text* message = killMessage.Get()) {
        ShowFor(ObjectRef<GameObject>(&message->gameObject()), kKillMessageTime);
    }
}

// The flag picks the banner and the text that goes with it, and the other banner is hidden so that
// one result shows. Place 3 of 8 reads "3/8". The banner's time runs on the unscaled clock, so the
// finale's change of match speed does not stretch or shorten it.
void UIPlay::ShowStepEnd(bool clear, int place, int fighters) {
    if (!IsShowing()) {
        return;
    }
    Write(clear ? victoryPlace : defeatPlace,
          std::to_string(place) + "/" + std::to_string(fighters));
    SetShown(clear ? defeatBanner : victoryBanner, false);
    ShowFor(clear ? victoryBanner : defeatBanner, kStepEndBannerTime);
    if (const GamePlayConfig* config = GamePlayConfig::instance();
        config != nullptr && GamePlayManager::IsInstance()) {
        GamePlayManager::instance()->timeScale.SetFor(MatchTimeScale::Hold::finale,
                                                      config->finaleTimeScale, config->finaleTime,
                                                      UnscaledClock());
    }
}

void UIPlay::SetKilledUserInfo(const std::string& nickName, int characterNo, int lv) {
    if (!IsShowing()) {
        return;
    }
    Write(killedMessage, Words::Format(WordID::KilledBy, nickName));
    if (Image* portrait = killUserImg.Get()) {
        const TableCharacterInfo* info = TableManager::instance().GetCharacterInfo(characterNo);
        std::shared_ptr<Sprite> picture =
            info != nullptr && pictureSource ? pictureSource(info->UI) : nullptr;
        // An unknown character, an unset pictureSource or a null picture ends in an empty Sprite,
        // so the portrait of an earlier killer does not stay beside the new name.
        portrait->sprite = picture ? *picture : Sprite{};
    }
    Write(killUserLv, std::to_string(lv));
    if (Text* message = killedMessage.Get()) {
        ShowFor(ObjectRef<GameObject>(&message->gameObject()), kKilledMessageTime);
    }
}

void UIPlay::SetHit(int type) {
    if (!IsShowing()) {
        return;
    }
    SetShown(HitMessage, false);
    SetShown(HitCriticalMessage, false);
    // Type 1 picks HitMessage and any other value HitCriticalMessage. Both are put away first, so
    // the two do not stand together when hits follow quickly.
    ShowFor(type == 1 ? HitMessage : HitCriticalMessage, kHitMessageTime);
}

void UIPlay::SetLvupMessage() {
    if (IsShowing()) {
        ShowFor(LvupMessage, kLvupMessageTime);
    }
}

void UIPlay::SetHPAlert() {
    if (!IsShowing()) {
        return;
    }
    // A new blow restarts the flash rather than letting an older one cut it.
    if (const GameObject* flash = hpAlert.Get()) {
        CancelNotices(*flash);
    }
    ShowFor(hpAlert, kHPAlertTime);
}

void UIPlay::ShowSelectSkillInfo(SkillType skillNo, const std::string& desc) {
    if (!IsShowing()) {
        return;
    }
    if (Image* icon = selectSkillIcon.Get()) {
        std::shared_ptr<Sprite> picture =
            SkillManager::IsInstance()
                ? SkillManager::instance()->GetImage(static_cast<int>(skillNo))
                : nullptr;
        icon->sprite = picture ? *picture : Sprite{};
    }
    Write(selectSkillInfo, desc);
    ShowFor(selectSkillResult, kSkillResultTime);
}

// Shows the element at once and leaves the hiding to UpdateNotices. The new notice is added beside
// older ones for the same element, and the earliest deadline hides it. A caller that needs the
// full time for a repeated showing has to call CancelNotices first, as SetHPAlert does.
void UIPlay::ShowFor(const ObjectRef<GameObject>& element, float seconds) {
    GameObject* object = element.Get();
    if (object == nullptr) {
        return;
    }
    object->SetActive(true);
    notices_.push_back({element, UnscaledClock() + seconds});
}

// Drops every notice of the element, not just the latest, and leaves the element itself shown or
// hidden as it is.
void UIPlay::CancelNotices(const GameObject& element) {
    std::erase_if(notices_, [&](const Notice& n) { return n.element.Get() == &element; });
}

void UIPlay::SetJoystickGuide(const glm::vec2& pos) {
    GameObject* guide = joystickGuide.Get();
    if (guide == nullptr) {
        return;
    }
    guide->SetActive(true);
    if (auto* rect = guide->GetComponent<RectTransform>()) {
        HudPlacement::PlaceAtScreen(*rect, pos);
    }
}

void UIPlay::SetIndicator(int index, int amount, const glm::vec2& pos) {
    if (index < 0) {
        return;
    }
    // The position comes in as a fraction of the screen: (0.5, 1) on a screen of 1920 by 1080
    // becomes (960, 1080), the pixels that PlaceAtScreen is given.
    const glm::vec2 screen{pos.x * static_cast<float>(Screen::width()),
                           pos.y * static_cast<float>(Screen::height())};
    for (auto* list : {&IndicatorList, &IndicatorTextList}) {
        if (static_cast<std::size_t>(index) >= list->size()) {
            continue;
        }
        if (UIIndicator* marker = (*list)[static_cast<std::size_t>(index)].Get()) {
            marker->gameObject().SetActive(true);
            if (auto* rect = marker->gameObject().GetComponent<RectTransform>()) {
                HudPlacement::PlaceAtScreen(*rect, screen);
            }
            marker->SetGemAmount(amount);
        }
    }
}

void UIPlay::HideIndicator() {
    for (auto* list : {&IndicatorList, &IndicatorTextList}) {
        for (const ObjectRef<UIIndicator>& marker : *list) {
            SetShown(marker, false);
        }
    }
}

// Turning the town off gives back the attack button but not the counters. Those return through
// SetAliveCount, SetKillCount and SetReady(2), once the fight has something to show.
void UIPlay::ShowTownUI(bool enable) {
    SetShown(TownUI, enable);
    // The town is no fight: its counters and the attack button go.
    if (enable) {
        SetShown(AliveInfo, false);
        SetShown(KillCount, false);
    }
    if (PlayController* controls = PlayController::Find()) {
        controls->SetAttackShown(!enable);
    }
}

void UIPlay::SetTownUIPosition(const glm::vec2& heal, const glm::vec2& ability) {
    for (auto [label, point] :
         {std::pair{HealerInfo.Get(), heal}, std::pair{AbilityInfo.Get(), ability}}) {
        if (label == nullptr) {
            continue;
        }
        // A label never climbs into the top row nor leaves the screen.
        const float scale = label->canvasScale();
        const glm::vec2 size = label->sizeDelta * scale;
        // The label is placed by its pivot, so the part above the pivot must fit under the top row
        // too. On a screen 1000 high, with a row depth of 200 and a label height of 60 after
        // scaling, pivot 0.5 gives 1000 - 200 - 30 = 770. Row depth and label size are in canvas
        // units and need the scale to be compared with screen pixels.
        const float highest = static_cast<float>(Screen::height()) - kTopRowDepth * scale -
                              size.y * (1.0f - label->pivot.y);
        const float rightmost =
            static_cast<float>(Screen::width()) - size.x * (1.0f - label->pivot.x);
        // The sides work the same way: a label 200 pixels wide with pivot 0.5 on a screen 1920
        // wide keeps its x between 100 and 1820, so a point at 1900 is drawn in to 1820.
        const glm::vec2 clear{
            std::clamp(point.x, size.x * label->pivot.x, std::max(rightmost, 0.0f)),
            std::min(point.y, highest)};
        HudPlacement::PlaceAtScreen(*label, clear);
    }
}

void UIPlay::SetGameTime(int remainTime) {
    const int minutes = remainTime / 60;
    const int seconds = remainTime % 60;
    Text* clock = gameTimeText.Get();
    if (clock == nullptr) {
        return;
    }
    clock->color = remainTime <= kWarningTime ? gameTimeWarningColor : gameTimeNormalColor;
    // The minutes have to be tested as well as the seconds. With a kWarningTime of 10, 75 seconds
    // read "01:15" and 8 read "8", while 65 would read just "5" if the seconds alone decided.
    if (minutes > 0 || seconds > kWarningTime) {
        char text[16];
        std::snprintf(text, sizeof(text), "%02d:%02d", minutes, seconds);
        clock->SetText(text);
        return;
    }
    clock->SetText(std::to_string(seconds));
    if (GameObject* face = gameTime.Get()) {
        // Reached just for the bare number of the last seconds, as the longer form has returned
        // above, so the clock pops with each number written then.
        if (auto* pop = face->GetComponent<TweenCurveScale>()) {
            pop->Play(true);
        }
    }
}

bool UIPlay::IsGamePauseOpen() const {
    return IsActive(Pop_GamePause);
}

void UIPlay::OnGamePause() {
    // The pause button doubles as the permission to pause. Once ReadyGameResult or
    // SetHideGamePauseButton(false) has hidden it, neither the back key nor the app's own pause
    // opens the panel. The first test keeps a second call from repeating the steps while the panel
    // is up.
    if (IsGamePauseOpen() || !IsActive(Button_GamePause)) {
        return;
    }
    if (GameManager::IsInstance()) {
        GameManager::instance()->SetGamePause(true);
    }
    // The match stands still behind the panel.
    if (GamePlayManager::IsInstance()) {
        GamePlayManager::instance()->timeScale.Set(MatchTimeScale::Hold::pause, 0.0f);
    }
    SetShown(Button_GamePause, false);
    SetShown(Pop_GamePause, true);
}

void UIPlay::OnGameContinue() {
    if (!IsGamePauseOpen()) {
        return;
    }
    if (GameManager::IsInstance()) {
        GameManager::instance()->SetGamePause(false);
    }
    if (GamePlayManager::IsInstance()) {
        // Lifts the pause hold alone; a hit stop or a finale has its own hold and its own time.
        GamePlayManager::instance()->timeScale.Release(MatchTimeScale::Hold::pause);
    }
    SetShown(Button_GamePause, true);
    SetShown(Pop_GamePause, false);
}

void UIPlay::OnHome() {
    if (GamePlayManager::IsInstance()) {
        GamePlayManager::instance()->ExitPlay();
    }
}

bool UIPlay::GoToBack() {
    // The controller's B takes the third skill card while the choice is up.
    const bool controllersB =
        Input::state().controllerBackPressed && !Input::GetKeyDown(Key::Escape);
    // The frame test covers a card key dealt with in this same frame, when the choice may be down
    // already: without it, one press of B could take a card and open the pause as well. With the
    // panel open, B goes on to close it. The result is true on both paths, so the back press
    // counts as used.
    if (controllersB && !IsGamePauseOpen() &&
        (IsShowSelectSkill() || cardKeyFrame_ == Time::frameCount())) {
        return true;
    }
    TogglePause();
    return true;
}

void UIPlay::TogglePause() {
    if (IsGamePauseOpen()) {
        OnGameContinue();
    } else {
        OnGamePause();
    }
}

// The argument tells whether the button is shown: true shows it, and false hides it and with it
// blocks OnGamePause.
void UIPlay::SetHideGamePauseButton(bool show) {
    SetShown(Button_GamePause, show);
}

void UIPlay::ShowContinue(std::function<void()> callback) {
    continueNext = std::move(callback);
    SetShown(buttonConinue, true);
}

void UIPlay::OnContinue() {
    SetShown(buttonConinue, false);
    if (continueNext) {
        // The callback is moved out and the member cleared before the call, so that the callback
        // may itself call ShowContinue. Clearing afterwards would wipe the new callback, and
        // calling the member directly would let it be replaced while it runs. The explicit null is
        // needed because a moved-from std::function has no specified content.
        const std::function<void()> next = std::move(continueNext);
        continueNext = nullptr;
        next();
    }
}

void UIPlay::OnApplicationPause(bool paused) {
    // Leaving the app opens the pause panel. Coming back arrives with paused false and does
    // nothing, so the match stands still until the player continues.
    if (paused && gamePauseEnable && IsShowing()) {
        OnGamePause();
    }
}

// A hidden parent counts as hidden too. The methods for kills, hits and step ends ask this first,
// so a message that comes while the HUD is away neither leaves an element up for later nor touches
// the match's time scale.
bool UIPlay::IsShowing() const {
    return gameObject().activeInHierarchy();
}

void UIPlay::Update() {
    // Notices and kill lines keep their real pace whatever the match's
    // clock does (a kill's blink, the skill choice, the pause).
    LayOut();
    UpdateSkillChoice();
    UpdateNotices(UnscaledClock());
    UpdateKillLines(UnscaledClock());
    UpdateDamageNumbers(UnscaledClock());
}

void UIPlay::UpdateNotices(double now) {
    for (std::size_t i = 0; i < notices_.size();) {
        if (notices_[i].hideAt > now + kClockSlack) {
            ++i;
            continue;
        }
        // The last notice takes the place of the finished one, and i stays where it is so that the
        // moved notice is tested next. With A, B and C in the list and A finished, the list
        // becomes C, B. The order of notices therefore means nothing, and removal needs no
        // shifting.
        SetShown(notices_[i].element, false);
        notices_[i] = notices_.back();
        notices_.pop_back();
    }
}

void UIPlay::UpdateKillLines(double now) {
    for (const ObjectRef<UIPlayerkillInfo>& line : UIKillList) {
        UIPlayerkillInfo* shown = line.Get();
        if (shown != nullptr && shown->gameObject().activeSelf() &&
            shown->hideAt <= now + kClockSlack) {
            shown->gameObject().SetActive(false);
            // The count of lines up is held at 0 or above. HideKillInfo sets it to 0 outright when
            // it puts the lines away together.
            currentUISkillIndex = std::max(0, currentUISkillIndex - 1);
        }
    }
}

// A copied screen starts with references into the tree it was copied from, and Remap exchanges
// them for their counterparts in the copy. A new element reference has to be added to one of these
// lists; left out, the copy would go on showing and writing the source's element. The pools are
// not listed, as MakePools fills them from the templates.
void UIPlay::OnCloned(const CloneMap& map) {
    for (ObjectRef<GameObject>* ref : {&buttonConinue,
                                       &HP_UI,
                                       &HP_UIText,
                                       &HP_Base,
                                       &HP_BaseText,
                                       &Gem_Indicator,
                                       &Gem_IndicatorText,
                                       &Indicator_Base,
                                       &Indicator_BaseText,
                                       &readyText,
                                       &readyStart,
                                       &gameTime,
                                       &joystickGuide,
                                       &AimGuide,
                                       &hpAlert,
                                       &kill_Info,
                                       &killInfo_Base,
                                       &PlayerRecord_Base,
                                       &HitMessage,
                                       &HitCriticalMessage,
                                       &LvupMessage,
                                       &victoryBanner,
                                       &defeatBanner,
                                       &KillCount,
                                       &DamageUIBlue,
                                       &DamageUIRed,
                                       &DamageUICritical,
                                       &HPGuide,
                                       &selectSkills,
                                       &selectSkillResult,
                                       &AliveInfo,
                                       &Pop_GamePause,
                                       &Button_GamePause,
                                       &TownUI,
                                       &ExpHit,
                                       &AddExpEffect}) {
        *ref = map.Remap(*ref);
    }
    for (ObjectRef<Text>* ref :
         {&victoryPlace, &defeatPlace, &gameTimeText, &killedMessage, &killUserLv, &killMessage,
          &KillCountText, &playLevel, &selectSkillInfo, &AliveCount}) {
        *ref = map.Remap(*ref);
    }
    for (ObjectRef<Image>* ref : {&AimGuideImg, &killUserImg, &selectSkillIcon}) {
        *ref = map.Remap(*ref);
    }
    playExpGauge = map.Remap(playExpGauge);
    selectSkillTime = map.Remap(selectSkillTime);
    expGaugeCurrent = map.Remap(expGaugeCurrent);
    HealerInfo = map.Remap(HealerInfo);
    AbilityInfo = map.Remap(AbilityInfo);
    // The cards sit in a container of their own, so they are remapped one by one in place; the
    // loop variable must stay a reference for the change to reach the container.
    for (ObjectRef<UISelectSkillInfo>& card : selectSkillItem) {
        card = map.Remap(card);
    }
}

}  // namespace gemfall
