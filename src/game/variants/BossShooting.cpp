/*
 * Fires coloured copies of a template bullet in timed bursts. shouldFire switches between two
 * states: in the quiet one only timer runs, in a burst timer1 measures its length and timer2 the
 * time since the last shot. shoot clones the template, dresses and launches the copy, and
 * schedules its removal.
 */
#include "game/variants/BossShooting.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/FieldValues.h"
#include "engine/scene/World.h"
#include "game/core/SceneAccess.h"
#include "game/playfield/Bullet.h"
#include "game/variants/Boss.h"

namespace {

// The layer the boss sits on; what it meets is set in settings/physics.json.
constexpr int kBossLayer = 10;
constexpr float kQuietSeconds = 10.0f;
constexpr float kBurstSeconds = 3.0f;
constexpr float kShotSeconds = 0.5f;
constexpr float kShotSpeed = 10.0f;
// A shot that misses the paddle is far below the playfield by then; removing it keeps a long fight
// from piling up hundreds of falling shots.
constexpr float kShotLifetime = 4.0f;

}  // namespace

void BossShooting::start() {
    gameObject().setLayer(kBossLayer);
}

void BossShooting::update() {
    const float dt = world().time().deltaTime();
    if (!shouldFire) {
        timer += dt;
    }
    // The frame that ends the quiet falls through to the burst code, so its time already counts
    // towards the burst and the first shot.
    if (timer >= kQuietSeconds) {
        shouldFire = true;
        timer = 0.0f;
    } else if (!shouldFire) {
        return;
    }
    timer1 += dt;
    timer2 += dt;
    // The first shot comes half a second into the burst. This test stands before the end of the
    // burst, so a shot due on the last frame still goes out, which allows six at most. Resetting
    // timer2 to zero drops the overshoot: frames of 0.2 seconds fire every 0.6 seconds, five shots
    // in all.
    if (timer2 >= kShotSeconds && core::requireComponent<Boss>(gameObject()).getNumOfHits() >= 1) {
        shoot();
        timer2 = 0.0f;
    }
    if (timer1 >= kBurstSeconds) {
        // Both burst timers are cleared, so the next burst again waits a full half second before
        // its first shot.
        timer1 = 0.0f;
        timer2 = 0.0f;
        shouldFire = false;
    }
}

void BossShooting::shoot() {
    engine::World& w = world();
    engine::GameObject& original = core::requireRef(bullet, "BossShooting.bullet").gameObject();
    const engine::Vec3 p = transform().position();
    engine::GameObject& shot =
        w.instantiate(original, {p.x + factorX, p.y - factorY, p.z + 0.1f}, transform().rotation());
    core::requireComponent<engine::SpriteRenderer>(shot).setColor(color);
    // Boss and BossAnimation count strikes by the tags "Ball" and "BulletCopy", so this separate
    // tag keeps the boss's own shots from costing it hit points.
    shot.setTag("BulletBoss");
    core::requireComponent<engine::Collider2D>(shot).setTrigger(true);
    for (const char* child : {"Trail", "Particles1", "Particles2"}) {
        core::requireComponent<engine::ParticleSystem>(core::requireChild(shot, child))
            .setStartColor(color);
    }
    core::requireComponent<engine::Rigidbody2D>(shot).setVelocity({0.0f, -kShotSpeed});
    w.destroy(shot, kShotLifetime);
}

TESS_REGISTER_COMPONENT(BossShooting, "BossShooting", {
    b.field("bullet", &BossShooting::bullet)
        .field("factorX", &BossShooting::factorX)
        .field("factorY", &BossShooting::factorY)
        .field("color", &BossShooting::color);
})
