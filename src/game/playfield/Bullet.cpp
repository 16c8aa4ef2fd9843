#include "game/playfield/Bullet.h"

#include <string>

#include "engine/scene/FieldValues.h"
#include "engine/scene/World.h"
#include "game/core/SceneAccess.h"
#include "game/level/Ball.h"
#include "game/playfield/Paddle.h"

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

void Bullet::onTriggerEnter(engine::GameObject& other) {
    engine::World& w = world();
    if (!gameObject().compareTag("BulletBoss")) {
        if (tagIn(other, {"Wall", "BrickU", "Brick", "Brick3", "Brick2", "Boss"})) {
            w.destroy(gameObject());
        }
        return;
    }
    const int32_t a = w.random().rangeInt(minNumber, maxNumber);
    if (!other.compareTag("Paddle")) {
        return;
    }
    penalty(a);
    w.destroy(gameObject());
}

void Bullet::penalty(int32_t a) {
    engine::World& w = world();
    if (a >= 0 && a <= 10) {
        for (engine::GameObject* o : w.findAllWithTag("Ball")) {
            Ball& b = core::requireComponent<Ball>(*o);
            if (b.getSmallBall()) {
                b.setBrojacS(0.0f);
                continue;
            }
            o->transform().setLocalScale(o->transform().localScale() -
                                         engine::Vec3{0.1f, 0.1f, 0.0f});
            b.setBrojacS(0.0f);
            if (b.getBigBall()) {
                b.setBigBall(false);
                b.setBrojacS(0.0f);
            } else {
                b.setSmallBall(true);
            }
        }
    } else if (a >= 11 && a <= 20) {
        engine::GameObject& o = core::requireTagged(w, "Paddle");
        Paddle& p = core::requireComponent<Paddle>(o);
        if (p.getSmallPaddle()) {
            p.setBrojacS(0.0f);
            return;
        }
        o.transform().setLocalScale(o.transform().localScale() - engine::Vec3{0.2f, 0.0f, 0.0f});
        p.setBrojacS(0.0f);
        if (p.getBigPaddle()) {
            p.setBigPaddle(false);
            p.setBrojacS(0.0f);
            p.resetFactor();
        } else {
            p.setSmallPaddle(true);
            p.setSmallFactor();
        }
    } else if (a >= 21 && a <= 30) {
        for (engine::GameObject* o : w.findAllWithTag("Ball")) {
            Ball& b = core::requireComponent<Ball>(*o);
            if (b.getIsFast()) {
                b.setBrojacFast(0.0f);
            } else {
                b.setFastBall();
            }
        }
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
