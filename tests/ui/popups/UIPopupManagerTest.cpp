/*
 * Exercises the stack of pop-ups in the lobby: how they are layered, who closes on the back key,
 * and which caller hears which answer. The tests open pop-ups through the manager, then close or
 * answer them through the manager, the back key or the pop-up itself, and check the objects'
 * active state, depth and sibling order. Callbacks append to a list, so a missing or doubled
 * answer shows up as well as a wrong one. The loading overlay is tested apart, since it is shown
 * without joining the stack.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/LocalizeManager.h"
#include "data/TableManager.h"
#include "data/WordID.h"
#include "platform/core/Transform.h"
#include "ui/InterfaceFixture.h"
#include "ui/popups/UIPopupStageNextStep.h"
#include "ui/popups/UIPopup_Notice.h"
#include "ui/popups/UIPopup_StageSelect.h"

namespace gemfall::test {
namespace {

class PopupStackTest : public InterfaceTest {
protected:
    GameObject& Notice() { return *popups_->Pop_Notice; }
    GameObject& Stages() { return *popups_->Pop_StageSelect; }
    GameObject& NextStep() { return *popups_->Pop_StageNextStep; }
    // Siblings with a higher index are drawn later and so lie on top, which is how the tests tell
    // what covers what.
    int Index(const GameObject& object) const { return object.transform().GetSiblingIndex(); }
};

TEST_F(PopupStackTest, OpensInOrderOneDepthNearerEachWithTheBackgroundUnderTheTop) {
    popups_->OpenPopup_SelectStage();
    popups_->OpenPopup_Notice(UIPopupOKStype::OKOnly, WordID::NoNetwork, nullptr);
    popups_->OpenPopup_StageNextStep(2, 3);
    const GameObject& background = *popups_->PopupBG;
    // Each pop-up lies 400 nearer than the one opened before it: 0, -400, -800.
    EXPECT_FLOAT_EQ(Stages().transform().localPosition().z, 0.0f);
    EXPECT_FLOAT_EQ(Notice().transform().localPosition().z, -400.0f);
    EXPECT_FLOAT_EQ(NextStep().transform().localPosition().z, -800.0f);
    EXPECT_EQ(Index(background) + 1, Index(NextStep()));
    EXPECT_LT(Index(Notice()), Index(background));

    // Closing the top leaves the background under the bottom-most one.
    EXPECT_TRUE(popups_->ClosePopup(false));
    EXPECT_FALSE(NextStep().activeSelf());
    // The notice is still open above the stage selection, so the background sits below both and
    // not between them.
    EXPECT_EQ(Index(background) + 1, Index(Stages()));
    EXPECT_TRUE(background.activeSelf());
    popups_->ClosePopup(false);
    popups_->ClosePopup(false);
    EXPECT_FALSE(background.activeSelf());
    EXPECT_FALSE(popups_->ClosePopup(true)) << "nothing open: nothing taken";
}

// What the back key does to each pop-up on top, and what its caller hears.
TEST_F(PopupStackTest, TheBackKeyClosesAnswersOrIsRefusedPerPopup) {
    // The answers list holds what the caller must hear, in order. It is empty for pop-ups that are
    // opened without a callback.
    struct Case {
        const char* name;
        std::function<void(UIPopupManager&, std::vector<int>&)> open;
        bool staysOpen;
        std::vector<int> answers;
    };
    const std::vector<Case> cases = {
        {"a one-button notice answers its OK",
         [](UIPopupManager& popups, std::vector<int>& heard) {
             popups.OpenPopup_Notice(UIPopupOKStype::OKOnly, WordID::NoNetwork,
                                         [&heard](int r) { heard.push_back(r); });
         },
         false,
         {1}},
        {"a two-button notice answers its Cancel",
         [](UIPopupManager& popups, std::vector<int>& heard) {
             // A notice's Cancel is 0, while the offers below report -1 when declined; callers
             // have to tell the two apart.
             popups.OpenPopup_Notice(UIPopupOKStype::OKCancel, WordID::QuitQuestion,
                                         [&heard](int r) { heard.push_back(r); });
         },
         false,
         {0}},
        {"the stage selection closes back to the lobby",
         [](UIPopupManager& popups, std::vector<int>&) { popups.OpenPopup_SelectStage(); },
         false,
         {}},
        {"the next step must be taken with Next",
         [](UIPopupManager& popups, std::vector<int>&) { popups.OpenPopup_StageNextStep(2, 2); },
         true,
         {}},
        {"the respawn offer is declined",
         [](UIPopupManager& popups, std::vector<int>& heard) {
             popups.OpenPopup_Respawn(1, 0, [&heard](int r) { heard.push_back(r); });
         },
         false,
         {-1}},
        {"the town's offer is cancelled",
         [](UIPopupManager& popups, std::vector<int>& heard) {
             popups.OpenPopup_RewardAds(2, [&heard](int r) { heard.push_back(r); });
         },
         false,
         {-1}},
        {"the gem restore is cancelled",
         [](UIPopupManager& popups, std::vector<int>& heard) {
             popups.OpenPopup_GemRestore(30, [&heard](int r) { heard.push_back(r); });
         },
         false,
         {-1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, because the callbacks hold a reference to it; the stack is
        // emptied before it goes out of scope.
        std::vector<int> heard;
        c.open(*popups_, heard);
        GameObject* top = popups_->TopPopup();
        ASSERT_NE(top, nullptr);
        PressBack();
        // The second press comes when the pop-up has already gone, or has refused once, and must
        // neither add an answer nor close one that stays.
        PressBack();
        EXPECT_EQ(top->activeSelf(), c.staysOpen);
        EXPECT_EQ(heard, c.answers) << "answered exactly once";
        EXPECT_TRUE(ui_->IsLobby());
        // Empties the stack, including the next step pop-up that refused the back key, so the next
        // case starts from the bare lobby.
        while (popups_->ClosePopup(false)) {
        }
    }
}

TEST_F(PopupStackTest, APopupClosingItselfClosesItselfNotTheTopOne) {
    popups_->OpenPopup_Notice(UIPopupOKStype::OKOnly, WordID::NoNetwork, nullptr);
    popups_->OpenPopup_SelectStage();
    // The notice's own close comes while the stage selection lies over it.
    Notice().GetComponent<UIPopup_Notice>()->OnClosePopup();
    EXPECT_FALSE(Notice().activeSelf());
    EXPECT_TRUE(Stages().activeSelf());
    EXPECT_EQ(popups_->TopPopup(), &Stages());
    EXPECT_EQ(Index(*popups_->PopupBG) + 1, Index(Stages()));
}

// Both openings use the same notice object. The first caller gets 0, as if cancelled, ahead of the
// second caller's 1, so no caller is left waiting; the extra OnOK finds nobody to answer.
TEST_F(PopupStackTest, ANoticeReopenedBeforeItsAnswerStillAnswersItsFirstCaller) {
    std::vector<std::string> heard;
    popups_->OpenPopup_Notice(UIPopupOKStype::OKCancel, WordID::QuitQuestion,
                              [&](int r) { heard.push_back("first " + std::to_string(r)); });
    popups_->OpenPopup_Notice(UIPopupOKStype::OKOnly, WordID::NoNetwork,
                              [&](int r) { heard.push_back("second " + std::to_string(r)); });
    EXPECT_EQ(popups_->currentPopup.size(), 1u) << "one notice, moved to the top";
    Notice().GetComponent<UIPopup_Notice>()->OnOK();
    Notice().GetComponent<UIPopup_Notice>()->OnOK();
    EXPECT_EQ(heard, (std::vector<std::string>{"first 0", "second 1"}));
}

TEST_F(PopupStackTest, AMissingWordShowsNoData) {
    // A number with no word in the table, which must give a visible fallback text.
    popups_->OpenPopup_Notice(UIPopupOKStype::OKOnly, 99999, nullptr);
    EXPECT_EQ(TextOf(Notice().GetComponent<UIPopup_Notice>()->notice), "no data");
}

TEST_F(PopupStackTest, TheLoadingOverlayHidesItselfTenSecondsAfterTheLastShowButNotOverAnAd) {
    GameObject& loading = *popups_->Pop_Loading;
    popups_->ShowLoadingUI(true);
    Step(60 * 6);
    popups_->ShowLoadingUI(true);
    // Fifteen seconds after the first show but only nine after the second, so a timer that was not
    // restarted would have hidden the overlay by now. One more second and two frames take it past
    // ten.
    Step(60 * 9);
    EXPECT_TRUE(loading.activeSelf()) << "ten seconds count from the second show";
    Step(60 * 1 + 2);
    EXPECT_FALSE(loading.activeSelf());

    bool advertising = true;
    // The manager asks this function while the overlay is up, so changing the local flag starts
    // and ends the advertisement for it.
    popups_->isAdvertisementShowing = [&advertising] { return advertising; };
    popups_->ShowLoadingUI(true);
    Step(60 * 12);
    EXPECT_TRUE(loading.activeSelf()) << "no button shows through a running advertisement";
    advertising = false;
    // The ten seconds ran out during the advertisement, so two frames are enough to hide the
    // overlay once it ends; the wait does not start over.
    Step(2);
    EXPECT_FALSE(loading.activeSelf());
    EXPECT_TRUE(popups_->currentPopup.empty()) << "the overlay is not on the stack";
}

TEST_F(PopupStackTest, TheNextStepPopupMarksStepsAndOffersNextAfterASecond) {
    auto& popup = *NextStep().GetComponent<UIPopupStageNextStep>();
    // Step 3 of 4: steps 1 and 2 are cleared, steps 3 and 4 are still ahead, and the arrow stands
    // at index 2, the third step.
    popups_->OpenPopup_StageNextStep(3, 4);
    const std::vector<bool> cleared{true, true, false, false};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Shown(popup.stageClear[i]), cleared[i]);
        EXPECT_EQ(Shown(popup.stageReady[i]), !cleared[i]);
        EXPECT_EQ(Shown(popup.arrowIcon[i]), i == 2);
    }
    // The pop-up has more frames than this stage has steps, and those from index 4 on must stay
    // hidden.
    for (std::size_t i = 4; i < popup.stepFrames.size(); ++i) {
        EXPECT_FALSE(Shown(popup.stepFrames[i])) << "past the stage's last step";
    }
    EXPECT_FALSE(Shown(popup.buttonNext));
    // Sixty frames make the second; two more leave room for the frame on which the button appears.
    Step(62);
    EXPECT_TRUE(Shown(popup.buttonNext));
}

TEST_F(PopupStackTest, SwitchingTheLanguageRelabelsAnOpenScreenAtOnce) {
    popups_->OpenPopup_SelectStage();
    Step();
    // Looks the label up again at each call and reads its present text. No frame runs between a
    // language change and the reading, so the change itself must rewrite the label.
    const auto title = [&] {
        return Stages().transform().FindPath("Fit/Face/Title/Text")->gameObject().GetComponent<Text>()->text();
    };
    LocalizeManager& words = *LocalizeManager::instance();
    words.ChangeLanguage(LanguageType::KOR);
    EXPECT_EQ(title(), "스테이지 선택");
    words.ChangeLanguage(LanguageType::ENG);
    EXPECT_EQ(title(), "Select Stage");
}

}  // namespace
}  // namespace gemfall::test
