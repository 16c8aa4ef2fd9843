/*
 * Removes shots when they strike something and lets the boss's shots hurt the player. The object's
 * tag decides which rules apply in onTriggerEnter, while onCollisionEnter treats both kinds alike.
 */
#include "game/playfield/Bullet.h"

#include <string>

#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/FieldValues.h"
#include "engine/scene/World.h"
#include "game/core/Playfield.h"
#include "game/playfield/PlayEffects.h"

namespace {

bool tagIn(const engine::GameObject& o, std::initializer_list<const char*> tags) {
    for (const char* t : tags) {
        if (o.compareTag(t)) {
            return true;
        }
    }
    return false;
}

}  // namespace

void Bullet::awake() {
    // The template waits outside the playfield without a body in the physics; the shots copied
    // from it fly.
    if (auto* body = gameObject().getComponent<engine::Rigidbody2D>()) {
        // The decision is made once, from the position at this moment, so a copy must already
        // stand at its firing point when awake runs.
        body->setSimulated(core::insidePlayfield(transform().position()));
    }
}

void Bullet::onTriggerEnter(engine::GameObject& other) {
    engine::World& w = world();
    if (!gameObject().compareTag("BulletBoss")) {
        if (tagIn(other, {"Wall", "BrickU", "Brick", "Brick3", "Brick2", "Boss"})) {
            w.destroy(gameObject());
        }
        return;
    }
    // Drawn for every trigger contact of a boss shot, so contacts with other objects also advance
    // the random sequence.
    const int32_t a = w.random().rangeInt(minNumber, maxNumber);
    if (!other.compareTag("Paddle")) {
        return;
    }
    penalty(a);
    w.destroy(gameObject());
}

// The scene's minNumber and maxNumber choose the possible penalties: the defaults 0 and 10 can
// only shrink the balls, and a number above 30 does nothing.
void Bullet::penalty(int32_t a) {
    engine::World& w = world();
    if (a >= 0 && a <= 10) {
        effects::shrinkBalls(w);
    } else if (a >= 11 && a <= 20) {
        effects::shrinkPaddle(w);
    } else if (a >= 21 && a <= 30) {
        effects::speedUpBalls(w);
    }
}

void Bullet::onCollisionEnter(const engine::Collision& collision) {
    if (tagIn(*collision.gameObject, {"Wall", "BrickU", "Brick4", "Switch", "Diamond", "Brick",
                                      "Brick3", "Brick2", "Boss"})) {
        world().destroy(gameObject());
    }
}

TESS_REGISTER_COMPONENT(Bullet, "Bullet", {
    b.field("minNumber", &Bullet::minNumber).field("maxNumber", &Bullet::maxNumber);
})
