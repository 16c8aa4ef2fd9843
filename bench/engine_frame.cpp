// One frame of the engine against raw Box2D stepping the same bodies.
// The scene: 120 static boxes, 4 walls, 3 bouncing balls and 60 objects whose per-frame hook makes
// 20 look-ups by tag or name each. Prints microseconds per frame and the ratio engine / raw.
#include <box2d/box2d.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "Instructions.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/World.h"

namespace {
using Clock = std::chrono::steady_clock;
// At 1/60 s a frame this is 100 s of game time, or 5000 physics steps of 0.02 s.
constexpr int kFrames = 6000;
constexpr float kFrameTime = 1.0f / 60.0f;

struct Wall {
    float x, y, w, h;
};
// Centre and full size of each wall. The inner faces lie at x = 0 and 9 and at y = 0 and 18: the
// right wall is centred on 9.2 and 0.4 wide, so its left face is at 9.0.
const Wall kWalls[] = {{-0.2f, 9, 0.4f, 18.4f},
                       {9.2f, 9, 0.4f, 18.4f},
                       {4.5f, -0.2f, 9.8f, 0.4f},
                       {4.5f, 18.2f, 9.8f, 0.4f}};

// Ten boxes to a row, 0.9 apart, with rows 0.5 apart from y = 8: box 119 is in column 9 of row 11,
// at (8.7, 13.5). Boxes of 0.8 by 0.4 leave gaps of 0.1 both ways.
float boxX(int i) {
    return 0.6f + static_cast<float>(i % 10) * 0.9f;
}
float boxY(int i) {
    return 8.0f + static_cast<float>(i / 10) * 0.5f;
}
const float kBalls[3][4] = {{2, 2, 4.3f, 6.1f}, {5, 3, -3.7f, 5.9f}, {7, 1.5f, 2.2f, -6.1f}};

class Seeker : public engine::Component {
  public:
    void update() override {
        for (int i = 0; i < 5; ++i) {
            // Four look-ups in five rounds make the 20 per object, so 60 seekers do 1200 a frame.
            // main divides by that number, so the two must change together.
            found += world().findWithTag("Ball") != nullptr;
            found += world().find("paddle") != nullptr;
            found += world().countWithTag("Brick");
            found += world().find("Counter") != nullptr;
        }
    }
    long found = 0;
};

// Builds the scene, warms it up and returns the mean microseconds per frame. stepsTaken receives
// the number of physics steps those frames stand for, which rawFrame needs to do equal work. With
// a stretch name the timed frames also go into a callgrind dump.
double engineFrame(int& stepsTaken, int seekers, int frames = kFrames,
                   const char* stretch = nullptr) {
    engine::World world;
    for (const Wall& w : kWalls) {
        auto& o = world.createObject("Wall");
        o.setTag("Wall");
        o.transform().setPosition({w.x, w.y, 0});
        auto* box = o.addComponent<engine::BoxCollider2D>();
        box->size_ = {w.w, w.h};
        box->bounciness_ = 1;
    }
    for (int i = 0; i < 120; ++i) {
        auto& o = world.createObject("Brick");
        o.setTag("Brick");
        o.transform().setPosition({boxX(i), boxY(i), 0});
        o.addComponent<engine::BoxCollider2D>()->size_ = {0.8f, 0.4f};
    }
    for (const auto& b : kBalls) {
        auto& o = world.createObject("ball");
        o.setTag("Ball");
        o.setLayer(8);
        o.transform().setPosition({b[0], b[1], 0});
        auto* rb = o.addComponent<engine::Rigidbody2D>();
        rb->gravityScale_ = 0;
        rb->continuous_ = true;
        rb->setVelocity({b[2], b[3]});
        auto* c = o.addComponent<engine::CircleCollider2D>();
        c->radius_ = 0.15f;
        c->bounciness_ = 1;
    }
    // The balls share layer 8, so this lets them pass through one another; rawFrame gets the same
    // with a shared negative group index.
    world.physics().setLayersCollide(8, 8, false);
    world.createObject("paddle");
    world.createObject("Counter").setTag("Counter");
    for (int i = 0; i < seekers; ++i) {
        world.createObject("Seeker").addComponent<Seeker>();
    }
    // One second of play goes by untimed, matching the 50 steps of 0.02 s that rawFrame runs
    // first.
    world.stepFrames(60, kFrameTime);
    int64_t before = world.time().frameCount();
    auto start = Clock::now();
    if (stretch != nullptr) {
        bench::MeasuredStretch measured(stretch);
        world.stepFrames(frames, kFrameTime);
    } else {
        world.stepFrames(frames, kFrameTime);
    }
    auto elapsed = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    // Worked out from game time instead of counted: 6000 frames of 1/60 s over 0.02 gives 5000.
    stepsTaken = static_cast<int>(static_cast<double>(world.time().frameCount() - before) *
                                  kFrameTime / 0.02);
    return elapsed / frames;
}

// The engine's fixture settings: no friction, full restitution at any speed, density 1.
b2FixtureDef engineFixture(const b2Shape& shape, float restitution) {
    // The definition keeps a pointer to the caller's shape, so the shape must live until
    // CreateFixture has cloned it.
    b2FixtureDef fd;
    fd.shape = &shape;
    fd.friction = 0.0f;
    fd.restitution = restitution;
    fd.restitutionThreshold = 0.0f;
    fd.density = 1.0f;
    return fd;
}

// steps must come from an engineFrame run of as many frames. The time is divided by frames, not
// steps, so both functions report in the same unit.
double rawFrame(int steps, int frames = kFrames, const char* stretch = nullptr) {
    b2World world({0, -9.81f});
    for (const Wall& w : kWalls) {
        b2BodyDef def;
        def.position = {w.x, w.y};
        b2Body* body = world.CreateBody(&def);
        b2PolygonShape shape;
        shape.SetAsBox(w.w / 2, w.h / 2);
        b2FixtureDef fd = engineFixture(shape, 1);
        body->CreateFixture(&fd);
    }
    for (int i = 0; i < 120; ++i) {
        b2BodyDef def;
        def.position = {boxX(i), boxY(i)};
        b2PolygonShape shape;
        shape.SetAsBox(0.4f, 0.2f);
        // The boxes have no bounce of their own; Box2D mixes restitution by taking the larger
        // value, so the balls' 1 decides.
        b2FixtureDef fd = engineFixture(shape, 0);
        world.CreateBody(&def)->CreateFixture(&fd);
    }
    for (const auto& b : kBalls) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position = {b[0], b[1]};
        def.gravityScale = 0;
        def.bullet = true;
        def.allowSleep = false;
        def.fixedRotation = true;
        def.linearVelocity = {b[2], b[3]};
        b2CircleShape shape;
        shape.m_radius = 0.15f;
        b2FixtureDef fd = engineFixture(shape, 1);
        fd.filter.groupIndex = -1;
        world.CreateBody(&def)->CreateFixture(&fd);
    }
    for (int i = 0; i < 50; ++i) {
        world.Step(0.02f, 8, 3);
    }
    auto start = Clock::now();
    if (stretch != nullptr) {
        bench::MeasuredStretch measured(stretch);
        for (int i = 0; i < steps; ++i) {
            world.Step(0.02f, 8, 3);
        }
    } else {
        for (int i = 0; i < steps; ++i) {
            world.Step(0.02f, 8, 3);
        }
    }
    auto elapsed = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    return elapsed / frames;
}

// Under callgrind: one short run of each, every one in a dump of its own.
int countInstructions() {
    constexpr int kCountedFrames = 600;
    int steps = 0;
    // The engine runs go first because they fill in steps for rawFrame: 600 frames give 500.
    engineFrame(steps, 60, kCountedFrames, "engine frame");
    engineFrame(steps, 0, kCountedFrames, "engine frame without the look-ups");
    rawFrame(steps, kCountedFrames, "raw Box2D frame");
    std::printf("frames per stretch: %d\n", kCountedFrames);
    return 0;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--instructions") == 0) {
        return countInstructions();
    }
    int steps = 0;
    double best = 1e9;
    double bestBare = 1e9;
    double bestRaw = 1e9;
    // The fastest of three rounds counts, which leaves out rounds slowed by other work on the
    // machine. The order inside a round matters: rawFrame takes the steps engineFrame has just
    // set.
    for (int round = 0; round < 3; ++round) {
        best = std::min(best, engineFrame(steps, 60));
        bestBare = std::min(bestBare, engineFrame(steps, 0));
        bestRaw = std::min(bestRaw, rawFrame(steps));
    }
    std::printf("engine frame: %.2f us (%d physics steps in %d frames)\n", best, steps, kFrames);
    std::printf("engine frame without the 1200 look-ups: %.2f us\n", bestBare);
    // The gap in microseconds, turned into nanoseconds and spread over the look-ups: 130 against
    // 70 us would be 50 ns each. It includes the cost of having the 60 seeker objects at all.
    std::printf("look-ups: %.1f ns each\n", (best - bestBare) * 1000.0 / 1200.0);
    std::printf("raw Box2D, same steps: %.2f us per frame\n", bestRaw);
    std::printf("ratio engine/raw: %.2f (without look-ups %.2f)\n", best / bestRaw,
                bestBare / bestRaw);
    std::printf("figure: engine frame without the look-ups / raw Box2D (time) = %.2f\n",
                bestBare / bestRaw);
    return 0;
}
