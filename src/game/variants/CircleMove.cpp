/*
 * Keeps an object at a fixed offset from the paddle: start measures the offset once and update
 * applies it again every frame.
 */
#include "game/variants/CircleMove.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/FieldValues.h"
#include "engine/scene/World.h"
#include "game/core/SceneAccess.h"
#include "game/playfield/Paddle.h"

void CircleMove::awake() {
    // The source only holds the clip here; nothing in this component plays it.
    auto* source = gameObject().addComponent<engine::AudioSource>();
    source->setClip(world().resources().audioClip("Sounds/Sfx/bulletInstantiate"));
}

void CircleMove::start() {
    const Paddle& p = core::requireRef(paddle, "CircleMove.paddle");
    // A circle at (2, -5) under a paddle at (2, -3) stores (0, -2); when the paddle reaches x 3,
    // the circle goes to (3, -5).
    paddleToCircle = transform().position().xy() - p.transform().position().xy();
}

void CircleMove::update() {
    lockCircleToPaddle();
}

void CircleMove::lockCircleToPaddle() {
    const engine::Vec2 at =
        core::requireRef(paddle, "CircleMove.paddle").transform().position().xy();
    transform().setPosition({at.x + paddleToCircle.x, at.y + paddleToCircle.y, 0.0f});
}

TESS_REGISTER_COMPONENT(CircleMove, "CircleMove", { b.field("paddle", &CircleMove::paddle); })
