/*
 * Checks the bus that passes a message to its registered handlers in the order they were added. A
 * handler is an object bound to one of its methods; the bus calls it with every message, and the
 * handler itself decides by the id whether to act. Listeners write what they receive into a shared
 * journal, so comparing that journal checks both who was called and in what order. The harder
 * cases change the handler list, the scene or the bus from inside a handler while a delivery is
 * under way.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "core/OnMessage.h"
#include "core/UIMessage.h"
#include "core/UIMessageProcess.h"

namespace gemfall::test {
namespace {

// Gives one journal entry, such as "c:6(3,10,5,0)" for listener c, message id 6 and its four
// parameters.
std::string Describe(const std::string& label, const UIMessage& m) {
    return label + ":" + std::to_string(static_cast<int>(m.messageID)) + "(" +
           std::to_string(m.param1) + "," + std::to_string(m.param2) + "," +
           std::to_string(m.param3) + "," + std::to_string(m.param4) + ")";
}

// Writes every message it sees into a shared journal; acts on SelectSkill only,
// as the match HUD does.
class Listener : public Component {
public:
    // The journal is only pointed to, so it must outlive the listener.
    Listener(std::vector<std::string>& journal, std::string label)
        : journal_(&journal), label_(std::move(label)) {}
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Listener>(*this); }

    void Receive(const UIMessage& message) {
        journal_->push_back(Describe(label_, message));
        if (message.messageID == UIMessageDefine::SelectSkill) {
            chosenSkill = message.param1;
        }
    }
    // A second method of the same signature, so that one object can be bound in two different
    // ways. The mark after the label tells the two apart in the journal.
    void ReceiveOther(const UIMessage& message) {
        journal_->push_back(Describe(label_ + "'", message));
    }

    // Keeps -1 until a SelectSkill message arrives.
    int chosenSkill = -1;
    // Run once by ReceiveAndAct when set: what a handler may do to the bus or
    // the scene.
    std::function<void()> then;

    void ReceiveAndAct(const UIMessage& message) {
        Receive(message);
        if (then) {
            // The action is taken out and the member cleared before it runs. A message posted by
            // the action can reach this handler again, and with the action still set it would post
            // without end. Clearing is explicit because a moved-from std::function is left in an
            // unspecified state.
            auto act = std::move(then);
            then = nullptr;
            act();
        }
    }

private:
    std::vector<std::string>* journal_;
    std::string label_;
};

// A handler that is not a scene object.
struct PlainReceiver {
    std::vector<std::string>* journal;
    void Receive(const UIMessage& message) { journal->push_back(Describe("plain", message)); }
};

class UIMessageProcessTest : public EngineTest {
protected:
    UIMessageProcessTest() : bus_(*UIMessageProcess::instance()) {}

    Listener& MakeListener(const std::string& label) {
        return GameObject::Create(label).AddComponent<Listener>(journal, label);
    }

    // Parameters not given are 0, which is why the expected entries end in zeros.
    static UIMessage Message(UIMessageDefine id, int p1 = 0, int p2 = 0, int p3 = 0, int p4 = 0) {
        UIMessage m;
        m.messageID = id;
        m.param1 = p1;
        m.param2 = p2;
        m.param3 = p3;
        m.param4 = p4;
        return m;
    }

    UIMessageProcess& bus_;
};

TEST_F(UIMessageProcessTest, TheBusIsAnImmortalMadeOnFirstAccess) {
    EXPECT_EQ(bus_.gameObject().name(), "UIMessageProcess");
    EXPECT_TRUE(bus_.gameObject().survivesSceneLoads());
    EXPECT_EQ(UIMessageProcess::instance(), &bus_);
    // The bus starts without handlers, so a test's counts and journal show only what that test
    // added.
    EXPECT_EQ(bus_.listenerCount(), 0);
}

TEST_F(UIMessageProcessTest, EveryHandlerSeesEveryMessageInRegistrationOrder) {
    Listener& a = MakeListener("a");
    Listener& b = MakeListener("b");
    Listener& c = MakeListener("c");
    // Not a component, so the bus must also accept handlers that have no scene object behind them.
    PlainReceiver plain{&journal};
    // Registration order differs from creation order.
    bus_.AddListener(OnMessage::Bind<&Listener::Receive>(c));
    bus_.AddListener(OnMessage::Bind<&Listener::Receive>(a));
    bus_.AddListener(OnMessage::Bind<&PlainReceiver::Receive>(plain));
    bus_.AddListener(OnMessage::Bind<&Listener::Receive>(b));

    // The first message reaches all four handlers before the second is sent, so the journal shows
    // two full rounds and not a mixture.
    bus_.ProcessMessage(Message(UIMessageDefine::AccuieCardCharacter, 3, 10, 5, 0));
    bus_.ProcessMessage(Message(UIMessageDefine::StartPlay, 2));
    EXPECT_EQ(journal,
              (std::vector<std::string>{"c:6(3,10,5,0)", "a:6(3,10,5,0)", "plain:6(3,10,5,0)",
                                        "b:6(3,10,5,0)", "c:10(2,0,0,0)", "a:10(2,0,0,0)",
                                        "plain:10(2,0,0,0)", "b:10(2,0,0,0)"}));
}

TEST_F(UIMessageProcessTest, AMessageNoHandlerExpectsIsDeliveredToAllAndChangesNothing) {
    Listener& hud = MakeListener("hud");
    Listener& lobby = MakeListener("lobby");
    bus_.AddListener(OnMessage::Bind<&Listener::Receive>(hud));
    bus_.AddListener(OnMessage::Bind<&Listener::Receive>(lobby));

    struct Case {
        UIMessageDefine id;
        const char* seen;
    };
    const Case cases[] = {
        {UIMessageDefine::MyRankLoad, "1(4,0,0,0)"},
        {UIMessageDefine::RefreshChest, "4(4,0,0,0)"},
        {static_cast<UIMessageDefine>(99), "99(4,0,0,0)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seen);
        // Cleared for each case, so the comparison covers this message alone.
        journal.clear();
        bus_.ProcessMessage(Message(c.id, 4));
        EXPECT_EQ(journal, (std::vector<std::string>{std::string("hud:") + c.seen,
                                                     std::string("lobby:") + c.seen}));
        EXPECT_EQ(hud.chosenSkill, -1);
        EXPECT_EQ(lobby.chosenSkill, -1);
        EXPECT_EQ(bus_.listenerCount(), 2);
    }

    // The parameter is 4 as in the cases above, so it is the id alone that makes the listener act
    // now.
    bus_.ProcessMessage(Message(UIMessageDefine::SelectSkill, 4));
    EXPECT_EQ(hud.chosenSkill, 4) << "the expected id is acted on";
}

TEST_F(UIMessageProcessTest, AHandlerAddedDuringADeliveryIsReachedByIt) {
    Listener& first = MakeListener("first");
    Listener& late = MakeListener("late");
    Listener& later = MakeListener("later");
    bus_.AddListener(OnMessage::Bind<&Listener::ReceiveAndAct>(first));
    // One handler is registered at the start and the action adds 17 more. All 18 are reached by
    // the same delivery, so the walk must look at the current length and must not hold on to
    // storage that moves as the list grows.
    first.then = [&] {
        bus_.AddListener(OnMessage::Bind<&Listener::ReceiveAndAct>(late));
        // Enough to make the list grow its storage under the walk.
        for (int i = 0; i < 16; ++i) {
            bus_.AddListener(OnMessage::Bind<&Listener::ReceiveOther>(later));
        }
    };

    bus_.ProcessMessage(Message(UIMessageDefine::ChangeNickName));
    ASSERT_EQ(journal.size(), 18u);
    EXPECT_EQ(journal[0], "first:2(0,0,0,0)");
    EXPECT_EQ(journal[1], "late:2(0,0,0,0)");
    // The last of the 16 copies is reached too, although it did not exist when the delivery began.
    EXPECT_EQ(journal[17], "later':2(0,0,0,0)");
    EXPECT_EQ(bus_.listenerCount(), 18);
}

TEST_F(UIMessageProcessTest, AHandlerMayPostAgainWhileDelivering) {
    Listener& a = MakeListener("a");
    Listener& b = MakeListener("b");
    bus_.AddListener(OnMessage::Bind<&Listener::ReceiveAndAct>(a));
    bus_.AddListener(OnMessage::Bind<&Listener::Receive>(b));
    // Posts a second message from inside the first delivery.
    a.then = [&] { bus_.ProcessMessage(Message(UIMessageDefine::UpgradeCharacterState)); };

    bus_.ProcessMessage(Message(UIMessageDefine::RefreshLobbyCharacter));
    // The inner message is delivered in full before the outer one goes on: a gets 8 and posts 9, a
    // and b get 9, and only then does b get 8.
    EXPECT_EQ(journal, (std::vector<std::string>{"a:8(0,0,0,0)", "a:9(0,0,0,0)", "b:9(0,0,0,0)",
                                                 "b:8(0,0,0,0)"}));
}

TEST_F(UIMessageProcessTest, RemoveListenerRemovesTheFirstEqualHandlerOnly) {
    Listener& a = MakeListener("a");
    Listener& b = MakeListener("b");
    bus_.AddListener(OnMessage::Bind<&Listener::Receive>(a));
    bus_.AddListener(OnMessage::Bind<&Listener::ReceiveOther>(a));
    bus_.AddListener(OnMessage::Bind<&Listener::Receive>(b));
    bus_.AddListener(OnMessage::Bind<&Listener::Receive>(a));
    ASSERT_EQ(bus_.listenerCount(), 4);

    // A handler bound anew equals the stored one when object and method match, so callers need not
    // keep the original to remove it.
    bus_.RemoveListener(OnMessage::Bind<&Listener::Receive>(a));
    EXPECT_EQ(bus_.listenerCount(), 3);
    bus_.ProcessMessage(Message(UIMessageDefine::SelectCharacter, 1));
    // The first entry of a is gone and its later one remains, with the others still in their
    // order.
    EXPECT_EQ(journal, (std::vector<std::string>{"a':0(1,0,0,0)", "b:0(1,0,0,0)", "a:0(1,0,0,0)"}));

    // Same method on another object, or another method: not equal.
    Listener& c = MakeListener("c");
    // Removing a handler that is not in the list changes nothing, as the count of 3 shows.
    bus_.RemoveListener(OnMessage::Bind<&Listener::Receive>(c));
    bus_.RemoveListener(OnMessage::Bind<&Listener::ReceiveAndAct>(b));
    EXPECT_EQ(bus_.listenerCount(), 3);

    // The first call removes the one entry left for this handler; the second finds none and does
    // no harm.
    bus_.RemoveListener(OnMessage::Bind<&Listener::Receive>(a));
    bus_.RemoveListener(OnMessage::Bind<&Listener::Receive>(a));
    EXPECT_EQ(bus_.listenerCount(), 2);
    journal.clear();
    bus_.ProcessMessage(Message(UIMessageDefine::SelectCharacter, 2));
    EXPECT_EQ(journal, (std::vector<std::string>{"a':0(2,0,0,0)", "b:0(2,0,0,0)"}));
}

TEST_F(UIMessageProcessTest, AHandlerOfADestroyedComponentIsNoLongerCalled) {
    Listener& a = MakeListener("a");
    Listener& b = MakeListener("b");
    Listener& c = MakeListener("c");
    bus_.AddListener(OnMessage::Bind<&Listener::Receive>(a));
    bus_.AddListener(OnMessage::Bind<&Listener::Receive>(b));
    bus_.AddListener(OnMessage::Bind<&Listener::Receive>(c));

    // Covers both ways to destroy: a goes at once with its object, c by the end of the step.
    // Neither was removed from the bus by hand.
    Object::DestroyImmediate(a.gameObject());
    Object::Destroy(c);
    Step();
    bus_.ProcessMessage(Message(UIMessageDefine::PlayCharacterEnable, 5));
    EXPECT_EQ(journal, (std::vector<std::string>{"b:7(5,0,0,0)"}));

    // Objects made later do not bring the dead handlers back.
    MakeListener("d");
    MakeListener("e");
    journal.clear();
    bus_.ProcessMessage(Message(UIMessageDefine::PlayCharacterEnable, 6));
    EXPECT_EQ(journal, (std::vector<std::string>{"b:7(6,0,0,0)"}));
}

TEST_F(UIMessageProcessTest, AHandlerDestroyedByAnEarlierOneInTheSameDeliveryIsSkipped) {
    Listener& a = MakeListener("a");
    Listener& b = MakeListener("b");
    Listener& c = MakeListener("c");
    bus_.AddListener(OnMessage::Bind<&Listener::ReceiveAndAct>(a));
    bus_.AddListener(OnMessage::Bind<&Listener::Receive>(b));
    bus_.AddListener(OnMessage::Bind<&Listener::Receive>(c));
    // Destroys b after the delivery has begun but before its turn. Whether a handler is alive must
    // therefore be checked just before its call, not once at the start.
    a.then = [&] { Object::DestroyImmediate(b.gameObject()); };

    bus_.ProcessMessage(Message(UIMessageDefine::SelectChesetItem, 2));
    // Skipping b must not make the walk miss the handler behind it, so c still gets the message.
    EXPECT_EQ(journal, (std::vector<std::string>{"a:3(2,0,0,0)", "c:3(2,0,0,0)"}));
}

}  // namespace
}  // namespace gemfall::test
