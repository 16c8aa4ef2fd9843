#pragma once

#include <cstdint>
#include <string>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"

class PowerUp;
namespace engine {
class BoxCollider2D;
}

// A brick: cracks and breaks under hits of balls and laser bullets, scores, may drop a pickup, and
// in fire mode is a trigger area that breaks at one touch.
class Box final : public engine::Component {
  public:
    static constexpr int kLayer = 11;
    // A released pickup is shown at this scale and falls at this speed.
    static constexpr float kPickupScale = 0.225f;
    static constexpr float kPickupFallSpeed = -5.0f;

    void awake() override;
    void start() override;
    void update() override;
    void onCollisionEnter(const engine::Collision& collision) override;
    void onTriggerEnter(engine::GameObject& other) override;

    void createPowerUp(const std::string& name);
    void TriggerSparklesVFX();
    // Every way into fire mode and out of it sets the counter.
    void setFireBallCounter(float f);
    float getFireBallCounter() const { return fireBallCounter; }
    int32_t getK() const { return k; }

    // The kind of pickup that the roll s in [1, 90] chooses.
    static const char* pickupForRoll(float s);
    // The upper bound of the drop roll.
    static float dropBound(bool firstBallIsFire, bool fewPickupsFalling);
    // The x at which a pickup is released over a brick or ball at x.
    static float clampPickupX(float x);

    // Scene fields.
    engine::Ref<PowerUp> powerUp;
    int32_t numOfHits = 0;

  private:
    friend struct BoxTestAccess;

    void breakBrick(engine::GameObject& other, int32_t base);
    void rollForDrop();
    void crack(const char* spritePath);

    int32_t k = 0;
    float fireBallCounter = 0.0f;
    // Components stay on their object for its whole life, so the look-up is made once.
    engine::BoxCollider2D* collider_ = nullptr;
};
