#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/TimeManager.h"
#include "data/TableManager.h"
#include "platform/ads/AdFixture.h"
#include "platform/ads/StandInAdNetwork.h"
#include "platform/core/Application.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "ui/InterfaceFixture.h"
#include "ui/UIGlobal.h"
#include "ui/lobby/UIGoldGem.h"
#include "ui/lobby/UIMainChestBox.h"
#include "ui/popups/UIPopup_Rate.h"
#include "ui/widgets/UIModelView.h"

namespace gemfall::test {
namespace {

// The result of a finished stage over the real interface, its rewards paid
// into the profile first as the match pays them.
class GameResultTest : public InterfaceTest {
protected:
    GameResultTest() {
        UseQuickAds();
        // Review opens the store page with a program that does nothing.
        Application::SetOpenURLProgram("true");
    }
    ~GameResultTest() override {
        StandInAdNetwork::Use(AdStandInSettings{});
        Application::SetOpenURLProgram("");
    }

    UIPopupGameResult& Result() {
        return *popups_->Pop_GameResult->GetComponent<UIPopupGameResult>();
    }
    // A result of `gold`, `exp` and `keys`, paid into the profile.
    GameResultInfo Pay(int gold, int exp, int keys) {
        UserDataManager& profile = Profile();
        GameResultInfo info;
        info.myCharacterNo = 1;
        info.rank = 2;
        info.gold = gold;
        info.exp = exp;
        info.keyAmount = keys;
        // The earlier figures have to be read before the profile is credited, as the result
        // carries both the start and the gain: with 5 keys held and 2 won, prevKeyAmount is 5,
        // keyAmount is 2 and the profile holds 7. UpgradeGrade comes after AddExp so that it sees
        // the new experience.
        info.prevGrade = profile.GetGrade();
        info.prevExp = profile.GetExp();
        info.prevKeyAmount = profile.GetKey();
        profile.AddGold(gold);
        profile.AddKey(keys);
        profile.AddExp(exp);
        profile.UpgradeGrade();
        return info;
    }
    int ChestNeed() {
        return TableManager::instance().GetChestInfo(Profile().GetChestStep())->needKey;
    }
};

// The fighter stands on the result's stand as a model turning, drawn by a
// camera of its own into the stand's picture, and goes when the result does.
TEST_F(GameResultTest, TheFighterTurnsOnItsStandUntilTheResultCloses) {
    GameResultInfo info = Pay(0, 0, 0);
    info.myCharacterNo = 2;
    popups_->OpenPopup_GameResult(info);
    Step(2);
    Image& picture = *Result().characterPicture.Get();
    const UIModelView* view = picture.gameObject().GetComponent<UIModelView>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->shownCharacter(), 2);
    const Camera* eye = view->camera();
    ASSERT_NE(eye, nullptr);
    ASSERT_NE(eye->targetTexture, nullptr);
    EXPECT_EQ(picture.sprite.texture, eye->targetTexture) << "the picture shows what it draws";
    // A reference to the live list, so the search after closing sees the removal without fetching
    // it again. That search compares only the address in eye, which may no longer point to a
    // camera by then.
    const auto& cameras = Camera::allCameras();
    EXPECT_NE(std::find(cameras.begin(), cameras.end(), eye), cameras.end());
    const Transform& turn = eye->transform().parent()->GetChild(0);
    const float before = turn.localEulerAngles().y;
    Step(kSecond);
    EXPECT_NE(turn.localEulerAngles().y, before) << "it turns";

    ASSERT_TRUE(PlayOut(Result()));
    Result().OnClosePopup();
    Step(2);
    EXPECT_EQ(std::find(cameras.begin(), cameras.end(), eye), cameras.end())
        << "its camera draws nothing while the result is closed";
}

// What the play-out ends on, for each kind of result.
TEST_F(GameResultTest, ThePlayOutEndsOnTheRightButtonForEveryKindOfResult) {
    struct Case {
        const char* name;
        int gold;
        int exp;
        int keysBefore;
        int keys;
        bool cooling;
        bool chestFull;
        const char* chestText;
    };
    // The chest's need comes from the table, so the cases are built around it: with a need of 10,
    // 8 keys plus 2 won, or 10 held and none won, both end at 10/10 and on the open button.
    const int need = ChestNeed();
    const std::string full = std::to_string(need) + "/" + std::to_string(need);
    const std::vector<Case> cases = {
        {"nothing won", 0, 0, 0, 0, false, false, nullptr},
        {"gold alone", 120, 0, 0, 0, false, false, nullptr},
        {"experience alone", 0, 40, 0, 0, false, false, nullptr},
        {"keys that fill the chest", 50, 30, need - 2, 2, false, true, full.c_str()},
        {"keys already at the need", 50, 30, need, 0, false, true, full.c_str()},
        {"a cooling chest", 50, 30, 1, 0, true, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // AddKey takes a difference, so this sets the balance exactly: 3 held and 1 wanted adds
        // -2. It must come before Pay, which records the balance as the starting figure.
        Profile().AddKey(c.keysBefore - Profile().GetKey());
        if (c.cooling) {
            Profile().UpdateOpenChest(Profile().GetChestStep());
        }
        const int gold = Profile().GetGold();
        popups_->OpenPopup_GameResult(Pay(c.gold, c.exp, c.keys));
        EXPECT_EQ(TextOf(Result().mykillRankPostFix), "nd");
        ASSERT_TRUE(PlayOut(Result()));
        EXPECT_EQ(Result().buttonOpenBox->activeSelf(), c.chestFull);
        EXPECT_EQ(Result().buttonExit->activeSelf(), !c.chestFull);
        if (c.chestText != nullptr) {
            EXPECT_EQ(TextOf(Result().ChestBox->gemAmount), c.chestText);
        }
        if (c.cooling) {
            EXPECT_FALSE(TextOf(Result().ChestBox->remainTime).empty()) << "its countdown";
        }
        // Pay has already credited the gold, so 100 held and 120 won must read 220 here; 340 would
        // mean the play-out paid a second time.
        EXPECT_EQ(Profile().GetGold(), gold + c.gold);
        popups_->ClosePopup(*popups_->Pop_GameResult->GetComponent<UIPopup>());
        Step(6 * kSecond);
        Profile().UpdateOpenChest(Profile().GetChestStep());
        // The next case starts with a chest that has cooled.
        Profile().AddKey(-Profile().GetKey());
    }
}

TEST_F(GameResultTest, TheDoubleRewardComesOnceAfterThePlayOutAndRepeatsGoldAndKeysNotExperience) {
    const GameResultInfo info = Pay(200, 30, 1);
    popups_->OpenPopup_GameResult(info);
    Step();
    // Too early: the request must be dropped, not kept for later, so half a second on there is
    // still no ad.
    Result().OnGetDouble();
    Step(kSecond / 2);
    EXPECT_FALSE(Result().showAdsFlag) << "not during the play-out";
    EXPECT_FALSE(StandInAdNetwork::Instance().IsShowing());
    ASSERT_TRUE(PlayOut(Result()));
    // Read after Pay, so the sums below count only the doubling: from nothing, Pay brings the gold
    // to 200 and the ad to 400, where the request made after the second play-out must leave it.
    const int gold = Profile().GetGold();
    const int keys = Profile().GetKey();
    const int exp = Profile().GetExp();

    Result().OnGetDouble();
    Result().OnGetDouble();
    StandInAdNetwork& network = StandInAdNetwork::Instance();
    for (int i = 0; i < 5 * kSecond && !network.IsShowing(); ++i) {
        Step();
    }
    ASSERT_TRUE(network.IsShowing());
    Button* close = network.screen().closeButton();
    for (int i = 0; i < 5 * kSecond && !close->gameObject().activeInHierarchy(); ++i) {
        Step();
    }
    close->onClick.Invoke();
    Step(10);
    EXPECT_EQ(Profile().GetGold(), gold + 200);
    EXPECT_EQ(Profile().GetKey(), keys + 1);
    EXPECT_EQ(Profile().GetExp(), exp);
    EXPECT_FALSE(Result().buttonGetDouble->activeSelf());
    ASSERT_TRUE(PlayOut(Result())) << "the gold and keys play out again";
    Result().OnGetDouble();
    Step(kSecond);
    EXPECT_FALSE(network.IsShowing()) << "once only";
    EXPECT_EQ(Profile().GetGold(), gold + 200);
}

// A grade-up that brings two fighters presents both, one after the other,
// and only then the keys.
TEST_F(GameResultTest, AGradeUpPresentsEveryFighterItUnlocks) {
    const int exp = *TableManager::instance().LvExpList.Find(10);
    const GameResultInfo info = Pay(0, exp, 0);
    // The unlock list is filled by the grade-up inside Pay, so it can be counted before the popup
    // opens; it is expected to be empty once both fighters have been presented.
    ASSERT_EQ(Profile().GetLvUpUnlockCharacter().size(), 2u);
    popups_->OpenPopup_GameResult(info);
    std::vector<std::string> shown;
    // Each popup is noted and dismissed on the frame it is seen. One that stayed open would be
    // noted again on the next frame and break the exact list below. The loop ends when
    // rewardDoubleEnable is set, after the whole sequence.
    for (int i = 0; i < 20 * kSecond && !Result().rewardDoubleEnable; ++i) {
        if (popups_->IsOpen(*popups_->Pop_LevelUp)) {
            shown.push_back("grade up");
            PressBack();
        } else if (popups_->IsOpen(*popups_->Popup_GetCharacter)) {
            auto& fighter = *popups_->Popup_GetCharacter->GetComponent<UIPopup_GetCharacter>();
            shown.push_back(TextOf(fighter.characterName));
            fighter.OnClose();
        }
        Step();
    }
    EXPECT_TRUE(Result().rewardDoubleEnable) << "the back key took the grade-up's OK";
    EXPECT_EQ(shown, (std::vector<std::string>{"grade up", "Mina", "Goro"}));
    EXPECT_TRUE(Profile().GetLvUpUnlockCharacter().empty()) << "both joined the team";
}

TEST_F(GameResultTest, TheRateRequestIsOwedOnlyUntilTheFirstReview) {
    // The arguments are varied in turn: in these cases 2 and 4 are due and 3 is not, while a false
    // third argument or a first argument of 1 rules the request out.
    EXPECT_TRUE(UIPopup_Rate::IsDue(0, 2, true));
    EXPECT_TRUE(UIPopup_Rate::IsDue(0, 4, true));
    EXPECT_FALSE(UIPopup_Rate::IsDue(0, 3, true));
    EXPECT_FALSE(UIPopup_Rate::IsDue(0, 2, false));
    EXPECT_FALSE(UIPopup_Rate::IsDue(1, 2, true));
    UIPopup_Rate* rate = popups_->OpenPopup_Rate();
    ASSERT_NE(rate, nullptr);
    PressBack();
    EXPECT_EQ(Profile().GetReviewState(), 0) << "closing asks again next time";
    rate = popups_->OpenPopup_Rate();
    rate->OnReview();
    EXPECT_EQ(Profile().GetReviewState(), 1);
    EXPECT_FALSE(popups_->IsOpen(rate->gameObject()));
}

// The bar's gold and gem display is hidden when the help opens and has to return when it closes;
// the back key is the way out tried here, so the restoring cannot hang on a button click alone.
TEST_F(GameResultTest, TheFighterLevelsHelpPutsTheGlobalBarAsideWhileOpen) {
    UIGlobal& bar = *ui_->GetGlobalUI();
    ASSERT_NE(popups_->OpenPopup_CharacterLvUpInfo(), nullptr);
    EXPECT_FALSE(bar.GetGoldGem()->gameObject().activeSelf());
    PressBack();
    EXPECT_FALSE(popups_->IsOpen(*popups_->Popup_CharacterLvUpInfo));
    EXPECT_TRUE(bar.GetGoldGem()->gameObject().activeSelf()) << "back with the back key too";
}

}  // namespace
}  // namespace gemfall::test
