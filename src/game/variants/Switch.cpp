/*
 * Flips a switch between off and on when a ball or a "BulletCopy" strikes it, and plays the
 * matching animation. Flipping stops once the number of switches on equals the number the level's
 * Counter asks for.
 */
#include "game/variants/Switch.h"

#include "engine/anim/Animator.h"
#include "engine/object/GameObject.h"
#include "engine/scene/FieldValues.h"
#include "engine/scene/World.h"
#include "game/core/SceneAccess.h"
#include "game/core/TargetCount.h"
#include "game/level/Counter.h"

void Switch::playOnce(const char* animation) {
    core::requireComponent<engine::SkeletonAnimation>(gameObject())
        .setAnimation(0, animation, false);
}

void Switch::onCollisionEnter(const engine::Collision& collision) {
    engine::GameObject& other = *collision.gameObject;
    // Counted before anything changes, so the strike that turns the last switch on still flips it.
    const int32_t on = core::switchesOn(world());
    // A "Bullet" is used up on contact even when all switches are on, and the tag check below
    // keeps it from flipping anything.
    if (other.compareTag("Bullet")) {
        world().destroy(other);
    }
    if (on == core::requireOn<Counter>(world(), "Counter").getNumOfSwitches()) {
        return;
    }
    if (!other.compareTag("Ball") && !other.compareTag("BulletCopy")) {
        return;
    }
    if (onOff == 1) {
        onOff = 0;
        playOnce("On-Off");
    } else {
        onOff = 1;
        playOnce("Off-On");
    }
}

TESS_REGISTER_COMPONENT(Switch, "Switch", {})
