/*
 * Handles balls that drop past the paddle. onTriggerEnter removes a spare ball, but keeps the last
 * one, moves it out of sight and takes a life. If lives remain, flags tell update to schedule the
 * heart animation and to count up to bringBallBack, which resets ball and paddle for a new launch.
 * If none remain, isFinnished is set, which Paddle reads through IsFinn to stop moving. Later
 * calls find the ball by its tag, so the last one must never be destroyed here.
 */
#include "game/playfield/LooseColider.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/log/Log.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/FieldValues.h"
#include "engine/scene/World.h"
#include "game/core/FloatText.h"
#include "game/core/SceneAccess.h"
#include "game/core/Sfx.h"
#include "game/core/Tags.h"
#include "game/level/Ball.h"
#include "game/level/Counter.h"
#include "game/playfield/Box.h"
#include "game/playfield/Paddle.h"
#include "game/progress/SaveManager.h"
#include "game/scenes/Pause.h"
#include "game/variants/RotationArrow.h"

namespace {

constexpr float kReturnSeconds = 1.5f;
constexpr float kHeartDelay = 0.3f;
constexpr float kStopDelay = 1.0f;
const char* const kPlusRow = "++++++++++++++++++++";

}  // namespace

// sfxOn is a copy, so a switch changed in the record takes effect here only when this runs again;
// it is registered so that it can be called by name.
void LooseColider::LoadSaveManager() {
    SaveManager& save = core::saveManager();
    save.Load();
    sfxOn = save.state.sfxOn;
}

void LooseColider::awake() {
    LoadSaveManager();
}

void LooseColider::start() {
    time = 0.0f;
}

void LooseColider::playSfx(const char* clipPath) {
    core::playSfxOn(world(), "Slider", clipPath, sfxOn);
}

// Shared by both outcomes of losing the last ball: falling pickups go, and the ball loses its
// extra speed and its collision count.
void LooseColider::clearPlayState(engine::GameObject& ballObject) {
    for (engine::GameObject* pickup : world().findAllWithTag("PowerUpCopy")) {
        world().destroy(*pickup);
    }
    Ball& ball = core::requireComponent<Ball>(ballObject);
    if (ball.getIsFast()) {
        ball.resetFastBall(true);
    }
    ball.resetCollisionCounter();
    ball.resetMaxVelocity();
}

void LooseColider::onTriggerEnter(engine::GameObject& other) {
    // A ball already on its way out (lost earlier in this frame) is not counted, so the last ball
    // always costs a life and one ball always remains.
    if (!other.compareTag("Ball") || other.isBeingRemoved()) {
        return;
    }
    engine::World& w = world();
    // With two balls falling in during one frame, the first sees a count of 2 and is destroyed;
    // the second sees 1 and costs the life.
    int balls = 0;
    for (engine::GameObject* b : w.findAllWithTag("Ball")) {
        balls += b->isBeingRemoved() ? 0 : 1;
    }
    if (balls != 1) {
        w.destroy(other);
        return;
    }

    // Parked far outside rather than destroyed, because bringBallBack, playH and stopBall still
    // look it up.
    other.transform().translate({-100.0f, -100.0f, 0.0f});
    for (engine::GameObject* shot : w.findAllWithTag("BulletCopy")) {
        w.destroy(*shot);
    }
    // 10 is past the paddle's 5-second gun limit, so its next update ends the laser gun.
    core::requireOnTagged<Paddle>(w, "Paddle").setBrojacG(10.0f);
    Counter& level = core::requireOnTagged<Counter>(w, "Counter");
    level.reduceLives();
    // Read after reduceLives, so 0 means that the life just lost was the last.
    const int32_t lives = level.getLives();
    Ball& ball = core::requireComponent<Ball>(other);
    const std::string speedLine = "maxvelocity= " + core::floatText(ball.getMaxVelocity());
    engine::Log::write(speedLine);

    if (lives != 0) {
        playSfx("Sounds/Sfx/lifeLost");
        clearPlayState(other);
        ball.setPaddleToBall(core::requireOn<Counter>(w, "Counter").getPaddleToBall());
        hasLostLife = true;
        playHearth = true;
        engine::Log::write("maxvelocity= " + core::floatText(ball.getMaxVelocity()));
        engine::Log::write(std::string("lifelost ") + kPlusRow);
        return;
    }

    playSfx("Sounds/Sfx/gameOver");
    // Invoked by name, so stopBall must stay registered below under exactly this name; the same
    // holds for playH.
    invoke("stopBall", kStopDelay);
    isFinnished = true;
    core::requireOn<engine::Animator>(w, "GameOver").setBool("watchedAd", false);
    clearPlayState(other);
    core::requireOn<Pause>(w, "Pause").ChangeCanBePaused();
    engine::Log::write("maxvelocity= " + core::floatText(ball.getMaxVelocity()));
    engine::Log::write(std::string("gameover ") + kPlusRow);
}

void LooseColider::update() {
    // The flag is cleared in the same frame, so the animation is scheduled once per lost life and
    // not on every frame of the wait.
    if (playHearth) {
        invoke("playH", kHeartDelay);
        playHearth = false;
    }
    // setIsFinn sets this flag too, so after a game over the same 1.5-second wait brings the ball
    // back and play goes on.
    if (hasLostLife) {
        time += world().time().deltaTime();
    }
    if (time >= kReturnSeconds) {
        bringBallBack();
    }
}

// Puts ball and paddle back at their start positions and ends running effects. Most are not undone
// here: their timers are pushed to the limit, so that the owner's next update ends them along its
// usual path.
void LooseColider::bringBallBack() {
    engine::World& w = world();
    engine::GameObject& ballObject = core::requireTagged(w, "Ball");
    Ball& ball = core::requireComponent<Ball>(ballObject);
    if (ball.getIsMagnet()) {
        ball.setBrojacM(10.0f);
    }
    if (ball.getIsFast()) {
        ball.resetFastBall(true);
    }
    engine::GameObject& paddleObject = core::requireObject(w, "paddle");
    paddleObject.transform().setPosition(
        {core::requireComponent<Paddle>(paddleObject).getStartPosition(), 0.0f});
    RotationArrow& arrow =
        core::requireComponent<RotationArrow>(core::requireChild(ballObject, "Arrows particle"));
    arrow.ResetI();
    arrow.ResetRotation();
    ballObject.transform().setPosition(
        {core::requireOnTagged<Counter>(w, "Counter").getStartPosition(), 0.0f});
    core::requireChild(ballObject, "Imploding circle").setActive(true);
    ball.setIsMagnet(false);
    // The magnet is over: its timer starts afresh for the next pickup and the arrow is white
    // again, as the magnet's own end leaves them.
    ball.setBrojacM(0.0f);
    core::requireComponent<engine::ParticleSystem>(
        core::requireChild(ballObject, "Arrows particle"))
        .setStartColor(engine::Color::white());
    if (sfxOn) {
        playSfx("Sounds/Sfx/newBall");
    }
    ball.resetFirstLaunch();
    ball.resetI();
    ball.resetCollisionCounter();
    ball.resetMaxVelocity();
    if (ball.getBigBall()) {
        ball.setBrojacB(5.0f);
    }
    if (ball.getSmallBall()) {
        ball.setBrojacS(5.0f);
    }
    // Bricks time fire mode themselves, so each one gets a counter of 5, its limit; their next
    // update makes them solid and puts out the ball.
    if (ball.getFireBall()) {
        for (const char* tag : core::kBrickTags) {
            for (engine::GameObject* brick : w.findAllWithTag(tag)) {
                core::requireComponent<Box>(*brick).setFireBallCounter(5.0f);
            }
        }
    }
    Paddle& paddle = core::requireOnTagged<Paddle>(w, "Paddle");
    // 10 and 5 are the limits at which Paddle::update restores the width. They are set only while
    // the effect runs, since that update changes the scale on the timer alone.
    if (paddle.getBigPaddle()) {
        paddle.setBrojacB(10.0f);
    }
    if (paddle.getSmallPaddle()) {
        paddle.setBrojacS(5.0f);
    }
    // Both must be reset: with time left at 1.5 or more, update would bring the ball back again on
    // every frame.
    hasLostLife = false;
    time = 0.0f;
}

// Runs 0.3 s after the loss, while the ball is still parked, and plays the sound through the
// ball's own audio source.
void LooseColider::playH() {
    engine::GameObject& ballObject = core::requireTagged(world(), "Ball");
    core::playSfx(core::requireComponent<engine::AudioSource>(ballObject), "Sounds/brick2Col",
                  sfxOn);
    core::requireOn<engine::SkeletonAnimation>(world(), "Hearth")
        .setAnimation(0, "animation", false);
}

// Runs one second after the game is lost and halts the parked ball, which would otherwise keep its
// velocity.
void LooseColider::stopBall() {
    core::requireOnTagged<engine::Rigidbody2D>(world(), "Ball").setVelocity({0.0f, 0.0f});
}

TESS_REGISTER_COMPONENT(LooseColider, "LooseColider", {
    b.method("playH", &LooseColider::playH)
        .method("stopBall", &LooseColider::stopBall)
        .method("LoadSaveManager", &LooseColider::LoadSaveManager)
        .method("setIsFinn", &LooseColider::setIsFinn);
})
