/*
 * Slides a boss between its limits and turns collisions into score and lost hit points. Each
 * unpaused frame clamps x, moves one step in the current direction and then picks the direction
 * for the next frame. The collision handler only touches the score and numOfHits, which
 * BossShooting reads to decide whether to fire.
 */
#include "game/variants/Boss.h"

#include "engine/scene/FieldValues.h"
#include "engine/scene/World.h"
#include "game/core/SceneAccess.h"
#include "game/level/Ball.h"
#include "game/level/Counter.h"
#include "game/scenes/Pause.h"

void Boss::start() {
    transform().translate({1.0f, 0.0f, 0.0f});
    // update overwrites only x in this copy, so the y and z stored here hold for the whole fight.
    bossPos = transform().position();
}

void Boss::update() {
    if (pause_.on(world(), "Pause").getIsPaused()) {
        return;
    }
    // Clamping before the move lets the boss stand one step past a limit at the end of a frame; the
    // next frame pulls it back.
    const float x = transform().position().x;
    bossPos.x = x < minPositionX ? minPositionX : (x > maxPositionX ? maxPositionX : x);
    transform().setPosition(bossPos);
    if (direction == "Right") {
        transform().translate({speed, 0.0f, 0.0f});
    } else if (direction == "Left") {
        transform().translate({-speed, 0.0f, 0.0f});
    }
    // With a maximum of 2 and a speed of 0.03, a boss at 1.98 moves to 2.01 and turns "Left"; the
    // next frame clamps it to 2 and leaves it at 1.97.
    if (transform().position().x <= minPositionX) {
        direction = "Right";
    }
    if (transform().position().x >= maxPositionX) {
        direction = "Left";
    }
}

void Boss::onCollisionEnter(const engine::Collision& collision) {
    engine::GameObject& other = *collision.gameObject;
    if (other.compareTag("Ball")) {
        // A ball with factor 3 scores 300, a laser bullet a flat 100; either costs one hit point.
        const int32_t factor = core::requireComponent<Ball>(other).getScoreFactor();
        core::requireOn<Counter>(world(), "Counter").increaseHighScore(factor * 100);
    } else if (other.compareTag("BulletCopy")) {
        core::requireOn<Counter>(world(), "Counter").increaseHighScore(100);
    } else {
        return;
    }
    --numOfHits;
}

TESS_REGISTER_COMPONENT(Boss, "Boss", {
    b.field("numOfHits", &Boss::numOfHits)
        .field("minPositionX", &Boss::minPositionX)
        .field("maxPositionX", &Boss::maxPositionX)
        .field("speed", &Boss::speed);
})
