/*
 * Takes a ball from being held, through launch, to the end of its timed states. start() records
 * the offset to the paddle and shares it with the level state. Each update() then works in a fixed
 * order: pause gate, end of the magnet, hold and launch, removal on a result, timers.
 * fixedUpdate() resets the length of the velocity to maxVelocity, so launches and contacts have a
 * lasting effect on direction only. The field i links the parts: 0 holds the ball, and LauncBall()
 * sets it to 1.
 */
#include "game/level/Ball.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/FieldValues.h"
#include "engine/scene/World.h"
#include "game/core/SceneAccess.h"
#include "game/core/Tags.h"
#include "game/level/Counter.h"
#include "game/playfield/Paddle.h"
#include "game/progress/SaveManager.h"
#include "game/variants/RotationArrow.h"

namespace {

constexpr float kLaunchGateSeconds = 0.5f;
constexpr float kMagnetSeconds = 10.0f;
constexpr float kFireSeconds = 5.0f;
constexpr float kFastSeconds = 10.0f;
constexpr float kSizeSeconds = 5.0f;
constexpr float kSizeStep = 0.1f;
constexpr float kDegreesToRadians = 0.017453292f;
// Below this |tan| the launch formula's sideways speed is not a finite number worth stepping.
constexpr float kFlatLaunchTan = 1e-6f;

}  // namespace

// Falls back to a look-up while start() has not stored the reference yet, so callers may use a
// ball that has only just been created.
engine::Rigidbody2D& Ball::body() {
    if (engine::Rigidbody2D* rb = rigidBody2DComponent.get()) {
        return *rb;
    }
    return core::requireComponent<engine::Rigidbody2D>(gameObject());
}

engine::GameObject& Ball::arrowObject() {
    return core::requireChild(gameObject(), "Arrows particle");
}

RotationArrow& Ball::arrow() {
    return core::requireComponent<RotationArrow>(arrowObject());
}

Counter& Ball::levelState() {
    return core::requireRef(counter, "Ball.counter");
}

void Ball::LoadSaveManager() {
    SaveManager& save = core::saveManager();
    save.Load();
    sfxOn = save.state.sfxOn;
}

void Ball::start() {
    // Only a lone ball reads the store; one that starts beside others keeps the sfxOn it already
    // has, false unless SetSfxOn() was called.
    if (world().countWithTag("Ball") < 2) {
        LoadSaveManager();
    }
    Paddle& p = core::requireRef(paddle, "Ball.paddle");
    // Ball minus paddle, so adding it to the paddle's position gives the ball's place again: a
    // ball at (4, 1.5) over a paddle at (4, 1) stores (0, 0.5).
    paddleToBall = transform().position().xy() - p.transform().position().xy();
    levelState().changePaddleToBall(paddleToBall);
    levelState().changeTookCoordinates(true);
    engine::Rigidbody2D& rb = core::requireComponent<engine::Rigidbody2D>(gameObject());
    rigidBody2DComponent = rb.ref<engine::Rigidbody2D>();
    startTransformScale = transform().localScale();
    world().time().setTimeScale(1.0f);
    isFirstLaunch = true;
    if (!isPaused) {
        shouldLaunch = true;
    }
    startPositionX = transform().position().x;
    if (auto* source = gameObject().getComponent<engine::AudioSource>()) {
        source->setVolume(0.3f);
    }
}

void Ball::update() {
    const float dt = world().time().deltaTime();
    if (isPaused) {
        shouldLaunch = false;
        timerTillLaunch = 0.0f;
    } else if (wasPaused) {
        // After a pause a launch has to wait half a second, so a pointer release within that time
        // does not send the ball off.
        timerTillLaunch += dt;
        if (timerTillLaunch >= kLaunchGateSeconds) {
            timerTillLaunch = 0.0f;
            shouldLaunch = true;
            wasPaused = false;
        }
    }

    // isFirstLaunch goes false before the call so that LauncBall() takes the arrow's own velocity,
    // and true afterwards for the next hold. This must stay ahead of the i == 0 block: a ball let
    // go here has i at 1 and is not pulled back to its start position.
    if (magnetCounter >= kMagnetSeconds && isMagnet) {
        isMagnet = false;
        isFirstLaunch = false;
        magnetCounter = 0.0f;
        core::requireComponent<engine::ParticleSystem>(arrowObject())
            .setStartColor(engine::Color::white());
        if (arrow().GetIsTouchingMagnet()) {
            LauncBall(true);
        }
        isFirstLaunch = true;
    }

    if (i == 0) {
        arrowObject().setActive(true);
        lockBallToPaddle();
        if (shouldLaunch) {
            LauncBall(false);
        }
    }

    // Reads the reference directly, because levelState() would throw on every frame in which the
    // counter is missing.
    if (Counter* level = counter.get(); level != nullptr && level->isResult()) {
        transform().setLocalScale(startTransformScale);
        world().destroy(gameObject());
    }

    if (fastBall) {
        fastBallCounter += dt;
    }
    if (isMagnet) {
        magnetCounter += dt;
    }
    if (isBigBall) {
        bigBallCounter += dt;
    }
    if (isSmallBall) {
        smallBallCounter += dt;
    }
    // Fire time runs only while numberOfBricks is 0. Setting it back to 1 at the end stops the
    // timer until SetNumOfBricks(0) is called again.
    if (isFireBall && numberOfBricks == 0) {
        fireBallCounter += dt;
    }

    if (fireBallCounter >= kFireSeconds) {
        fireBallCounter = 0.0f;
        isFireBall = false;
        core::requireComponent<engine::SpriteRenderer>(gameObject())
            .setColor(engine::Color::white());
        setFireChildrenActive(false);
        numberOfBricks = 1;
    }
    if (fastBallCounter >= kFastSeconds) {
        fastBall = false;
        fastBallCounter = 0.0f;
        maxVelocity = previousMaxVelocity;
    }
    if (bigBallCounter >= kSizeSeconds) {
        // The first ball to reach the limit ends the state for all big balls in the scene.
        // Clearing each flag and timer here keeps a ball from being shrunk a second time by its
        // own timer.
        for (engine::GameObject* o : world().findAllWithTag("Ball")) {
            Ball& b = core::requireComponent<Ball>(*o);
            if (b.isBigBall) {
                engine::Vec3 s = o->transform().localScale();
                o->transform().setLocalScale({s.x - kSizeStep, s.y - kSizeStep, s.z});
                b.isBigBall = false;
                b.bigBallCounter = 0.0f;
            }
        }
    }
    if (smallBallCounter >= kSizeSeconds) {
        for (engine::GameObject* o : world().findAllWithTag("Ball")) {
            Ball& b = core::requireComponent<Ball>(*o);
            if (b.isSmallBall) {
                engine::Vec3 s = o->transform().localScale();
                o->transform().setLocalScale({s.x + kSizeStep, s.y + kSizeStep, s.z});
                b.isSmallBall = false;
                b.smallBallCounter = 0.0f;
            }
        }
    }
}

void Ball::setFireChildrenActive(bool active) {
    for (const char* name : core::kFireChildren) {
        core::requireChild(gameObject(), name).setActive(active);
    }
}

// Integer division makes steps of ten contacts: 35 gives 6 + 0.5 * 3 = 7.5, and 69 gives 9. From
// 70 to 89 it is 9.5, then 10.
float Ball::speedForContacts(int32_t contacts, float current) {
    if (contacts >= 90) {
        return 10.0f;
    }
    if (contacts >= 70) {
        return 9.5f;
    }
    if (contacts >= 10) {
        return 6.0f + 0.5f * static_cast<float>(contacts / 10);
    }
    return current;
}

void Ball::fixedUpdate() {
    // While the ball is fast the table is skipped, as it would overwrite the raised speed.
    if (!fastBall) {
        maxVelocity = speedForContacts(collisionCounter, maxVelocity);
    }
    engine::Rigidbody2D& rb = body();
    rb.setVelocity(rb.velocity().normalized() * maxVelocity);
}

void Ball::lockBallToPaddle() {
    Paddle& p = core::requireRef(paddle, "Ball.paddle");
    paddlePos = p.transform().position().xy();
    const float z = transform().position().z;
    // On the magnet the ball keeps the offset at which it touched; otherwise it sits at the
    // level's start position. The ball's own z is kept in both cases.
    if (isMagnet) {
        transform().setPosition({paddlePos + paddleToBall, z});
    } else {
        transform().setPosition({levelState().getStartPosition(), z});
    }
}

// The upward speed is fixed at 10 and the sideways speed follows from the angle: 45 degrees gives
// (10, 10) and 135 gives (-10, 10). The next physics step scales the result to maxVelocity.
engine::Vec2 Ball::aimedLaunchVelocity(float thetaDegrees) {
    const float t = std::tan(thetaDegrees * kDegreesToRadians);
    const float vx = 10.0f / t;
    if (std::fabs(t) < kFlatLaunchTan || !std::isfinite(vx)) {
        // The formula's limit: flat, towards the side the arrow leans.
        const bool right = std::cos(thetaDegrees * kDegreesToRadians) >= 0.0f;
        return {right ? 10.0f : -10.0f, 0.0f};
    }
    return {vx, 10.0f};
}

// Waits for the pointer's release unless whenMagnetFin forces the launch. Both branches read the
// angle or velocity from the arrow before resetting it, and the reset comes before the arrow
// object is switched off.
void Ball::LauncBall(bool whenMagnetFin) {
    if (!world().input().pointerReleasedThisFrame() && !whenMagnetFin) {
        return;
    }
    RotationArrow& a = arrow();
    if (isFirstLaunch) {
        body().setVelocity(aimedLaunchVelocity(a.getRotDeg()));
        isFirstLaunch = false;
        i = 1;
        isLaunched = true;
        a.ResetRotation();
        arrowObject().setActive(false);
    } else {
        body().setVelocity(a.GetBallVelocity());
        a.resetIsFixed();
        a.changeIsTouchingMagnet(false);
        a.ResetRotation();
        arrowObject().setActive(false);
        i = 1;
    }
}

void Ball::setFastBall() {
    fastBall = true;
    // Saved before the raise so that the end of the state can restore it: 6 becomes 9, then 6
    // again.
    previousMaxVelocity = maxVelocity;
    maxVelocity *= 1.5f;
    engine::Rigidbody2D& rb = body();
    rb.setVelocity(rb.velocity() * 1.5f);
}

void Ball::resetFastBall(bool didLose) {
    fastBall = false;
    fastBallCounter = 0.0f;
    // After a loss maxVelocity stays as it is, and the caller decides on the new speed.
    if (!didLose) {
        maxVelocity = previousMaxVelocity;
    }
}

// Ten seconds reaches every one of these limits, so the next update() ends whichever of the four
// states is on. The fast state is not included; resetFastBall() ends that one.
void Ball::SetDefaultValues() {
    bigBallCounter = 10.0f;
    smallBallCounter = 10.0f;
    fireBallCounter = 10.0f;
    magnetCounter = 10.0f;
}

// Stops the ball by setting its velocity to zero; no new direction is worked out.
void Ball::ReCalculateDirection() {
    body().setVelocity({0.0f, 0.0f});
}

TESS_REGISTER_COMPONENT(Ball, "Ball", {
    b.field("paddle", &Ball::paddle)
        .field("counter", &Ball::counter)
        .field("power", &Ball::power)
        .field("i", &Ball::i);
    b.method("LoadSaveManager", &Ball::LoadSaveManager)
        .method("SetDefaultValues", &Ball::SetDefaultValues)
        .method("ReCalculateDirection", &Ball::ReCalculateDirection);
})
