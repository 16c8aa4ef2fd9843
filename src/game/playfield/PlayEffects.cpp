/*
 * Moves balls and the paddle one step down a size ladder, big to normal to small, or makes balls
 * fast. Scale and state flags change together, and an object already at the end of its ladder only
 * has its timer value zeroed.
 */
#include "game/playfield/PlayEffects.h"

#include "engine/scene/World.h"
#include "game/core/SceneAccess.h"
#include "game/level/Ball.h"
#include "game/playfield/Paddle.h"

namespace effects {

namespace {
constexpr float kBallStep = 0.1f;
constexpr float kPaddleStep = 0.2f;
}  // namespace

void shrinkBalls(engine::World& world) {
    for (engine::GameObject* o : world.findAllWithTag("Ball")) {
        Ball& b = core::requireComponent<Ball>(*o);
        if (b.getSmallBall()) {
            b.setBrojacS(0.0f);
            continue;
        }
        // The step is subtracted, not multiplied, so PowerUp::bigBall() undoes it exactly: 1.0
        // goes to 0.9 and back to 1.0.
        o->transform().setLocalScale(o->transform().localScale() -
                                     engine::Vec3{kBallStep, kBallStep, 0.0f});
        b.setBrojacS(0.0f);
        if (b.getBigBall()) {
            b.setBigBall(false);
        } else {
            b.setSmallBall(true);
        }
    }
}

void shrinkPaddle(engine::World& world) {
    engine::GameObject& o = core::requireTagged(world, "Paddle");
    Paddle& p = core::requireComponent<Paddle>(o);
    if (p.getSmallPaddle()) {
        p.setBrojacS(0.0f);
        return;
    }
    o.transform().setLocalScale(o.transform().localScale() - engine::Vec3{kPaddleStep, 0.0f, 0.0f});
    p.setBrojacS(0.0f);
    // The factor must follow the flags: big to normal takes it from 0.3 to 0, normal to small from
    // 0 to -0.3.
    if (p.getBigPaddle()) {
        p.setBigPaddle(false);
        p.resetFactor();
    } else {
        p.setSmallPaddle(true);
        p.setSmallFactor();
    }
}

void speedUpBalls(engine::World& world) {
    for (engine::GameObject* o : world.findAllWithTag("Ball")) {
        Ball& b = core::requireComponent<Ball>(*o);
        if (b.getIsFast()) {
            b.setBrojacFast(0.0f);
        } else {
            b.setFastBall();
        }
    }
}

}  // namespace effects
