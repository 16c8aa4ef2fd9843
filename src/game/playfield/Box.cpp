/*
 * Bricks take hits along two paths. A solid brick gets them in onCollisionEnter, where numOfHits
 * selects its strength and k counts the hits taken, until breakBrick scores and rollForDrop may
 * release a pickup. While the collider is a trigger, hits reach onTriggerEnter instead and skip
 * the cracking stages. update times that mode with fireBallCounter, then makes the brick solid
 * again and puts out the balls' fire. Other code steers the mode through setFireBallCounter, which
 * also wakes a brick whose updates are paused.
 */
#include "game/playfield/Box.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/FieldValues.h"
#include "engine/scene/World.h"
#include "game/core/SceneAccess.h"
#include "game/core/Tags.h"
#include "game/level/Ball.h"
#include "game/level/Counter.h"
#include "game/playfield/PowerUp.h"

namespace {

// LooseColider passes 5.0f to setFireBallCounter to end fire mode early, so a higher limit here
// needs that value raised as well.
constexpr float kFireSeconds = 5.0f;
constexpr float kBurstSeconds = 1.0f;
constexpr int32_t kMaxScoreFactor = 10;

const char* const kBurstTemplates[] = {"Shards1", "Shards2", "Shards3", "Shards4",
                                       "Shards5", "Krugovi", "Blic"};

bool isHitter(const engine::GameObject& o) {
    return o.compareTag("Ball") || o.compareTag("BulletCopy");
}

// The tag is tested first because a laser bullet is a hitter too, and requiring a Ball is only
// right for balls.
bool isBigBallHit(engine::GameObject& o) {
    if (!o.compareTag("Ball")) {
        return false;
    }
    return core::requireComponent<Ball>(o).getBigBall();
}

}  // namespace

void Box::awake() {
    gameObject().setLayer(kLayer);
}

void Box::start() {
    k = 0;
    fireBallCounter = 0.0f;
}

void Box::crack(const char* spritePath) {
    core::requireComponent<engine::SpriteRenderer>(gameObject())
        .setSprite(world().resources().sprite(spritePath));
    TriggerSparklesVFX();
}

// k holds the hits taken before this one. A numOfHits of 0 breaks at the first hit, 3 at the
// third, 4 at the fourth, and other values at the second.
void Box::onCollisionEnter(const engine::Collision& collision) {
    engine::GameObject& other = *collision.gameObject;
    if (!isHitter(other)) {
        return;
    }
    const bool big = isBigBallHit(other);
    if (numOfHits == 0) {
        breakBrick(other, 100);
        rollForDrop();
    } else if (numOfHits == 3) {
        if (big) {
            // A big ball jumps to the last stage, so even an untouched brick breaks at this hit.
            k = 2;
        }
        if (k == 0) {
            crack("LevelObjects/Brick3_1");
        } else if (k == 1) {
            crack("LevelObjects/Brick3_2");
        } else if (k == 2) {
            breakBrick(other, 300);
            rollForDrop();
        }
        // After the break k is 3, which matches no stage, so another ordinary hit before the brick
        // is gone neither scores nor drops again.
        ++k;
    } else if (numOfHits == 4) {
        if (big) {
            k = 3;
        }
        if (k == 0) {
            crack("LevelObjects/Brick4_1");
        } else if (k == 1) {
            crack("LevelObjects/Brick4_2");
        } else if (k == 2) {
            crack("LevelObjects/Brick4_3");
        } else if (k == 3) {
            breakBrick(other, 300);
            rollForDrop();
        }
        ++k;
    } else {
        if (big) {
            k = 1;
        }
        if (k == 0) {
            crack("LevelObjects/Brick2_1");
        } else if (k == 1) {
            breakBrick(other, 200);
            rollForDrop();
        }
        ++k;
    }
}

void Box::breakBrick(engine::GameObject& other, int32_t base) {
    // The sparks below still read the brick's transform and colour, so this order relies on
    // destroy leaving the object usable for the rest of the call.
    world().destroy(gameObject());
    TriggerSparklesVFX();
    Counter& level = core::requireOn<Counter>(world(), "Counter");
    if (other.compareTag("Ball")) {
        Ball& ball = core::requireComponent<Ball>(other);
        // The factor counts as it stands before this brick raises it: base 300 at factor 4 adds
        // 1200. From factor 10 on it is not raised further.
        level.increaseHighScore(base * ball.getScoreFactor());
        if (ball.getScoreFactor() < kMaxScoreFactor) {
            ball.increaseScoreFactor();
        }
    } else {
        level.increaseHighScore(base);
    }
}

// rollForDrop releases a pickup when its roll lands between 40 and 50, so the bound sets the odds:
// 100 gives 10%, 1000 gives 1%, and with a fire ball 300 gives about 3.3% and 3000 about 0.33%.
float Box::dropBound(bool firstBallIsFire, bool fewPickupsFalling) {
    if (firstBallIsFire) {
        return fewPickupsFalling ? 300.0f : 3000.0f;
    }
    return fewPickupsFalling ? 100.0f : 1000.0f;
}

// Each limit belongs to the lower kind: 80 gives Speed, 80.5 gives ThreeBall. As the roll starts
// at 1, BigBall has a span of 9 and the other kinds 10.
const char* Box::pickupForRoll(float s) {
    if (s <= 10.0f) {
        return "BigBall";
    }
    if (s <= 20.0f) {
        return "SmallBall";
    }
    if (s <= 30.0f) {
        return "BigPaddle";
    }
    if (s <= 40.0f) {
        return "SmallPaddle";
    }
    if (s <= 50.0f) {
        return "FireBall";
    }
    if (s <= 60.0f) {
        return "LaserGun";
    }
    if (s <= 70.0f) {
        return "Magnet";
    }
    if (s <= 80.0f) {
        return "Speed";
    }
    return "ThreeBall";
}

void Box::rollForDrop() {
    engine::World& w = world();
    engine::GameObject& first = core::requireTagged(w, "Ball");
    // The first ball found decides the odds, even when another ball or a bullet broke the brick.
    const bool fire = core::requireComponent<Ball>(first).getFireBall();
    const bool few = w.countWithTag("PowerUpCopy") < 5;
    const float r = w.random().range(0.0f, dropBound(fire, few));
    const float s = w.random().range(1.0f, 90.0f);
    if (r > 40.0f && r < 50.0f) {
        createPowerUp(pickupForRoll(s));
    }
}

// Keeps pickups from bricks at the edge within reach: x = 7.2 is released at 6.93, and x = -0.5 at
// 0.03.
float Box::clampPickupX(float x) {
    const double bx = x;
    if (bx <= 0.03) {
        return 0.03f;
    }
    if (bx >= 6.93) {
        return 6.93f;
    }
    return x;
}

void Box::createPowerUp(const std::string& name) {
    engine::World& w = world();
    const engine::Vec3 b = transform().position();
    engine::GameObject& original = core::requireRef(powerUp, "Box.powerUp").gameObject();
    engine::GameObject& copy =
        w.instantiate(original, {clampPickupX(b.x), b.y, b.z}, transform().rotation());
    copy.transform().translate({0.0f, 0.0f, -2.0f});
    copy.transform().setLocalScale({kPickupScale, kPickupScale, kPickupScale});
    core::requireComponent<engine::Rigidbody2D>(copy).setVelocity({0.0f, kPickupFallSpeed});
    core::requireComponent<engine::SpriteRenderer>(copy).setSprite(
        w.resources().sprite("LevelObjects/" + name));
    // The tag makes the copy count towards the five falling pickups that lower the odds in
    // rollForDrop, and lets LooseColider clear it when the last ball is lost.
    copy.setTag("PowerUpCopy");
}

void Box::TriggerSparklesVFX() {
    engine::World& w = world();
    const engine::Vec3 scale = transform().localScale();
    // The burst's size is scale + s, so a "Brick" gets twice its own scale and other tags nine
    // times: 0.5 becomes 1.0 or 4.5.
    const engine::Vec3 s = gameObject().compareTag("Brick") ? scale : scale * 8.0f;
    const engine::Color color =
        core::requireComponent<engine::SpriteRenderer>(gameObject()).color();
    for (const char* name : kBurstTemplates) {
        engine::GameObject& original = core::requireObject(w, name);
        engine::GameObject& copy =
            w.instantiate(original, transform().position(), transform().rotation());
        copy.transform().setLocalScale(scale + s);
        core::requireComponent<engine::ParticleSystem>(copy).setStartColor(color);
        w.destroy(copy, kBurstSeconds);
    }
}

// A solid brick has paused its updates, so the counter alone would go unread. A value of 5 or more
// makes the next update end fire mode at once.
void Box::setFireBallCounter(float f) {
    fireBallCounter = f;
    resumeUpdates();
}

void Box::update() {
    if (collider_ == nullptr) {
        collider_ = &core::requireComponent<engine::BoxCollider2D>(gameObject());
    }
    engine::BoxCollider2D& collider = *collider_;
    if (collider.isTrigger()) {
        fireBallCounter += world().time().deltaTime();
    }
    if (fireBallCounter < kFireSeconds) {
        // Out of fire mode a brick has nothing to do each frame; fire mode and its early end both
        // come through setFireBallCounter, which brings the brick back.
        if (!collider.isTrigger()) {
            pauseUpdates();
        }
        return;
    }
    collider.setTrigger(false);
    fireBallCounter = 0.0f;
    // The first brick to run out puts out every burning ball; bricks that run out later find no
    // fire left and just turn solid.
    for (engine::GameObject* o : world().findAllWithTag("Ball")) {
        Ball& ball = core::requireComponent<Ball>(*o);
        if (!ball.getFireBall()) {
            continue;
        }
        core::requireComponent<engine::SpriteRenderer>(*o).setColor(engine::Color::white());
        for (const char* child : core::kFireChildren) {
            core::requireChild(*o, child).setActive(false);
        }
        ball.setFireBall(false);
        ball.setBrojacF(0.0f);
    }
}

void Box::onTriggerEnter(engine::GameObject& other) {
    if (!isHitter(other)) {
        return;
    }
    engine::World& w = world();
    // In fire mode a brick is worth a flat 100, whatever its numOfHits or the ball's score factor,
    // and a bullet is used up on it.
    if (!gameObject().compareTag("BrickU")) {
        if (other.compareTag("BulletCopy")) {
            w.destroy(other);
        }
        w.destroy(gameObject());
        TriggerSparklesVFX();
        core::requireOn<Counter>(w, "Counter").increaseHighScore(100);
        rollForDrop();
        return;
    }
    if (other.compareTag("Ball")) {
        Ball& ball = core::requireComponent<Ball>(other);
        // "BrickU" gives way only to a ball that is big and on fire at once, and then yields
        // neither score nor pickup.
        if (ball.getBigBall() && ball.getFireBall()) {
            w.destroy(gameObject());
            TriggerSparklesVFX();
        }
    }
}

TESS_REGISTER_COMPONENT(Box, "Box", {
    b.field("powerUp", &Box::powerUp).field("numOfHits", &Box::numOfHits);
    b.method("TriggerSparklesVFX", &Box::TriggerSparklesVFX);
})
