#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <vector>

#include "core/SceneSingleton.h"
#include "fighter/FighterBars.h"
#include "core/UIMessage.h"
#include "data/TableRecords.h"
#include "match/GamePlayView.h"
#include "platform/core/ObjectRef.h"
#include "platform/render/Sprite.h"

namespace gemfall {

class GameObject;
class PlayCharacter;
class Image;
class RectTransform;
class Slider;
class Text;
class UIHPInfo;
class UIIndicator;
class UIPlayerkillInfo;
class UIPlayerRecord;
class UISelectSkillInfo;

// The interface of a match and of the town: the ready and start signs, the
// alive counter, the kill count, the in-match level and its bar, the kill
// feed, hit and kill notices, damage numbers, the HP bars over the fighters,
// the skill choice, the town labels and the pause panel. Everything it shows
// during a fight is made when it wakes up and lent from its pools after.
// It is the match's screen: the match's HUD calls land here.
class UIPlay final : public SceneSingleton<UIPlay>, public GamePlayView, public FighterBars {
public:
    // Pool sizes made at wake-up.
    static constexpr int kHPPoolSize = 50;
    static constexpr int kIndicatorPoolSize = 50;
    static constexpr int kKillLineCount = 10;
    static constexpr int kDamagePoolSize = 10;
    static constexpr int kExpEffectPoolSize = 10;
    // Seconds the timed elements stay.
    static constexpr float kKillLineTime = 2.0f;
    static constexpr float kKillMessageTime = 2.0f;
    static constexpr float kKilledMessageTime = 3.0f;
    static constexpr float kHitMessageTime = 1.5f;
    static constexpr float kLvupMessageTime = 1.5f;
    static constexpr float kStepEndBannerTime = 1.8f;
    static constexpr float kHPAlertTime = 0.5f;
    static constexpr float kSkillResultTime = 2.0f;
    static constexpr float kExpHitTime = 0.1f;
    // Unscaled seconds a damage number shows.
    static constexpr float kDamageTime = 0.5f;
    // Canvas units a damage number rises over that time.
    static constexpr float kDamageRise = 46.0f;
    // Offers settled at once when a step ends with the choice open, at most.
    static constexpr int kMostSettledOffers = 64;
    // Canvas units between pieces of the top row, and the shortest the level
    // bar gets to make room for the counters.
    static constexpr float kTopRowGap = 12.0f;
    static constexpr float kShortestGauge = 80.0f;
    // Canvas units the top row takes from the top edge.
    static constexpr float kTopRowDepth = 104.0f;
    // Share of the canvas' height the skill choice may take: it stays below
    // the player's fighter in the middle of the screen.
    static constexpr float kSkillChoiceShare = 0.42f;
    // Share of the canvas' width the kill feed may take.
    static constexpr float kKillFeedShare = 0.3f;
    // At this many seconds left or fewer the clock warns.
    static constexpr int kWarningTime = 10;

    // Set in the scene, in this order.
    ObjectRef<GameObject> buttonConinue;
    // HP bar and name label templates, and the parents of their copies.
    ObjectRef<GameObject> HP_UI;
    ObjectRef<GameObject> HP_UIText;
    ObjectRef<GameObject> HP_Base;
    ObjectRef<GameObject> HP_BaseText;
    ObjectRef<GameObject> Gem_Indicator;
    ObjectRef<GameObject> Gem_IndicatorText;
    ObjectRef<GameObject> Indicator_Base;
    ObjectRef<GameObject> Indicator_BaseText;
    ObjectRef<GameObject> readyText;
    ObjectRef<GameObject> readyStart;
    ObjectRef<GameObject> gameTime;
    glm::vec4 gameTimeNormalColor{1.0f};
    glm::vec4 gameTimeWarningColor{1.0f, 0.3f, 0.25f, 1.0f};
    ObjectRef<Text> gameTimeText;
    ObjectRef<GameObject> joystickGuide;
    ObjectRef<GameObject> AimGuide;
    ObjectRef<Image> AimGuideImg;
    // Flashes whenever the player's fighter takes damage.
    ObjectRef<GameObject> hpAlert;
    // Kill-feed line template and the parent of the lines.
    ObjectRef<GameObject> kill_Info;
    ObjectRef<GameObject> killInfo_Base;
    // Parent of the ranking rows.
    ObjectRef<GameObject> PlayerRecord_Base;
    // Who killed the player.
    ObjectRef<Text> killedMessage;
    ObjectRef<Image> killUserImg;
    ObjectRef<Text> killUserLv;
    // The player's own kill.
    ObjectRef<Text> killMessage;
    ObjectRef<GameObject> HitMessage;
    ObjectRef<GameObject> HitCriticalMessage;
    ObjectRef<GameObject> LvupMessage;
    // The step's end: won and lost, each with its place.
    ObjectRef<GameObject> victoryBanner;
    ObjectRef<GameObject> defeatBanner;
    ObjectRef<Text> victoryPlace;
    ObjectRef<Text> defeatPlace;
    ObjectRef<GameObject> KillCount;
    ObjectRef<Text> KillCountText;
    // Damage-number templates: the player's blows and the blows taken.
    ObjectRef<GameObject> DamageUIBlue;
    ObjectRef<GameObject> DamageUIRed;
    ObjectRef<GameObject> DamageUICritical;
    ObjectRef<GameObject> HPGuide;
    ObjectRef<Text> playLevel;
    ObjectRef<Slider> playExpGauge;
    // Where experience effects land on the bar.
    ObjectRef<RectTransform> expGaugeCurrent;
    ObjectRef<GameObject> selectSkills;
    std::vector<ObjectRef<UISelectSkillInfo>> selectSkillItem;
    // The share of the choice's time left before its first card is taken.
    ObjectRef<Slider> selectSkillTime;
    ObjectRef<GameObject> selectSkillResult;
    ObjectRef<Image> selectSkillIcon;
    ObjectRef<Text> selectSkillInfo;
    ObjectRef<GameObject> AliveInfo;
    ObjectRef<Text> AliveCount;
    ObjectRef<GameObject> Pop_GamePause;
    ObjectRef<GameObject> Button_GamePause;
    ObjectRef<GameObject> TownUI;
    ObjectRef<RectTransform> HealerInfo;
    ObjectRef<RectTransform> AbilityInfo;
    ObjectRef<GameObject> ExpHit;
    // Template of the experience effect that flies to the bar.
    ObjectRef<GameObject> AddExpEffect;
    // Colours of the aim guide when a throw can or cannot go.
    glm::vec4 aimEnableColor{1.0f};
    glm::vec4 aimDisableColor{1.0f, 0.35f, 0.3f, 1.0f};
    // Pictures by resource path (the aim guide, the fighters' portraits); set
    // by the content.
    std::function<std::shared_ptr<Sprite>(const std::string& path)> pictureSource;

    // Run-time state.
    std::vector<ObjectRef<UIHPInfo>> HPUIList;
    std::vector<ObjectRef<UIHPInfo>> HPUITextList;
    std::vector<ObjectRef<UIHPInfo>> HPUIAllocList;
    std::vector<ObjectRef<UIHPInfo>> HPUITextAllocList;
    std::vector<ObjectRef<UIIndicator>> IndicatorList;
    std::vector<ObjectRef<UIIndicator>> IndicatorTextList;
    std::vector<ObjectRef<UIPlayerkillInfo>> UIKillList;
    std::vector<ObjectRef<UIPlayerRecord>> UIPlayerRecordList;
    std::vector<glm::vec2> UIPlayerRecordListPosList;
    std::vector<ObjectRef<GameObject>> DamageUIBlueList;
    std::vector<ObjectRef<GameObject>> DamageUIRedList;
    std::vector<ObjectRef<GameObject>> DamageUICriticalList;
    // A damage number showing and the unscaled time it appeared.
    struct ShownDamage {
        ObjectRef<GameObject> item;
        double shownAt = 0.0;
        // Where it appeared, in its parent's canvas units.
        glm::vec2 from{0.0f};
    };
    std::vector<ShownDamage> DamageUIAllocList;
    std::vector<ObjectRef<GameObject>> AddExpEffectList;
    // Kill-feed lines showing.
    int currentUISkillIndex = 0;
    std::function<void()> continueNext;
    // Sending the application to the background opens the pause panel.
    bool gamePauseEnable = true;

    // Set-up.
    void InitUI();
    void InitPlay() override;
    void ResetPlayUI();
    void ReadyGameResult() override;
    // Wires the fighter's HUD hooks to this screen (the player's fighter).
    void Attach(PlayCharacter& fighter);

    // From the match.
    void ResetHUD() override { ResetPlayUI(); }
    void SetReady(int state) override;
    void SetAliveCount(int count) override;
    void SetKillInfo(const std::string& killUserName, const std::string& KilledUserName) override;
    void SetKillUserInfo(const std::string& myName, const std::string& enemyName) override;
    void SetGamePauseFlag(bool flag) override { gamePauseEnable = flag; }
    void ShowTownButtons() override { ShowTownUI(true); }
    // The banner of a won or lost step with the place, over the last blow
    // played slowly.
    void ShowStepEnd(bool clear, int place, int fighters) override;
    // Takes the offered skill of the first card for the open choice and for
    // every offer queued behind it, so no level of the step is lost.
    void CloseSkillChoice() override;
    void ShowTownUI(bool enable);
    // `amount` gems carried by a fighter off screen; `pos` a viewport point.
    void SetIndicator(int index, int amount, const glm::vec2& pos);
    void HideIndicator();
    // Screen points above the healer and the ability stand.
    void SetTownUIPosition(const glm::vec2& heal, const glm::vec2& ability) override;

    // From the fighters.
    UIHPInfo* AllocHP() override;
    void ReleaseHP(UIHPInfo& bar) override;
    UIHPInfo* AllocHPText() override;
    void ReleaseHPText(UIHPInfo& label) override;
    void SetKillCount(int count);
    // 1 a hit, anything else a critical hit.
    void SetHit(int type);
    void SetHPAlert();
    // Team 0 shows the blue style (the player's blows), others the red; a
    // critical blow of the player's its own, larger and hot.
    void SetDamageUI(int team, int damage, const glm::vec3& hitPos, bool critical = false);
    void SetPlayLv(int lv);
    // 0..1.
    void SetPlayExpGauge(float amount);
    void SetLvupMessage();
    // `pos` a screen point.
    void SetExpEffect(const glm::vec2& pos);
    bool IsShowSelectSkill() const;
    // Shows the choice and slows the fight while it is open.
    void ShowSelectSkills(const std::vector<SkillType>& list);
    void HideSelectSkills();
    // Takes card `index` (0 first): the skill it shows now, or with
    // `offered` the one it settles on.
    void PickSkillCard(std::size_t index, bool offered);
    // Real seconds the open choice has been showing, pauses left out.
    float SkillChoiceOpenFor() const { return skillChoiceOpenFor_; }
    void ShowSelectSkillInfo(SkillType skillNo, const std::string& desc);
    void SetAimGuideUI(const std::string& img, float scale);
    void SetAimGuideEnable(bool enable);

    // Buttons.
    void OnGamePause();
    void OnGameContinue();
    void OnHome();
    void OnContinue();
    // The back key: toggles the pause panel (the controller's B takes a
    // skill card instead while the choice is up); always handled.
    bool GoToBack();
    // Opens or closes the pause panel (the back key, the controller's Start).
    void TogglePause();
    void ProcessMessage(const UIMessage& message);

    // Nothing in the game calls these.
    void SetKilledUserInfo(const std::string& nickName, int characterNo, int lv);
    void SetGameTime(int remainTime);
    void SetAimGuideColor(bool enable);
    void SetAimGuidePos(const glm::vec3& pos, float degree);
    void SetJoystickGuide(const glm::vec2& pos);
    void ShowContinue(std::function<void()> callback);
    void SetHideGamePauseButton(bool show);
    void HideKillInfo();
    void SetRank() {}
    void ShowGameTime(bool enable) { (void)enable; }
    void SetJoystickGuideEnable(bool enable) { (void)enable; }

    bool IsGamePauseOpen() const;

    std::unique_ptr<Component> Clone() const override { return std::make_unique<UIPlay>(*this); }

protected:
    void Awake() override;
    void Update() override;
    // After the fighters have put their bars: the player's own stay on top
    // and the others fade where they would cover it.
    void LateUpdate() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnCloned(const CloneMap& map) override;

private:
    // An element shown for a while; the earliest timer of an element hides it.
    struct Notice {
        ObjectRef<GameObject> element;
        double hideAt = 0.0;
    };

    void MakePools();
    // Makes, while the step loads, the glyphs the fight will show.
    void PrepareFightGlyphs();
    void ShowFor(const ObjectRef<GameObject>& element, float seconds);
    void CancelNotices(const GameObject& element);
    void UpdateNotices(double now);
    void UpdateKillLines(double now);
    void UpdateDamageNumbers(double now);
    // The keys of the skill cards and the auto-pick of an open choice.
    void UpdateSkillChoice();
    // Fits the top row and the skill choice to the canvas, when its size
    // changed (a new window size or interface scale).
    void LayOut();
    void ReleaseSkillChoiceSlow();
    void ReturnDamageNumber(GameObject& number);
    void FinishExpEffect(const ObjectRef<GameObject>& effect);
    bool IsShowing() const;

    std::vector<Notice> notices_;
    float skillChoiceOpenFor_ = 0.0f;
    // The canvas size the HUD was last laid out for, and the builder's
    // places of what that moves.
    glm::vec2 laidOutFor_{0.0f};
    float aliveX_ = 0.0f;
    float killsX_ = 0.0f;
    float gaugeWidth_ = 0.0f;
    // The big signs of the middle and their builder's heights above it.
    struct SignPlace {
        ObjectRef<GameObject> sign;
        float y = 0.0f;
    };
    std::vector<SignPlace> signs_;
    // The frame a card was taken with a key: the controller's B took it and
    // is no back key then.
    std::int64_t cardKeyFrame_ = -1;
};

}  // namespace gemfall
