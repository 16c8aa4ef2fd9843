#pragma once

#include <memory>
#include <vector>

#include "engine/math/Random.h"
#include "engine/math/Vec.h"
#include "engine/object/Component.h"
#include "engine/resources/Resources.h"

namespace engine {

// A simple emitter of sprite particles: a burst when it starts and/or a steady rate, each particle
// with a lifetime, a speed in a random direction within a cone, gravity, and a size and colour that
// go from their start to their end values over its life (the end colour tints the start colour).
// The simulation runs in scaled time with the frame; headless runs keep it, so state can be tested.
// A particle's size and colour follow from its age, so they are worked out only when asked for.
// With worldSpace off, particle positions are relative to the emitter and follow it.
class ParticleSystem final : public Component {
  public:
    struct Particle {
        Vec2 position;
        Vec2 velocity;
        float age = 0.0f;
        float lifetime = 1.0f;
        float rotation = 0.0f;  // heading in radians
        Color startColor;
        float sizeScale = 1.0f;  // the emitter's scale when the particle left it
    };

    // A particle's size and colour at its age: from their start values to their end ones.
    float sizeOf(const Particle& p) const;
    Color colorOf(const Particle& p) const;

    Color startColor() const { return startColor_; }
    void setStartColor(Color c) { startColor_ = c; }
    void play();
    void stop();
    void emit(int count);
    bool isPlaying() const { return playing_; }
    const std::vector<Particle>& particles() const { return particles_; }

    void start() override;
    void update() override;
    void onEnable() override;

    // Scene fields.
    std::shared_ptr<const Sprite> sprite_;
    Color startColor_ = Color::white();
    Color endColor_{1, 1, 1, 0};
    int burst_ = 0;      // particles emitted at once when the system plays
    float rate_ = 0.0f;  // particles per second while playing
    float lifetime_ = 1.0f;
    float speedMin_ = 1.0f;
    float speedMax_ = 2.0f;
    float sizeStart_ = 0.2f;
    float sizeEnd_ = 0.0f;
    float gravity_ = 0.0f;        // world units per second squared, downwards
    float coneDegrees_ = 360.0f;  // spread around the object's up direction
    bool playOnAwake_ = true;
    bool loop_ = true;        // keeps emitting at the rate; false stops after the first burst
    bool worldSpace_ = true;  // particles stay where they were emitted when the object moves
    int order_ = 10;
    int maxParticles_ = 200;

  private:
    bool playing_ = false;
    bool seeded_ = false;
    float emitDebt_ = 0.0f;
    Random random_;
    std::vector<Particle> particles_;
};

}  // namespace engine
