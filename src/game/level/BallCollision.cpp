/*
 * Applies the contact rules of a ball, chosen by the tag or name of the object it hit. One contact
 * passes through the checks in turn: big-ball report, contact count, walls, paddle, bricks and the
 * other targets. Velocity changes made here mainly turn the ball, since the next physics step
 * restores its speed. A magnet catch only sets fields, and the hold itself happens in the next
 * update().
 */
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/log/Log.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/World.h"
#include "game/core/SceneAccess.h"
#include "game/core/Sfx.h"
#include "game/core/Tags.h"
#include "game/level/Ball.h"
#include "game/level/Counter.h"
#include "game/playfield/Paddle.h"
#include "game/variants/RotationArrow.h"

void Ball::playOwnSfx(const char* clipPath) {
    // The test comes before the look-up, so a ball without an audio source throws only when sound
    // is on.
    if (sfxOn) {
        core::playSfx(core::requireComponent<engine::AudioSource>(gameObject()), clipPath, true);
    }
}

void Ball::antiStallNudge() {
    engine::Rigidbody2D& rb = body();
    const engine::Vec2 v = rb.velocity();
    velocityTweak = v.y >= 1.0f ? engine::Vec2{0.0f, 2.0f} : engine::Vec2{0.0f, -2.0f};
    // A nearly vertical ball is pushed sideways instead of up or down, so that it does not bounce
    // in one column: (0.5, 8) left of the start x becomes (2.5, 8).
    if (v.x > -1.0f && v.x < 1.0f) {
        velocityTweak = transform().position().x < startPositionX ? engine::Vec2{2.0f, 0.0f}
                                                                  : engine::Vec2{-3.0f, 0.0f};
    }
    rb.setVelocity(v + velocityTweak);
}

void Ball::onCollisionEnter(const engine::Collision& collision) {
    engine::GameObject& other = *collision.gameObject;
    const std::string& tag = other.tag();
    const std::string& otherName = other.name();
    engine::Rigidbody2D& rb = body();

    if (core::isBreakableBrickTag(tag) && isBigBall) {
        Counter& level = core::requireOn<Counter>(world(), "Counter");
        // Only the first contact is reported while the level is moving. The velocity is read here,
        // before the rules below change it.
        if (!level.getIsMoving()) {
            level.setIsMovingToTrue();
            level.bigBallTrue();
            level.setBallVelocity(rb.velocity().y);
        }
    }

    if (!fastBall) {
        ++collisionCounter;
    }

    if (otherName == "TopWall") {
        const engine::Vec2 v = rb.velocity();
        engine::Vec2 nudge{};
        if (v.x > 0.0f && v.y > 0.0f) {
            nudge = {1.0f, 0.0f};
        } else if (v.x < 0.0f && v.y > 0.0f) {
            // The two cases below catch what is not rising: a ball with less than 1 of sideways
            // speed still gets a push, and exactly 0 goes right.
            nudge = {-1.0f, 0.0f};
        } else if (v.x >= 0.0f && v.x < 1.0f) {
            nudge = {1.0f, 0.0f};
        } else if (v.x > -1.0f && v.x <= 0.0f) {
            nudge = {-1.0f, 0.0f};
        }
        rb.setVelocity(v + nudge);
    }

    for (const char* wall : {"RightWall", "LeftWall"}) {
        if (otherName != wall) {
            continue;
        }
        const engine::Vec2 v = rb.velocity();
        rb.setVelocity(v + (v.y >= 1.0f ? engine::Vec2{0.0f, 2.0f} : engine::Vec2{0.0f, -2.0f}));
        RotationArrow& a = arrow();
        if (a.GetIsTouchingMagnet()) {
            engine::Log::write(std::string("Touching magnet and ") + wall);
            a.RotateArrow(true);
        }
    }

    if (tag == "Paddle") {
        playOwnSfx("Sounds/Sfx/paddle");
        scoreFactor = 1;
        const engine::Vec2 paddleAt =
            core::requireTagged(world(), "Paddle").transform().position().xy();
        // The new direction runs from the paddle's centre to the ball's, so a hit further out
        // leaves flatter. With an offset along (0.6, 0.8) and a speed of 10 the ball leaves at (6,
        // 8).
        direction = (transform().position().xy() - paddleAt).normalized();
        speed = rb.velocity().magnitude();
        rb.setVelocity(direction * speed);
        if (isMagnet) {
            // False makes the next launch use the arrow's velocity, the new offset keeps the ball
            // where it touched, and i at 0 makes update() hold it.
            isFirstLaunch = false;
            Paddle& p = core::requireRef(paddle, "Ball.paddle");
            paddleToBall = transform().position().xy() - p.transform().position().xy();
            i = 0;
            RotationArrow& a = arrow();
            a.RotateArrow(false);
            a.changeIsTouchingMagnet(true);
        }
    }

    if (core::isBreakableBrickTag(tag) || tag == "BrickU") {
        engine::Log::write("ball named: " + gameObject().name() + "collided with object tagged: " +
                           tag + "and sfx on the ball is " + (sfxOn ? "True" : "False"));
        antiStallNudge();
    }

    if (tag == "Brick") {
        playOwnSfx("Sounds/Sfx/brick1");
    } else if (tag == "Brick2") {
        playOwnSfx("Sounds/Sfx/brick2");
    } else if (tag == "Brick3") {
        playOwnSfx("Sounds/Sfx/brick3");
    } else if (tag == "Brick4") {
        playOwnSfx("Sounds/Sfx/brick4");
    }

    if (tag == "BrickU") {
        playOwnSfx("Sounds/Sfx/brickU");
        // Fire or size alone does not break this brick; both are needed.
        if (isFireBall && isBigBall) {
            world().destroy(other);
        }
    }

    if (tag == "Diamond") {
        playOwnSfx("Sounds/Sfx/brick3");
        antiStallNudge();
    }

    if (tag == "Switch") {
        playOwnSfx("Sounds/Sfx/onOff1");
        antiStallNudge();
    }
}
