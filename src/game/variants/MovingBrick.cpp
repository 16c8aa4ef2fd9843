/*
 * Moves a brick back and forth by the same clamp, step and turn that Boss uses, but with a
 * starting direction set by the scene. brickPos keeps the y and z from the start, and only its x
 * changes.
 */
#include "game/variants/MovingBrick.h"

#include "engine/scene/FieldValues.h"
#include "engine/scene/World.h"
#include "game/core/SceneAccess.h"
#include "game/scenes/Pause.h"

void MovingBrick::step() {
    // Any other direction text moves nothing.
    if (direction == "Right") {
        transform().translate({speed, 0.0f, 0.0f});
    } else if (direction == "Left") {
        transform().translate({-speed, 0.0f, 0.0f});
    }
}

void MovingBrick::start() {
    step();
    brickPos = transform().position();
}

void MovingBrick::update() {
    if (pause_.on(world(), "Pause").getIsPaused()) {
        return;
    }
    const float x = transform().position().x;
    // With a maximum of 1 and a speed of 0.03, a brick at 0.99 steps to 1.02 and turns; the next
    // frame starts from 1 and ends at 0.97.
    brickPos.x = x < minPositionX ? minPositionX : (x > maxPositionX ? maxPositionX : x);
    transform().setPosition(brickPos);
    step();
    if (transform().position().x <= minPositionX) {
        direction = "Right";
    }
    if (transform().position().x >= maxPositionX) {
        direction = "Left";
    }
}

TESS_REGISTER_COMPONENT(MovingBrick, "MovingBrick", {
    b.field("direction", &MovingBrick::direction)
        .field("minPositionX", &MovingBrick::minPositionX)
        .field("maxPositionX", &MovingBrick::maxPositionX)
        .field("speed", &MovingBrick::speed);
})
