/*
 * Counts strikes on one diamond and compares the level's broken total with the target held by
 * Counter. start gathers references to all objects tagged "Diamond", so each diamond can work out
 * that total by itself. A collision counts and picks the animation, while update times the rest
 * and plays the final explosion on diamonds that did not deal the last hit.
 */
#include "game/variants/Diamonds.h"

#include "engine/anim/Animator.h"
#include "engine/object/GameObject.h"
#include "engine/scene/FieldValues.h"
#include "engine/scene/World.h"
#include "game/core/SceneAccess.h"
#include "game/core/TargetCount.h"
#include "game/level/Counter.h"

void Diamonds::playOnce(const char* animation) {
    core::requireComponent<engine::SkeletonAnimation>(gameObject())
        .setAnimation(0, animation, false);
}

int32_t Diamonds::target() {
    return core::requireOn<Counter>(world(), "Counter").getNumOfDiamonds();
}

void Diamonds::start() {
    diamonds.clear();
    for (engine::GameObject* d : world().findAllWithTag("Diamond")) {
        diamonds.push_back(d->ref());
    }
    brojacD = 0.0f;
    numOfBrokenDiamonds = 0;
}

void Diamonds::onCollisionEnter(const engine::Collision& collision) {
    engine::GameObject& other = *collision.gameObject;
    const bool laser = other.compareTag("BulletCopy");
    if (!other.compareTag("Ball") && !laser) {
        return;
    }
    // Done before the rest check, so a resting diamond still uses up the bullet although the
    // strike does not count.
    if (laser) {
        world().destroy(other);
    }
    if (isHit) {
        return;
    }
    // Counted before the comparison, so the strike that reaches the target plays the final
    // explosion at once.
    ++numOfBrokenDiamonds;
    if (core::brokenDiamonds(diamonds) < target()) {
        playOnce("explosion");
        isHit = true;
    } else {
        isFinalHit = true;
        playOnce("explosion final");
    }
}

void Diamonds::update() {
    if (core::brokenDiamonds(diamonds) >= target() && !isFinalHit) {
        playOnce("explosion final");
        isFinalHit = true;
    }
    if (isHit) {
        brojacD += world().time().deltaTime();
    }
    // A diamond that was resting when its final explosion began stays at rest, so later strikes on
    // it no longer count.
    if (brojacD >= kRestSeconds && !isFinalHit) {
        isHit = false;
        brojacD = 0.0f;
    }
}

TESS_REGISTER_COMPONENT(Diamonds, "Diamonds", {})
