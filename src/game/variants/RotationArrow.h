#pragma once

#include <cstdint>

#include "engine/math/Vec.h"
#include "engine/object/Component.h"

class Ball;
class Paddle;

// The aiming arrow on the ball's child "Arrows particle": turns 18 degrees per unit the paddle's
// target moves from its start, giving the launch angle, and after a magnet catch points along the
// relaunch velocity it keeps.
class RotationArrow final : public engine::Component {
  public:
    static constexpr float kDegreesPerUnit = 18.0f;

    void awake() override;
    void start() override;
    void update() override;

    void RotateArrow(bool reset);
    float getRotDeg() const { return 90.0f - launchDegree; }
    engine::Vec2 GetBallVelocity() const { return ballVelocity; }
    void ChangeBallVelocity(engine::Vec2 velocity) { ballVelocity = velocity; }
    bool GetIsTouchingMagnet() const { return isTouchingMagnet; }
    void changeIsTouchingMagnet(bool isTouchingMagnetM) { isTouchingMagnet = isTouchingMagnetM; }
    void ResetRotation();
    void ResetI() { i = 0; }
    void resetIsFixed() { isFixed = false; }
    void ResetPreviousPosition() { previousPositionX = paddleStartPosition.x; }
    engine::Vec2 getStartPos() const { return startPos; }
    void SetStartRotation(engine::Quat mRotation) { rotation = mRotation; }
    engine::Quat GetStartRotation() const { return rotation; }
    float getLaunchDegree() const { return launchDegree; }

  private:
    friend struct RotationArrowTestAccess;

    Ball& parentBall();
    Paddle& paddle();

    bool isLaunched = false;
    float rotationDegree = 0.0f;
    float launchDegree = 0.0f;
    float previousPositionX = 0.0f;
    int32_t i = 0;
    bool isFixed = false;
    engine::Quat rotation{};
    engine::Vec2 mousePos{};
    engine::Vec2 startPos{};
    engine::Vec2 paddleStartPosition{};
    engine::Vec2 ballVelocity{};
    bool isTouchingMagnet = false;
};
