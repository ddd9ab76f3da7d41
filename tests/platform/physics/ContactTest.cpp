/*
 * Checks which contact callbacks objects receive when a character meets triggers and solid boxes.
 * Characters are walked by alternating Move and Step, and a ContactLog on either side records what
 * was entered. Count(true) gives the trigger entries and Count(false) the collisions. A touch that
 * lasts is reported once, and again only after the two have been apart. The last test lets the
 * callbacks themselves destroy and disable the objects involved.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "PhysicsFixture.h"

namespace gemfall::test {
namespace {

class ContactTest : public PhysicsTest {
protected:
    // A trigger box 2 m wide across the x axis at x = 0, with a log.
    BoxCollider& MakeZone() {
        BoxCollider& zone = MakeBox("Zone", {0.0f, 1.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
        zone.isTrigger = true;
        zone.gameObject().AddComponent<ContactLog>();
        return zone;
    }
    CharacterController& MakeLoggedCharacter(const glm::vec3& feet) {
        CharacterController& c = MakeCharacter("Runner", feet);
        c.gameObject().AddComponent<ContactLog>();
        return c;
    }
    // The object must carry a ContactLog, since the result is dereferenced without a check.
    static ContactLog& LogOf(Component& c) { return *c.gameObject().GetComponent<ContactLog>(); }

    // Moves by `step` along x each frame for `frames` frames.
    void Walk(CharacterController& c, float step, int frames) {
        for (int i = 0; i < frames; ++i) {
            c.Move({step, 0.0f, 0.0f});
            Step();
        }
    }
};

TEST_F(ContactTest, ATriggerReportsOneEnterPerEntryToBothSides) {
    BoxCollider& zone = MakeZone();
    CharacterController& runner = MakeLoggedCharacter({-4.0f, 0.0f, 0.0f});
    Step();
    Walk(runner, 0.1f, 30);  // into the zone, and 1 m on inside it
    EXPECT_EQ(LogOf(runner).Count(true), 1);
    ASSERT_EQ(LogOf(zone).Count(true), 1);
    EXPECT_EQ(LogOf(zone).entries[0].other, "Runner");
    EXPECT_EQ(LogOf(runner).entries[0].other, "Zone");

    Step(10);                // staying inside
    // Four metres lead from x = -1 to x = 3, clear of the zone's far side at x = 1. Leaving adds
    // no entry; the walk back to x = 0 does.
    Walk(runner, 0.1f, 40);  // out the far side
    EXPECT_EQ(LogOf(zone).Count(true), 1);
    Walk(runner, -0.1f, 30);  // and back in
    EXPECT_EQ(LogOf(zone).Count(true), 2);
    EXPECT_EQ(LogOf(runner).Count(true), 2);
    EXPECT_EQ(LogOf(zone).Count(false), 0) << "a trigger is no collision";
}

TEST_F(ContactTest, ATriggerCrossedWithinOneFrameStillReports) {
    BoxCollider& zone = MakeBox("Zone", {0.0f, 1.0f, 0.0f}, {0.1f, 2.0f, 2.0f});
    zone.isTrigger = true;
    zone.gameObject().AddComponent<ContactLog>();
    CharacterController& runner = MakeLoggedCharacter({-4.0f, 0.0f, 0.0f});
    Step();
    // One move of 8 m goes from x = -4 to x = 4. The character overlaps the thin zone neither
    // before nor after, so the entry can come just from the path between.
    Walk(runner, 8.0f, 1);
    EXPECT_GT(runner.transform().position().x, 3.0f) << "the trigger did not stop it";
    EXPECT_EQ(LogOf(zone).Count(true), 1);
    EXPECT_EQ(LogOf(runner).Count(true), 1);
}

TEST_F(ContactTest, DisabledCollidersAndComponentsGetNoContacts) {
    struct Case {
        const char* name;
        bool disableTrigger;
        bool disableTriggerLog;
        bool deactivateRunner;
    };
    // Turning off the collider silences both sides. Turning off the zone's log silences that
    // component alone, and the runner still hears of the zone.
    const Case cases[] = {
        {"trigger collider off", true, false, false},
        {"trigger's log off", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoxCollider& zone = MakeZone();
        CharacterController& runner = MakeLoggedCharacter({-4.0f, 0.0f, 0.0f});
        if (c.disableTrigger) {
            zone.SetEnabled(false);
        }
        if (c.disableTriggerLog) {
            LogOf(zone).SetEnabled(false);
        }
        Step();
        // Twenty steps of 0.2 m end at x = 0, in the middle of the zone, where the runner must
        // still be when the collider is enabled again.
        Walk(runner, 0.2f, 20);
        EXPECT_EQ(LogOf(zone).Count(true), 0);
        EXPECT_EQ(LogOf(runner).Count(true), c.disableTrigger ? 0 : 1);
        if (c.disableTrigger) {
            // Enabled again while the runner stands inside: it enters now.
            zone.SetEnabled(true);
            Step();
            EXPECT_EQ(LogOf(runner).Count(true), 1);
        }
        Object::DestroyImmediate(zone.gameObject());
        Object::DestroyImmediate(runner.gameObject());
    }
}

TEST_F(ContactTest, CollisionReachesBothObjectsOnceWithNormalsFacingEachReceiver) {
    BoxCollider& wall = MakeBox("Wall", {2.0f, 2.0f, 0.0f}, {1.0f, 4.0f, 4.0f}, "Wall");
    ContactLog& wallLog = wall.gameObject().AddComponent<ContactLog>();
    CharacterController& runner = MakeLoggedCharacter({0.0f, 0.0f, 0.0f});
    Step();
    // The wall's face is at x = 1.5, while ten steps ask for 3 m. The later ones press against it
    // without a new entry.
    Walk(runner, 0.3f, 10);  // reaches the wall and keeps pushing
    ASSERT_EQ(LogOf(runner).Count(false), 1);
    ASSERT_EQ(wallLog.Count(false), 1);
    EXPECT_EQ(LogOf(runner).entries[0].other, "Wall");
    EXPECT_EQ(wallLog.entries[0].other, "Runner");
    // Each side gets the normal pointing from the other object towards itself: -x for the runner,
    // +x for the wall behind it. A dot product of 1 means the unit vectors agree.
    EXPECT_NEAR(glm::dot(LogOf(runner).entries[0].normal, glm::vec3(-1, 0, 0)), 1.0f, 1e-3f);
    EXPECT_NEAR(glm::dot(wallLog.entries[0].normal, glm::vec3(1, 0, 0)), 1.0f, 1e-3f);

    // Backing off 0.9 m ends the touch, so pressing on again counts as a second collision.
    Walk(runner, -0.3f, 3);
    Walk(runner, 0.3f, 5);
    EXPECT_EQ(wallLog.Count(false), 2) << "touching again after a frame apart";
}

// On a collision, destroys what it hit and turns its own collider off; on a
// trigger, destroys what entered.
class Breaker : public Component {
public:
    // The flag picks the one callback that acts; the other does nothing. So the same class serves
    // the runner, which breaks walls, and the zone, which breaks what enters it.
    explicit Breaker(bool onCollision) : onCollision_(onCollision) {}
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Breaker>(*this); }
    int hits = 0;

protected:
    void OnCollisionEnter(const Collision& collision) override {
        if (onCollision_) {
            ++hits;
            // The other object is gone from here on, while its contact is still being delivered.
            // The line below therefore uses this component's own object alone.
            Object::DestroyImmediate(collision.gameObject);
            gameObject().GetComponent<Collider>()->SetEnabled(false);
        }
    }
    void OnTriggerEnter(Collider& other) override {
        if (!onCollision_) {
            ++hits;
            Object::DestroyImmediate(other.gameObject());
        }
    }

private:
    bool onCollision_;
};

TEST_F(ContactTest, HandlersMayDestroyAndDisableWhatTheyTouch) {
    // The runner starts between the two: the wall's face is at x = 1, and the zone covers x from
    // -2 to -1.
    BoxCollider& wall = MakeBox("Wall", {1.5f, 2.0f, 0.0f}, {1.0f, 4.0f, 4.0f}, "Wall");
    wall.gameObject().AddComponent<ContactLog>();
    BoxCollider& zone = MakeBox("Zone", {-1.5f, 1.0f, 0.0f}, {1.0f, 2.0f, 2.0f});
    zone.isTrigger = true;
    zone.gameObject().AddComponent<Breaker>(false);
    CharacterController& runner = MakeCharacter("Runner", {0.0f, 0.0f, 0.0f});
    Breaker& breaker = runner.gameObject().AddComponent<Breaker>(true);
    Step();
    runner.Move({1.0f, 0.0f, 0.0f});
    Step();
    EXPECT_EQ(breaker.hits, 1);
    // The controller is itself a Collider, so the handler's lookup found it and switched it off.
    EXPECT_FALSE(runner.enabled());
    // A disabled controller would ignore the Move towards the zone.
    runner.SetEnabled(true);
    // Taken while the runner still exists. The reference tests false once its object is destroyed,
    // whereas `runner` must not be used after that.
    const ObjectRef<GameObject> runnerObject(runner.gameObject());
    runner.Move({-3.0f, 0.0f, 0.0f});
    Step();
    EXPECT_FALSE(runnerObject) << "the zone's handler destroyed the runner";
    // Further frames run with both partners of earlier contacts destroyed, which must not bring
    // anything back or fail.
    Step(2);
    EXPECT_EQ(engine().physics().colliderCount(), 1) << "only the zone is left";
}

}  // namespace
}  // namespace gemfall::test
