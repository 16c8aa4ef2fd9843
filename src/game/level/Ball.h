/*
 * Holds the state that a ball's frame update, physics step and contact rules share, and lets other
 * level code read and change it. Each timed state is a flag with a counter in seconds. Setters
 * such as setBigBall() touch the flag alone, so the counter has to be set separately, through
 * setBrojacB() and its like. The fields i and isFirstLaunch together decide whether the ball is
 * held and how it leaves.
 */
#pragma once

#include <cstdint>

#include "engine/math/Vec.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class GameObject;
class Rigidbody2D;
}  // namespace engine

class Counter;
class Paddle;
class RotationArrow;

// A ball: held at its start point or on the magnet paddle until launched, kept at its speed every
// physics step, with the timed states big, small, fire, magnet and fast, and its contact rules.
class Ball final : public engine::Component {
  public:
    void start() override;
    void update() override;
    void fixedUpdate() override;
    void onCollisionEnter(const engine::Collision& collision) override;

    // Resuming sets wasPaused, which starts the launch delay in update(); pausing again before the
    // delay is over clears it.
    void changeIsPaused(bool paused) {
        isPaused = paused;
        wasPaused = !paused;
    }
    bool getIsPaused() const { return isPaused; }
    bool getIsLaunched() const { return isLaunched; }
    void setIsLaunched() { isLaunched = true; }
    // Makes the next launch use the arrow's angle. It does not hold the ball; that takes resetI().
    void resetFirstLaunch() {
        isFirstLaunch = true;
        isLaunched = false;
    }
    bool getIsFirstLaunch() const { return isFirstLaunch; }
    void setI() { i = 1; }
    void resetI() { i = 0; }
    int32_t getI() const { return i; }

    void setBigBall(bool isB) { isBigBall = isB; }
    bool getBigBall() const { return isBigBall; }
    void setBrojacB(float br) { bigBallCounter = br; }
    float getBrojacB() const { return bigBallCounter; }
    void setSmallBall(bool isB) { isSmallBall = isB; }
    bool getSmallBall() const { return isSmallBall; }
    void setBrojacS(float br) { smallBallCounter = br; }
    float getBrojacS() const { return smallBallCounter; }
    void setFireBall(bool isF) { isFireBall = isF; }
    bool getFireBall() const { return isFireBall; }
    void setBrojacF(float f) { fireBallCounter = f; }
    float getBrojacF() const { return fireBallCounter; }
    void setIsMagnet(bool set) { isMagnet = set; }
    bool getIsMagnet() const { return isMagnet; }
    void setBrojacM(float br) { magnetCounter = br; }
    float getBrojacM() const { return magnetCounter; }

    void setFastBall();
    void resetFastBall(bool didLose);
    void setBrojacFast(float brojac) { fastBallCounter = brojac; }
    bool getIsFast() const { return fastBall; }
    float getBrojacFast() const { return fastBallCounter; }
    // Zero lets the fire timer run, and any other number holds it still.
    void SetNumOfBricks(int32_t numOfBricks) { numberOfBricks = numOfBricks; }
    void SetDefaultValues();
    float getMaxVelocity() const { return maxVelocity; }
    // With ten or more contacts counted, the next physics step raises the speed again, so a full
    // reset also needs resetCollisionCounter().
    void resetMaxVelocity() { maxVelocity = 6.0f; }
    int32_t getCollisionCounter() const { return collisionCounter; }
    void resetCollisionCounter() { collisionCounter = 0; }
    int32_t getScoreFactor() const { return scoreFactor; }
    void increaseScoreFactor() { ++scoreFactor; }
    void resetScoreFactor() { scoreFactor = 1; }
    void setPaddleToBall(engine::Vec2 x) { paddleToBall = x; }
    engine::Vec2 getPaddleToBall() const { return paddleToBall; }
    void SetSfxOn(bool sfx) { sfxOn = sfx; }
    bool GetSfxOn() const { return sfxOn; }
    void LoadSaveManager();
    void ReCalculateDirection();

    void LauncBall(bool whenMagnetFin);
    void lockBallToPaddle();

    // The launch velocity of an aimed launch at theta degrees above the horizontal.
    static engine::Vec2 aimedLaunchVelocity(float thetaDegrees);
    // The speed that the contact count gives, or `current` below ten contacts.
    static float speedForContacts(int32_t collisionCounter, float current);

    // Scene fields.
    engine::Ref<Paddle> paddle;
    engine::Ref<Counter> counter;
    engine::Ref<engine::GameObject> power;
    // 0 while the ball is held and follows its start point or the paddle, 1 once it is in flight.
    int32_t i = 0;

  private:
    friend struct BallTestAccess;

    engine::Rigidbody2D& body();
    engine::GameObject& arrowObject();
    RotationArrow& arrow();
    Counter& levelState();
    void playOwnSfx(const char* clipPath);
    void antiStallNudge();
    void setFireChildrenActive(bool active);

    float maxVelocity = 6.0f;
    // Holds a usable speed only after setFastBall(); it is 0 before that.
    float previousMaxVelocity = 0.0f;
    // Contacts made while the ball is not fast; speedForContacts() turns them into speed.
    int32_t collisionCounter = 0;
    // Goes back to 1 at each paddle contact, so it grows only between two touches of the paddle.
    int32_t scoreFactor = 1;
    int32_t numberOfBricks = 1;
    bool isPaused = false;
    bool wasPaused = false;
    // Allows a launch at all; the pointer's release is still needed. Pausing clears it and the
    // delay after a pause sets it.
    bool shouldLaunch = false;
    float timerTillLaunch = 0.0f;
    // Chooses the branch in LauncBall(): true launches at the arrow's angle, false with the
    // velocity the arrow supplies after a magnet catch.
    bool isFirstLaunch = false;
    bool isLaunched = false;
    bool isBigBall = false;
    bool isSmallBall = false;
    bool isFireBall = false;
    bool isMagnet = false;
    bool fastBall = false;
    // Seconds spent in each state, added up by update() from the frame time.
    float bigBallCounter = 0.0f;
    float smallBallCounter = 0.0f;
    float fireBallCounter = 0.0f;
    float magnetCounter = 0.0f;
    float fastBallCounter = 0.0f;
    bool sfxOn = false;
    // The x at which the ball started; antiStallNudge() compares with it to pick a side.
    float startPositionX = 0.0f;
    // Offset from paddle to ball, taken at the start and again at each magnet catch.
    engine::Vec2 paddleToBall{};
    engine::Vec3 startTransformScale{};
    // Set in start(); use body(), which also works before that.
    engine::Ref<engine::Rigidbody2D> rigidBody2DComponent;
    engine::Vec2 paddlePos{};
    engine::Vec2 direction{};
    float speed = 0.0f;
    engine::Vec2 velocityTweak{};
    engine::Vec2 paddlePositionTemp{};
    engine::Vec2 ballPositionTemp{};
    engine::Vec2 ballToPaddleTemp{};
};
