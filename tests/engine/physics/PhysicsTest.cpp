#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include <box2d/box2d.h>

#include "engine/TestSupport.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/World.h"

using engine::GameObject;
using engine::Vec2;
using engine::World;

namespace {
// Records every contact that reaches its object, with the velocity of the ball at that moment.
class ContactLog : public engine::Component {
  public:
    struct Entry {
        std::string other;
        bool trigger;
        Vec2 ballVelocity;
        int frame;
    };
    void onCollisionEnter(const engine::Collision& c) override {
        note(c.gameObject->name(), false);
    }
    void onTriggerEnter(GameObject& other) override { note(other.name(), true); }
    std::vector<Entry> entries;
    // Read at the moment of the callback, not when the log is checked; while it is null, entries
    // carry a default velocity.
    engine::Rigidbody2D* ball = nullptr;

  private:
    void note(const std::string& other, bool trigger) {
        entries.push_back({other, trigger, ball != nullptr ? ball->velocity() : Vec2{},
                           static_cast<int>(world().time().frameCount())});
    }
};

// The objects live in the world, so the pointers hold only as long as the arena does. Both logs
// watch the same body, the ball's.
struct Arena {
    World world{testsupport::fixtureConfig()};
    GameObject* ball = nullptr;
    GameObject* wall = nullptr;
    engine::Rigidbody2D* body = nullptr;
    ContactLog* ballLog = nullptr;
    ContactLog* wallLog = nullptr;

    // A ball at x = 0 flying right at 5 units per second towards a wall at x = 3.
    explicit Arena(bool wallIsTrigger = false, int wallLayer = 10) {
        ball = &world.createObject("Ball");
        ball->setLayer(8);
        body = ball->addComponent<engine::Rigidbody2D>();
        // Without gravity the ball keeps its line and speed: it touches when its centre reaches 3
        // - 0.2 - 0.15 = 2.65, after about 0.53 seconds or 32 frames.
        body->gravityScale_ = 0;
        auto* circle = ball->addComponent<engine::CircleCollider2D>();
        circle->radius_ = 0.15f;
        circle->bounciness_ = 1;
        body->setVelocity({5, 0});
        ballLog = ball->addComponent<ContactLog>();
        ballLog->ball = body;

        wall = &world.createObject("Wall");
        wall->setLayer(wallLayer);
        wall->transform().setPosition({3, 0, 0});
        auto* box = wall->addComponent<engine::BoxCollider2D>();
        box->size_ = {0.4f, 10};
        box->isTrigger_ = wallIsTrigger;
        box->bounciness_ = 1;
        wallLog = wall->addComponent<ContactLog>();
        wallLog->ball = body;
    }
    // Steps at least once and stops right after the step that logged the first contact. Returns -1
    // if the limit passes without one.
    int framesUntilContact(int limit = 200) {
        for (int f = 1; f <= limit; ++f) {
            world.step(1.0f / 60);
            if (!ballLog->entries.empty()) {
                return f;
            }
        }
        return -1;
    }
};
}  // namespace

TEST(Physics, ABounceReportsCollisionBeginOnceToBothWithTheBouncedVelocity) {
    Arena a;
    ASSERT_GT(a.framesUntilContact(), 0);
    // Another second of flight, so that a contact reported again in later frames would show up as
    // a second entry.
    a.world.stepFrames(60);
    ASSERT_EQ(a.ballLog->entries.size(), 1u);
    ASSERT_EQ(a.wallLog->entries.size(), 1u);
    EXPECT_EQ(a.ballLog->entries[0].other, "Wall");
    EXPECT_EQ(a.wallLog->entries[0].other, "Ball");
    EXPECT_FALSE(a.ballLog->entries[0].trigger);
    EXPECT_LT(a.ballLog->entries[0].ballVelocity.x, -4.9f);  // already reflected
    EXPECT_LT(a.ball->transform().position().x, 2.0f);
}

TEST(Physics, ATriggerReportsTriggerBeginAndDoesNotBounce) {
    Arena a(true);
    ASSERT_GT(a.framesUntilContact(), 0);
    ASSERT_EQ(a.ballLog->entries.size(), 1u);
    EXPECT_TRUE(a.ballLog->entries[0].trigger);
    EXPECT_TRUE(a.wallLog->entries[0].trigger);
    EXPECT_NEAR(a.ballLog->entries[0].ballVelocity.x, 5.0f, 1e-4);
    a.world.stepFrames(60);
    EXPECT_GT(a.ball->transform().position().x, 3.5f);
}

TEST(Physics, TheLayerMatrixStopsAContact) {
    Arena a(false, 10);
    a.ball->setLayer(9);  // "Ghost" ignores "Wall" in the fixture settings
    // In 90 frames, 1.5 seconds, a free ball covers about 7.5 units, so no contact means it went
    // through the wall and did not just fall short of it.
    EXPECT_EQ(a.framesUntilContact(90), -1);
    EXPECT_GT(a.ball->transform().position().x, 3.5f);
    EXPECT_TRUE(a.wallLog->entries.empty());
}

TEST(Physics, AGrownBallHitsTheWallEarlier) {
    Arena normal;
    int normalFrames = normal.framesUntilContact();
    Arena grown;
    // One step at normal size comes first, so the new scale has to reach a collider already in
    // use; the + 1 below counts that step. Contact then comes at 2.8 - 0.45 = 2.35 instead of
    // 2.65, between three and four frames sooner.
    grown.world.step(1.0f / 60);
    grown.ball->transform().setLocalScale({3, 3, 1});  // radius 0.15 becomes 0.45
    int grownFrames = grown.framesUntilContact() + 1;
    ASSERT_GT(normalFrames, 0);
    EXPECT_LT(grownFrames, normalFrames);
}

TEST(Physics, MovingAnObjectFromCodeMovesItsBodyBeforeTheNextStep) {
    Arena a;
    // At 2.7 the ball's edge is at 2.85, inside the wall that begins at 2.8, so one short step is
    // enough. From x = 0 the same step would carry it only 0.1.
    a.ball->transform().setPosition({2.7f, 0, 0});
    a.world.step(0.02f);
    EXPECT_FALSE(a.ballLog->entries.empty());
}

TEST(Physics, ContactsWithARemovedObjectAreNotDelivered) {
    Arena a;
    a.world.destroy(*a.wall);
    a.world.step(1.0f / 60);
    EXPECT_EQ(a.framesUntilContact(90), -1);
}

namespace {
// Where the physics holds the object's body: its x, or nothing while the body is out of the world.
std::optional<float> bodyX(World& world, const GameObject& o) {
    for (b2Body* b = world.physics().box2d().GetBodyList(); b != nullptr; b = b->GetNext()) {
        for (b2Fixture* f = b->GetFixtureList(); f != nullptr; f = f->GetNext()) {
            // The fixture's user data holds the collider's address as an integer. The cast is
            // right only while fixtures in this world carry either a Collider2D or null.
            auto* c = reinterpret_cast<engine::Collider2D*>(f->GetUserData().pointer);
            if (c != nullptr && &c->gameObject() == &o) {
                return b->IsEnabled() ? std::optional<float>(b->GetPosition().x) : std::nullopt;
            }
        }
    }
    // An object without a fixture gives the same answer as one whose body is disabled.
    return std::nullopt;
}
}  // namespace

// A wall's body is built once; every later change made from code must still reach it.
TEST(Physics, AStaticBodyFollowsChangesMadeAfterItWasBuilt) {
    struct Case {
        const char* change;
        // A plain function pointer, so the lambdas below cannot capture; what they change comes in
        // as arguments.
        void (*apply)(Arena&, GameObject& holder);
        std::optional<float> expectedX;
    };
    // The wall keeps its local x of 3 throughout, since setParent with false leaves local values
    // alone. The expected x is therefore 3 plus the offsets above it: 3 + 2 = 5 for the parent, 3
    // - 1 = 2 for the grandparent, 3 + 1 = 4 for the new parent.
    const Case cases[] = {
        {"its parent moves",
         [](Arena&, GameObject& h) {
             h.transform().setPosition({2, 0, 0});
         },
         5.0f},
        {"its grandparent moves",
         [](Arena& a, GameObject& h) {
             GameObject& top = a.world.createObject("Top");
             h.transform().setParent(&top, false);
             top.transform().setPosition({-1, 0, 0});
         },
         2.0f},
        {"it joins a moved parent",
         [](Arena& a, GameObject&) {
             GameObject& other = a.world.createObject("Other");
             other.transform().setPosition({1, 0, 0});
             a.wall->transform().setParent(&other, false);
         },
         4.0f},
        {"it is switched off", [](Arena& a, GameObject&) { a.wall->setActive(false); },
         std::nullopt},
        {"its parent is switched off and on",
         [](Arena&, GameObject& h) {
             h.setActive(false);
             h.setActive(true);
         },
         3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        Arena a;
        GameObject& holder = a.world.createObject("Holder");
        a.wall->transform().setParent(&holder, false);
        a.world.step(0.02f);
        // The body must already stand at 3 before the change; otherwise the last check could pass
        // on a body built only afterwards.
        ASSERT_EQ(bodyX(a.world, *a.wall), std::optional<float>(3.0f));
        c.apply(a, holder);
        a.world.step(0.02f);
        EXPECT_EQ(bodyX(a.world, *a.wall), c.expectedX);
    }
}

TEST(Physics, ALayerChangedAfterTheBodyWasBuiltStopsTheContact) {
    Arena a;
    // Lets the wall get its body while still on layer 10, so the new layer has to reach a fixture
    // that exists.
    a.world.step(0.02f);
    a.wall->setLayer(8);  // balls ignore each other in the fixture settings
    EXPECT_EQ(a.framesUntilContact(90), -1);
}

namespace {
// Writes down what the physics tells its watcher, with the wall's body x as each step begins.
class WatchLog : public engine::PhysicsWatcher {
  public:
    explicit WatchLog(GameObject& wall) : wall_(wall) {}
    void fixturesBuilt(b2Body& body) override { note("built", body); }
    void destroying(b2Body& body) override { note("destroying", body); }
    void stepping(b2World&, float dt) override {
        events.push_back("stepping " + std::to_string(dt) + " wall at " +
                         std::to_string(bodyX(wall_.world(), wall_).value_or(-1.0f)));
    }
    std::vector<std::string> events;

  private:
    void note(const char* what, b2Body& body) {
        auto* c =
            reinterpret_cast<engine::Collider2D*>(body.GetFixtureList()->GetUserData().pointer);
        events.push_back(std::string(what) + " " + c->gameObject().name());
    }
    GameObject& wall_;
};
}  // namespace

// A watcher hears of every body as it is made, refitted and destroyed, and of each step once the
// changes made from code have reached the bodies.
TEST(Physics, AWatcherHearsOfBodiesAndStepsInTheOrderTheyHappen) {
    Arena a;
    WatchLog log(*a.wall);
    a.world.physics().setWatcher(&log);
    a.world.step(0.02f);
    a.wall->transform().setPosition({4, 0, 0});
    a.wall->transform().setLocalScale({2, 1, 1});
    a.world.step(0.02f);
    a.world.destroy(*a.ball);
    a.world.step(0.02f);
    a.world.physics().setWatcher(nullptr);
    const std::vector<std::string> expected = {
        "built Ball",
        "built Wall",
        "stepping 0.020000 wall at 3.000000",
        "built Wall",
        "stepping 0.020000 wall at 4.000000",
        // Objects are let go of at the end of the frame, after its step.
        "stepping 0.020000 wall at 4.000000",
        "destroying Ball",
    };
    EXPECT_EQ(log.events, expected);
}

// The physics moves a body's object; a collider on a child of that object follows before each
// step, while the object's own body is left as the step put it.
TEST(Physics, AColliderOnAChildFollowsTheBodyThePhysicsMoves) {
    World world{testsupport::fixtureConfig()};
    // Both on the balls' layer, which ignores itself, so the two never push each other.
    GameObject& carrier = world.createObject("Carrier");
    carrier.setLayer(8);
    auto* body = carrier.addComponent<engine::Rigidbody2D>();
    body->gravityScale_ = 0;
    carrier.addComponent<engine::CircleCollider2D>();
    body->setVelocity({5, 0});
    GameObject& rider = world.createObject("Rider");
    rider.setLayer(8);
    rider.transform().setParent(&carrier, false);
    rider.transform().setLocalPosition({1, 0, 0});
    rider.addComponent<engine::BoxCollider2D>();
    world.step(0.02f);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const float before = carrier.transform().position().x;
        world.step(0.02f);
        EXPECT_EQ(bodyX(world, rider), std::optional<float>(before + 1.0f));
        EXPECT_FLOAT_EQ(carrier.transform().position().x, before + 0.1f);
    }
}

// A collider the physics lets go of takes its fixture with it; the object's other collider stays.
TEST(Physics, ARemovedColliderLeavesNoFixtureBehind) {
    Arena a;
    auto* trigger = a.wall->addComponent<engine::CircleCollider2D>();
    trigger->isTrigger_ = true;
    a.world.step(0.02f);
    a.world.physics().removeComponent(*trigger);
    a.world.step(0.02f);
    std::vector<const engine::Collider2D*> left;
    for (b2Body* b = a.world.physics().box2d().GetBodyList(); b != nullptr; b = b->GetNext()) {
        for (b2Fixture* f = b->GetFixtureList(); f != nullptr; f = f->GetNext()) {
            left.push_back(reinterpret_cast<engine::Collider2D*>(f->GetUserData().pointer));
        }
    }
    EXPECT_EQ(std::find(left.begin(), left.end(), trigger), left.end());
    EXPECT_NE(std::find(left.begin(), left.end(), a.wall->getComponent<engine::BoxCollider2D>()),
              left.end());
}
