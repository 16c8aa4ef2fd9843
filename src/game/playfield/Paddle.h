#pragma once

#include "engine/math/Vec.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "game/core/CachedLookup.h"

class Ball;
class Bullet;
class Counter;
class LooseColider;
class Pause;
namespace engine {
class RectTransform;
class SpriteRenderer;
}  // namespace engine

// The player's paddle: follows the finger inside its travel band once the ball is launched, and
// keeps the big, small and laser-gun states.
class Paddle final : public engine::Component {
  public:
    void awake() override;
    void start() override;
    void update() override;

    bool getBigPaddle() const { return isBigPaddle; }
    bool getSmallPaddle() const { return isSmallPaddle; }
    void setBigPaddle(bool isBig) { isBigPaddle = isBig; }
    void setSmallPaddle(bool isSmall) { isSmallPaddle = isSmall; }
    bool getIsGun() const { return isGun; }
    void setIsGun(bool gun) { isGun = gun; }
    void setBigFactor() { factor = 0.3f; }
    void setSmallFactor() { factor = -0.3f; }
    void resetFactor() { factor = 0.0f; }
    float getFactor() const { return factor; }
    void setBrojacB(float br) { brojacB = br; }
    void setBrojacS(float br) { brojacS = br; }
    void setBrojacG(float br) { brojacG = br; }
    float getBrojacB() const { return brojacB; }
    float getBrojacS() const { return brojacS; }
    float getBrojacG() const { return brojacG; }
    engine::Vec2 getStartPosition() const { return startPositionPaddle; }
    engine::Vec2 getPaddlePos() const { return paddlePosition; }
    bool getIsPaused() const { return isPaused; }
    bool getSfx() const { return sfxOn; }
    float getScreenWidthInU() const { return screenWidthInU; }
    void ChangePaddle();
    void SetDefaultValues();
    void LoadSaveManager();

    // The world x under a pointer at pixel p of a screen w pixels wide.
    static float pointerToWorldX(float screenWidthInU, float p, float w);
    // The band [lo, hi] the paddle's x may take, for a paddle rectangle of width w.
    static void travelBand(float factor, float w, float& lo, float& hi);

    // Scene fields.
    float screenWidthInU = 16.0f;
    engine::Ref<Bullet> bullet;

  private:
    friend struct PaddleTestAccess;

    // Maps the pointer to paddlePosition; returns the unclamped x.
    float mapPointer();
    float rectWidth();
    void fire();
    // The paddle's own parts, found once and again only when one is gone or moved elsewhere.
    engine::RectTransform& rect();
    engine::SpriteRenderer& renderer();
    engine::GameObject& magnet();

    float factor = 0.0f;
    float bulletFactor = 0.9f;
    bool isLaunched = false;
    float brojacB = 0.0f;
    float brojacS = 0.0f;
    float brojacG = 0.0f;
    float brojacP = 0.0f;
    bool isBigPaddle = false;
    bool isSmallPaddle = false;
    bool isGun = false;
    engine::Vec2 startPositionPaddle{};
    bool isPaused = false;
    engine::Vec2 paddlePosition{};
    bool sfxOn = false;
    // The level objects read every frame.
    core::CachedLookup<LooseColider> loseColider_;
    core::CachedLookup<Counter> counter_;
    core::CachedLookup<Pause> pause_;
    core::CachedLookup<Ball> firstBall_;
    engine::Ref<engine::RectTransform> rect_;
    engine::Ref<engine::SpriteRenderer> renderer_;
    engine::Ref<engine::GameObject> magnet_;
};
