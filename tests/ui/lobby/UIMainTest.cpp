/*
 * Checks the lobby's main screen as a whole: the controls it turns off, the fighter model on its
 * stand, the chest box, the buttons with their pop-ups, the cameras and the layout. Most tests
 * change the profile and then post a message or call the screen, and read the result from its
 * elements. Many of these reads follow without a frame in between, so the screen has to update
 * within the call. The model comes from and returns to a shared pool, which is why pointers are
 * compared as well as names.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LobbyFixture.h"
#include "controls/PlayCameraController.h"
#include "controls/PlayController.h"
#include "core/SceneObjectPool.h"
#include "core/UIMessageProcess.h"
#include "data/LocalizeManager.h"
#include "data/TableManager.h"
#include "data/WordID.h"
#include "platform/physics/LayerMask.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "ui/lobby/UIMainChestBox.h"
#include "ui/match/UINumericChange.h"
#include "ui/popups/UIPopup_Notice.h"

namespace gemfall::test {
namespace {

class UIMainTest : public LobbyTest {
protected:
    GameObject* Model() const { return main_->createCharacter.Get(); }
    static void Post(UIMessageDefine id, int param1 = 0, int param2 = 0) {
        // The message is processed inside this call and not queued for a later frame; the tests
        // rely on it when they check right after Post.
        UIMessageProcess::instance()->ProcessMessage({id, param1, param2});
    }
    static std::string Word(int id) {
        // The word is looked up in the language now set, so the comparison does not depend on
        // which one that is. The copy into a string lets the result outlive the lookup.
        return std::string(
            TableManager::instance().GetLanguageText(id, LocalizeManager::GetLanguageType()));
    }
    // Every renderer under `node` is drawn on the interface's layer alone.
    static void ExpectOnTheInterfaceLayer(GameObject& node) {
        // The layer is checked on this node and then on its children, down the whole tree, since
        // one part left on another layer would be missed by a camera that draws the interface's
        // layer alone.
        EXPECT_EQ(node.drawLayer(), LayerMask::NameToLayer("UI")) << node.name();
        for (int i = 0; i < node.transform().childCount(); ++i) {
            ExpectOnTheInterfaceLayer(node.transform().GetChild(i).gameObject());
        }
    }
};

TEST_F(UIMainTest, TheLobbyTurnsTheControlsOffAndShowsTheProfilesFighterNameAndChest) {
    PlayController* controls = PlayController::Find();
    ASSERT_NE(controls, nullptr);
    // The controls are switched on first, so that finding them off afterwards proves that SetMain
    // did it.
    controls->SetEnable(true);
    ui_->SetMain();
    EXPECT_FALSE(controls->gameObject().activeSelf()) << "no stick in the lobby";

    GameObject* model = Model();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(main_->currentCreateCharacterNo, Profile().GetCurrentCharacterNo());
    EXPECT_EQ(model->name(), "UICharacter_" + std::to_string(Profile().GetCurrentCharacterNo()));
    EXPECT_EQ(model->transform().parent(), &main_->Character3DPos->transform());
    EXPECT_TRUE(model->activeInHierarchy());
    ExpectOnTheInterfaceLayer(*model);
    // The first chest of the table needs 5 keys; a new player has none.
    EXPECT_EQ(TextOf(main_->chestBox->gemAmount), "0/5");
    EXPECT_FALSE(main_->chestBox->IsOpenEnable());

    // Fighter 2 reaches level 2 with 2 cards.
    EXPECT_FALSE(Shown(main_->UpgradeEnable));
    // Fighter 2 gets the cards while fighter 1 stands in the lobby, so the mark must not depend on
    // the current fighter alone.
    Profile().AddCharacterCardAmount(2, 2);
    Post(UIMessageDefine::UpgradeCharacterState);
    EXPECT_TRUE(Shown(main_->UpgradeEnable));

    struct Case {
        std::string nickName;
        bool shown;
    };
    // The empty name runs first: the name has to be hidden for it and then come back for a real
    // one.
    for (const Case& c : {Case{"", false}, Case{"Raven99", true}}) {
        SCOPED_TRACE(c.nickName);
        Profile().userData.nickName = c.nickName;
        Post(UIMessageDefine::ChangeNickName);
        EXPECT_EQ(Shown(main_->NickName), c.shown);
        if (c.shown) {
            EXPECT_EQ(TextOf(main_->NickNameText), c.nickName);
        }
    }
}

TEST_F(UIMainTest, TheChestBoxShowsItsKeysAgainstTheCurrentChest) {
    // The gauge runs from 0 to 100: 3 of 5 keys give 3 / 5 * 100 = 60. Seven keys would give 140,
    // so the gauge stops at 100 while the text still shows the true 7/5.
    struct Case {
        int keys;
        std::string text;
        float gauge;
        bool openable;
    };
    // The first chest needs 5 keys.
    const Case cases[] = {
        {3, "3/5", 60.0f, false}, {5, "5/5", 100.0f, true}, {7, "7/5", 100.0f, true}};
    UIMainChestBox& chest = *main_->chestBox;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        chest.SetInfo(c.keys);
        EXPECT_EQ(TextOf(chest.gemAmount), c.text);
        EXPECT_FLOAT_EQ(chest.gemFill->value(), c.gauge);
        EXPECT_EQ(chest.IsOpenEnable(), c.openable);
        // SetInfo runs once per case on the same box, and a picture added each time would show
        // here as a second or third child.
        ASSERT_EQ(chest.goods->transform().childCount(), 1);
        EXPECT_EQ(chest.goods->transform().GetChild(0).gameObject().name(), "Chest_Wood");
    }
}

TEST_F(UIMainTest, TheModelChangesOnlyForAnotherOwnedFighter) {
    // A new player owns fighters 1 and 2 and stands on 1.
    struct Case {
        const char* name;
        int newCurrent;
        // A 1 here marks the chosen fighter as not owned. In the first case the profile already
        // points to fighter 2, so this value alone must keep the old model standing.
        int param2;
        bool replaced;
    };
    const Case cases[] = {
        {"a fighter not owned", 2, 1, false},
        {"the same fighter", 1, 0, false},
        {"another owned fighter", 2, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts again from fighter 1, because the one before may have left another
        // number or model behind. The pointer is taken only after this reset.
        Profile().SetCurrentCharacterNo(1);
        main_->SetLobbyCharacter();
        GameObject* before = Model();
        ASSERT_NE(before, nullptr);
        ASSERT_EQ(before->name(), "UICharacter_1");
        // The number has to be in the profile before the message goes out: the message carries 0
        // as its first value, so the new fighter can only be learned from the profile.
        Profile().SetCurrentCharacterNo(c.newCurrent);
        Post(UIMessageDefine::SelectCharacter, 0, c.param2);
        ASSERT_NE(Model(), nullptr);
        EXPECT_EQ(Model() != before, c.replaced);
        if (c.replaced) {
            EXPECT_EQ(Model()->name(), "UICharacter_2");
            EXPECT_EQ(main_->currentCreateCharacterNo, 2);
            // The old model went back to the pool.
            EXPECT_FALSE(before->activeSelf());
            EXPECT_EQ(before->transform().parent(), &SceneObjectPool::instance()->transform());
        }
    }
    // Shown again, the model stays the one it is.
    GameObject* shown = Model();
    // Fighter 2 is still current after the last case, so the refresh has nothing to change and
    // must not swap the model for another copy.
    Post(UIMessageDefine::RefreshLobbyCharacter);
    EXPECT_EQ(Model(), shown);
}

TEST_F(UIMainTest, TheLobbysButtonsOpenTheirScreensOrSayTheyAreComing) {
    struct Case {
        const char* button;
        int word;
        bool click;
        // The pop-up the button opens; a notice of `word` when null.
        ObjectRef<GameObject> UIPopupManager::*popup = nullptr;
    };
    const Case cases[] = {
        {"ButtonCardShop", 0, true, &UIPopupManager::Popup_ShopCard},
        {"ButtonShop", 0, true, &UIPopupManager::Popup_Shop},
        {"ButtonSetting", 0, true, &UIPopupManager::Popup_Setting},
        // The ranking needs the network, which the game cannot reach yet.
        {"ButtonRanking", WordID::NoNetwork, true},
        {"NickName", 0, false, &UIPopupManager::Pop_ChangeNickName},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        CloseAllPopups();
        // Half a second lets the click sound of the previous case run out; otherwise it could be
        // taken for the sound of this one.
        Step(Frames(0.5f));
        ASSERT_FALSE(ClickSounds());
        Click(c.button);
        EXPECT_EQ(ClickSounds(), c.click);
        if (c.popup != nullptr) {
            // The table stores which member of the pop-up manager to look at, and it is read here
            // from the live manager.
            EXPECT_EQ(popups_->TopPopup(), (popups_->*c.popup).Get());
            continue;
        }
        ASSERT_EQ(popups_->TopPopup(), popups_->Pop_Notice.Get());
        EXPECT_EQ(TextOf(popups_->Pop_Notice->GetComponent<UIPopup_Notice>()->notice),
                  Word(c.word));
    }

    CloseAllPopups();
    Click("ButtonCharacter");
    EXPECT_EQ(popups_->TopPopup(), popups_->Pop_CharacterSelect.Get());
    EXPECT_FALSE(Shown(main_->Character3DPos)) << "the collection shows the fighter itself";

    CloseAllPopups();
    // The trace must be unset before the click, or the check after it would prove nothing.
    ASSERT_FALSE(Profile().GetTraceState(1));
    Click("ButtonGameStart");
    EXPECT_EQ(popups_->TopPopup(), popups_->Pop_StageSelect.Get());
    EXPECT_FALSE(Shown(main_->Character3DPos)) << "the stage selection hides the fighter";
    EXPECT_TRUE(Profile().GetTraceState(1)) << "the first tap on the battle button is traced";
    // Closing it brings the lobby back, fighter included.
    CloseAllPopups();
    EXPECT_TRUE(Shown(main_->Character3DPos));
}

TEST_F(UIMainTest, TheStandIsDrawnByTheLobbysCameraAloneAndOnlyInTheLobby) {
    Camera& lobbyCamera = *ui_->GetCamera();
    ASSERT_TRUE(lobbyCamera.transform().IsChildOf(main_->lobbyStage->transform()));
    // The mask must equal the interface's bit exactly, so this camera draws no other layer.
    EXPECT_EQ(lobbyCamera.cullingMask, LayerMask::Bit(LayerMask::NameToLayer("UI")));
    const Camera* follow = PlayCameraController::Find()->GetCamera();
    ASSERT_NE(follow, nullptr);
    // The follow camera must lack that bit, or it would draw the stand as well.
    EXPECT_EQ(follow->cullingMask & LayerMask::Bit(LayerMask::NameToLayer("UI")), 0u);
    ExpectOnTheInterfaceLayer(*main_->lobbyStage);

    ui_->InitPlay();
    EXPECT_FALSE(main_->lobbyStage->activeInHierarchy());
    EXPECT_FALSE(lobbyCamera.isActiveAndEnabled());
    // Gold won in the match shows when the lobby is back.
    Profile().AddGold(300);
    ui_->SetMain();
    EXPECT_TRUE(main_->lobbyStage->activeInHierarchy());
    EXPECT_TRUE(lobbyCamera.isActiveAndEnabled());
    EXPECT_EQ(gold_->Text_Gold->textField->text(), std::to_string(Profile().GetGold()));
}

// Every corner and column of the lobby and of the global bar stays on the
// screen and clear of the others: a wide window, a tall one, and a large
// window at twice the interface scale.
TEST_F(UIMainTest, TheLayoutFitsWideTallAndLargeScaledWindows) {
    struct Case {
        glm::ivec2 window;
        float uiScale;
    };
    const Case cases[] = {
        {{1280, 720}, 1.0f}, {{720, 1280}, 1.0f}, {{2560, 1440}, 2.0f}, {{1024, 768}, 1.0f}};
    const char* lobbyParts[] = {"ButtonSetting",  "NickName",       "ButtonCharacter",
                                "ButtonCardShop", "ButtonShop",     "ButtonRanking",
                                "ChestBox",       "ButtonGameStart"};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.window.x) + "x" + std::to_string(c.window.y));
        engine().input().windowSize = c.window;
        // Window size and scale are both set before any frame runs, so the layout is fitted to the
        // pair and not to a mix with the case before.
        engine().ui().SetUserScale(c.uiScale);
        // One frame fits the layout to the canvas, the next lays it out.
        Step(2);
        // The rectangles are read only after both frames; earlier they would still be those of the
        // previous window.
        std::vector<std::pair<std::string, UIRect>> rects;
        for (const char* part : lobbyParts) {
            rects.emplace_back(part, Named(part).GetComponent<RectTransform>()->screenRect());
        }
        rects.emplace_back("LvExp",
                           level_->gameObject().GetComponent<RectTransform>()->screenRect());
        rects.emplace_back("GoldGem",
                           gold_->gameObject().GetComponent<RectTransform>()->screenRect());
        const glm::vec2 screen(c.window);
        for (std::size_t i = 0; i < rects.size(); ++i) {
            const auto& [name, rect] = rects[i];
            EXPECT_GE(rect.min.x, 0.0f) << name;
            EXPECT_GE(rect.min.y, 0.0f) << name;
            EXPECT_LE(rect.max().x, screen.x) << name;
            EXPECT_LE(rect.max().y, screen.y) << name;
            // Starting at i + 1 takes each pair once and skips comparing a part with itself: ten
            // parts make 45 pairs.
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
                const UIRect& other = rects[j].second;
                // Two rectangles are apart when one ends before the other begins on at least one
                // axis. Touching edges pass: a part ending at x = 200 and one starting at 200 do
                // not overlap.
                const bool apart = rect.max().x <= other.min.x || other.max().x <= rect.min.x ||
                                   rect.max().y <= other.min.y || other.max().y <= rect.min.y;
                EXPECT_TRUE(apart) << name << " overlaps " << rects[j].first;
            }
        }
    }
}

}  // namespace
}  // namespace gemfall::test
