/*
 * Swings the launch arrow around its ball as the paddle moves. Each update turns the paddle's
 * change in x into an angle, applies it while the arrow's own ball is unlaunched, and adds it to
 * launchDegree. RotateArrow instead sets the arrow from scratch, along the line from paddle to
 * ball. The arrow must be a child of its ball, since pivot and launch state come from the parent.
 */
#include "game/variants/RotationArrow.h"

#include <cmath>

#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/FieldValues.h"
#include "engine/scene/World.h"
#include "game/core/SceneAccess.h"
#include "game/level/Ball.h"
#include "game/playfield/Paddle.h"

namespace {

// Turning about this axis is clockwise on screen for positive angles.
constexpr engine::Vec3 kScreenAxis{0.0f, 0.0f, -1.0f};

engine::GameObject& parentObject(engine::GameObject& arrow) {
    if (engine::GameObject* parent = arrow.transform().parent()) {
        return *parent;
    }
    throw engine::MissingObjectError("\"" + arrow.name() + "\" hangs on no ball");
}

}  // namespace

Ball& RotationArrow::parentBall() {
    return core::requireComponent<Ball>(parentObject(gameObject()));
}

Paddle& RotationArrow::paddle() {
    return core::requireOnTagged<Paddle>(world(), "Paddle");
}

void RotationArrow::awake() {
    // With more than one ball in the scene, the rotation this member already holds is kept.
    if (world().countWithTag("Ball") == 1) {
        rotation = transform().rotation();
    }
    paddleStartPosition = core::requireTagged(world(), "Paddle").transform().position().xy();
}

void RotationArrow::start() {
    isLaunched = parentBall().getIsLaunched();
    previousPositionX = paddle().getPaddlePos().x;
    if (world().countWithTag("Ball") == 1) {
        startPos = transform().position().xy();
    }
    i = 0;
}

void RotationArrow::update() {
    Ball& first = core::requireOnTagged<Ball>(world(), "Ball");
    // The first tagged ball decides about pause and magnet, while the launch state below comes
    // from the arrow's own ball. Returning here leaves previousPositionX alone, so after the first
    // turn, paddle movement made meanwhile is applied in one go afterwards.
    if (first.getIsPaused() || first.getIsMagnet()) {
        return;
    }
    Paddle& p = paddle();
    const float px = p.getPaddlePos().x;
    // Until the first turn, i is 0 and the distance runs from the paddle's start position,
    // afterwards from the last frame. A paddle that starts at 0 and moves to 0.5 and then 0.7
    // gives 0.5 and then 0.2.
    mousePos.x = i == 0 ? px - p.getStartPosition().x : px - previousPositionX;
    Ball& own = parentBall();
    isLaunched = own.getIsLaunched();
    rotationDegree = mousePos.x * kDegreesPerUnit;
    if (previousPositionX != p.getPaddlePos().x) {
        if (!isLaunched) {
            transform().rotateAround(parentObject(gameObject()).transform().position(), kScreenAxis,
                                     rotationDegree);
        }
        // The first movement sets the sum and later ones add to it, also after the launch, when
        // the arrow itself no longer turns.
        if (i == 0) {
            launchDegree = rotationDegree;
            ++i;
        } else {
            launchDegree += rotationDegree;
        }
    }
    previousPositionX = p.getPaddlePos().x;
}

void RotationArrow::ResetRotation() {
    transform().setRotation(rotation);
}

void RotationArrow::RotateArrow(bool /*reset*/) {
    // rotateAround adds to the current rotation, so without this reset repeated calls would pile
    // up their angles.
    ResetRotation();
    engine::GameObject& ball = parentObject(gameObject());
    const engine::Vec2 d = (ball.transform().position().xy() -
                            core::requireTagged(world(), "Paddle").transform().position().xy())
                               .normalized();
    const float s = core::requireComponent<engine::Rigidbody2D>(ball).velocity().magnitude();
    ballVelocity = d * s;
    const float theta = std::atan2(ballVelocity.y, ballVelocity.x) * 57.29578f;
    // atan2 counts anticlockwise from the x axis, the arrow clockwise from straight up. A velocity
    // pointing straight up gives theta 90 and no turn; one up and to the right at 45 degrees gives
    // a turn of 45. The factor above converts radians to degrees.
    rotationDegree = 90.0f - theta;
    transform().rotateAround(ball.transform().position(), kScreenAxis, rotationDegree);
}

TESS_REGISTER_COMPONENT(RotationArrow, "RotationArrow", {})
