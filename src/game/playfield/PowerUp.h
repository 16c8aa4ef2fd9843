#pragma once

#include <string>

#include "engine/object/Component.h"

class Ball;

// A falling pickup; the paddle catching it applies the effect named by its sprite.
class PowerUp final : public engine::Component {
  public:
    void awake() override;
    void update() override;
    void onTriggerEnter(engine::GameObject& other) override;

    void LoadSaveManager();
    bool getSfxOn() const { return sfxOn; }

  private:
    void playCatchSound(const char* clipPath);
    void bigBall();
    void smallBall();
    void threeBall();
    void bigPaddle();
    void smallPaddle();
    void fireBall();
    void laserGun();
    void magnet();
    void speed();

    bool sfxOn = false;
};
