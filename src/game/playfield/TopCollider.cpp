/*
 * Releases pickups when a ball strikes the top wall. start() stores the object tagged "PowerUp" as
 * the template, and each ball collision then makes two rolls, one for whether to drop and one for
 * the kind. createPowerUp() copies the template at the ball, setting the sprite whose name PowerUp
 * later reads and the tag that the drop limit counts.
 */
#include "game/playfield/TopCollider.h"

#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/FieldValues.h"
#include "engine/scene/World.h"
#include "game/core/SceneAccess.h"
#include "game/level/Ball.h"
#include "game/playfield/Box.h"

void TopCollider::start() {
    engine::GameObject* found = world().findWithTag("PowerUp");
    powerUp = found != nullptr ? found->ref() : engine::Ref<engine::GameObject>();
}

float TopCollider::dropBound(bool firstBallIsFire, bool fewPickupsFalling) {
    if (firstBallIsFire) {
        return fewPickupsFalling ? 300.0f : 30000.0f;
    }
    return fewPickupsFalling ? 100.0f : 10000.0f;
}

// Of the rolled span of 29, the laser gun takes 9 and the other two kinds 10 each.
const char* TopCollider::pickupForRoll(float s) {
    if (s <= 40.0f) {
        return "LaserGun";
    }
    if (s <= 50.0f) {
        return "Magnet";
    }
    return "ThreeBall";
}

void TopCollider::onCollisionEnter(const engine::Collision& collision) {
    if (!collision.gameObject->compareTag("Ball")) {
        return;
    }
    engine::World& w = world();
    const bool fire = core::requireOnTagged<Ball>(w, "Ball").getFireBall();
    const bool few = w.countWithTag("PowerUpCopy") < 5;
    const float r = w.random().range(0.0f, dropBound(fire, few));
    const float s = w.random().range(31.0f, 60.0f);
    // The winning window is 10 wide, so the bound sets the odds: 100 gives 10%, 300 about 3.3%,
    // 10000 only 0.1%. Five falling pickups thus make another drop a hundred times rarer.
    if (r > 40.0f && r < 50.0f) {
        createPowerUp(pickupForRoll(s), collision);
    }
}

void TopCollider::createPowerUp(const std::string& name, const engine::Collision& collision) {
    engine::World& w = world();
    engine::GameObject& ball = *collision.gameObject;
    const engine::Vec3 b = ball.transform().position();
    engine::GameObject& original = core::requireRef(powerUp, "TopCollider.powerUp");
    engine::GameObject& copy =
        w.instantiate(original, {Box::clampPickupX(b.x), b.y, b.z}, ball.transform().rotation());
    copy.transform().setLocalScale({Box::kPickupScale, Box::kPickupScale, Box::kPickupScale});
    copy.transform().translate({0.0f, 0.0f, -2.0f});
    core::requireComponent<engine::Rigidbody2D>(copy).setVelocity({0.0f, Box::kPickupFallSpeed});
    core::requireComponent<engine::SpriteRenderer>(copy).setSprite(
        w.resources().sprite("LevelObjects/" + name));
    copy.setTag("PowerUpCopy");
}

TESS_REGISTER_COMPONENT(TopCollider, "TopCollider", {})
