/*
 * Plays clips on a small Model/Body/Arm tree and checks the arm's position and the events heard by
 * a receiver on the same object as the player. Swing makes the clips, tests add events and
 * register them under a name, and Step moves time on by a sixtieth of a second per frame. Expected
 * values follow from that, such as 30 frames being half of a one-second clip.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/render/Animation.h"

namespace gemfall::test {
namespace {

// Writes down the events it hears; may start another clip on one of them.
class EventLog final : public Component, public AnimationEventReceiver {
public:
    std::unique_ptr<Component> Clone() const override { return std::make_unique<EventLog>(*this); }
    void OnAnimationEvent(const AnimationEvent& event) override {
        // Written down before the switch, so the event that starts the other clip is itself
        // recorded.
        heard.push_back(event.functionName);
        if (event.functionName == switchOn) {
            gameObject().GetComponent<Animation>()->Play("other");
        }
    }
    std::vector<std::string> heard;
    std::string switchOn;
};

std::shared_ptr<AnimationClip> Swing(WrapMode wrap, float length) {
    auto clip = std::make_shared<AnimationClip>();
    clip->length = length;
    clip->wrapMode = wrap;
    TransformCurve arm;
    // The path starts below the animated object and must match the names the fixture gives its
    // tree.
    arm.path = "Body/Arm";
    arm.position = {{0.0f, glm::vec3(0.0f)}, {length, glm::vec3(2.0f, 0.0f, 0.0f)}};
    clip->curves.push_back(arm);
    return clip;
}

class AnimationTest : public EngineTest {
protected:
    AnimationTest() : model(GameObject::Create("Model")) {
        GameObject& body = GameObject::Create("Body", &model.transform());
        arm = &GameObject::Create("Arm", &body.transform());
        player = &model.AddComponent<Animation>();
        log = &model.AddComponent<EventLog>();
    }

    GameObject& model;
    GameObject* arm = nullptr;
    Animation* player = nullptr;
    EventLog* log = nullptr;
};

TEST_F(AnimationTest, PosesTheTreeOnScaledTimeAndHoldsTheLastPoseOfAClipPlayedOnce) {
    player->AddClip(Swing(WrapMode::Once, 1.0f), "swing");
    ASSERT_TRUE(player->Play("swing"));
    EXPECT_FALSE(player->Play("missing"));
    // Half a second into the clip, x is halfway from 0 to 2. The failed Play above has not
    // disturbed the running clip.
    Step(30);
    EXPECT_NEAR(arm->transform().localPosition().x, 1.0f, 1e-4f);
    Step(60);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_NEAR(arm->transform().localPosition().x, 2.0f, 1e-4f);
}

TEST_F(AnimationTest, EventsFireOnceEachInOrderIncludingOnesAtTheStartAndTheEnd) {
    auto clip = Swing(WrapMode::Once, 1.0f);
    // Added in reverse order on purpose: they must be heard by time.
    clip->AddEvent(1.0f, "OnAnimEnd");
    clip->AddEvent(0.5f, "OnAnimThrow");
    clip->AddEvent(0.0f, "OnAnimStart");
    EXPECT_TRUE(clip->HasEvent("OnAnimEnd"));
    player->AddClip(clip, "attack");
    player->Play("attack");
    Step(120);
    EXPECT_EQ(log->heard, (std::vector<std::string>{"OnAnimStart", "OnAnimThrow", "OnAnimEnd"}));
}

TEST_F(AnimationTest, ALoopFiresItsEventsEveryLapAndSpeedScalesTheLaps) {
    auto clip = Swing(WrapMode::Loop, 0.25f);
    clip->AddEvent(0.1f, "Step");
    player->AddClip(clip, "walk");
    player->Play("walk");
    Step(60);
    // One second holds four laps of 0.25; at double speed it holds eight.
    EXPECT_EQ(log->heard.size(), 4u);
    log->heard.clear();
    player->GetState("walk")->speed = 2.0f;
    Step(60);
    EXPECT_EQ(log->heard.size(), 8u);
    EXPECT_TRUE(player->IsPlaying("walk"));
}

TEST_F(AnimationTest, AReceiverThatStartsAnotherClipEndsTheBatchAndDisabledReceiversHearNothing) {
    // The clip is shorter than one frame of about 0.0167 seconds, so both events fall due in a
    // single Step. Switch starts the other clip, and Late must then be dropped.
    auto clip = Swing(WrapMode::Once, 0.01f);
    clip->AddEvent(0.005f, "Switch");
    clip->AddEvent(0.006f, "Late");
    player->AddClip(clip, "first");
    player->AddClip(Swing(WrapMode::Loop, 1.0f), "other");
    log->switchOn = "Switch";
    player->Play("first");
    Step();
    EXPECT_EQ(log->heard, std::vector<std::string>{"Switch"});
    EXPECT_TRUE(player->IsPlaying("other"));

    log->heard.clear();
    log->SetEnabled(false);
    player->Play("first");
    Step();
    EXPECT_TRUE(log->heard.empty());
}

TEST_F(AnimationTest, ACopyAnimatesItsOwnTree) {
    player->AddClip(Swing(WrapMode::Loop, 1.0f), "swing");
    // The original is switched off so that only the copy can animate. The copy brings its clip
    // along, as Play finds it without another AddClip.
    model.SetActive(false);
    GameObject& copy = Object::Instantiate(model);
    copy.SetActive(true);
    copy.GetComponent<Animation>()->Play("swing");
    Step(30);
    EXPECT_NEAR(copy.transform().Find("Body")->Find("Arm")->localPosition().x, 1.0f, 1e-4f);
    // The fixture's pointer still refers to the original arm, which must not have moved.
    EXPECT_EQ(arm->transform().localPosition().x, 0.0f);
}

}  // namespace
}  // namespace gemfall::test
