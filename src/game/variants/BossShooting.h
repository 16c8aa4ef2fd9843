#pragma once

#include "engine/math/Vec.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

class Bullet;

// A boss's gun: after every ten seconds of quiet, a three-second burst of shots straight down, one
// each half second while the boss has hit points left. Its timers run on scaled time, so they stand
// still while the game is paused.
class BossShooting final : public engine::Component {
  public:
    void start() override;
    void update() override;

    bool getShouldFire() const { return shouldFire; }

    // Scene fields.
    engine::Ref<Bullet> bullet;
    float factorX = 1.4f;
    float factorY = 2.0f;
    engine::Color color{1.0f, 0.0f, 1.0f, 1.0f};

  private:
    friend struct BossShootingTestAccess;

    void shoot();

    bool shouldFire = false;
    float timer = 0.0f;
    float timer1 = 0.0f;
    float timer2 = 0.0f;
};
