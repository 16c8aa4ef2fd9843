/*
 * Plays a boss's hit and explosion effects from a hit count separate from the one in Boss.
 * Collisions only lower the count and set isHit; update does the rest, so several strikes between
 * two updates give one hit animation. hasExploded is never cleared, which makes the explosion
 * happen once.
 */
#include "game/variants/BossAnimation.h"

#include "engine/anim/Animator.h"
#include "engine/scene/FieldValues.h"
#include "engine/scene/World.h"
#include "game/core/SceneAccess.h"
#include "game/core/Sfx.h"
#include "game/playfield/Paddle.h"

namespace {

constexpr float kRemovalDelay = 3.0f;

}  // namespace

void BossAnimation::start() {
    skeletonAnimation = core::requireComponent<engine::SkeletonAnimation>(gameObject())
                            .ref<engine::SkeletonAnimation>();
    paddle = core::requireObject(world(), "paddle").ref();
}

void BossAnimation::onCollisionEnter(const engine::Collision& collision) {
    if (collision.gameObject->compareTag("Ball") ||
        collision.gameObject->compareTag("BulletCopy")) {
        isHit = true;
        --numOfHits;
    }
}

// The paddle's sound setting is read anew for each effect, so a change applies from the next one
// on.
bool BossAnimation::sfxOn() const {
    engine::GameObject& p = core::requireRef(paddle, "BossAnimation.paddle");
    return core::requireComponent<Paddle>(p).getSfx();
}

void BossAnimation::update() {
    if (numOfHits < 1 && !hasExploded) {
        // The boss's end is settled first, so that a scene lacking its skeleton or the paddle still
        // loses the boss and can be won.
        world().destroy(gameObject(), kRemovalDelay);
        // Set ahead of the lookups that can fail, or the next update would come through here and
        // schedule the removal again.
        hasExploded = true;
        isHit = false;
        engine::SkeletonAnimation& skeleton =
            core::requireRef(skeletonAnimation, "BossAnimation.skeletonAnimation");
        // The hit animation runs on track 1 and the explosion on track 0, so a hit still playing
        // has to be ended separately.
        skeleton.clearTrack(1);
        skeleton.setAnimation(0, "Explosion", false);
        if (sfxOn()) {
            core::playSfxOn(world(), "MusicHandler", "Sounds/Sfx/bossExp", true);
        }
        return;
    }
    // The strike that uses up the count does not get here: the branch above clears isHit and
    // returns, so it shows the explosion alone.
    if (isHit && !hasExploded) {
        core::requireRef(skeletonAnimation, "BossAnimation.skeletonAnimation")
            .setAnimation(1, "Hit", false);
        if (sfxOn()) {
            core::playSfxOn(world(), "Slider", "Sounds/Sfx/bossHit", true);
        }
        isHit = false;
    }
}

TESS_REGISTER_COMPONENT(BossAnimation, "BossAnimation",
                        { b.field("numOfHits", &BossAnimation::numOfHits); })
