#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Vec.h"
#include "engine/object/Ref.h"
#include "sim/AutoPlayerTargets.h"
#include "sim/AutoPlayerTrace.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine
class Ball;
class Paddle;

namespace sim {

// Plays a level through the pointer, as a finger would. The paddle's offset under the ball sets the
// rebound (from the paddle's centre through the ball), so for each falling ball it traces the
// rebounds that the reachable offsets give, off the walls and their nudges, and meets the ball
// where the rebound strikes a target, best of all one behind the wall of bricks. It aims the first
// launch and a magnet relaunch the same way, catches the pickups that help and steps aside from
// those that hurt and from boss bullets when the ball leaves it time, and lines the laser gun up
// under targets. The targets are listed once per level and drop out as they go.
class AutoPlayer {
  public:
    explicit AutoPlayer(uint64_t seed) : state_(seed * 0x9e3779b97f4a7c15ULL + 1) {}

    // Sets this frame's finger in the world's input; call before each World::step.
    void beforeFrame(engine::World& world);
    // Takes the finger off the screen, if it is on it, so that something else may press.
    void letGo(engine::World& world);

  private:
    // What the paddle is like this frame.
    struct PaddleView {
        engine::GameObject* object = nullptr;
        Paddle* paddle = nullptr;
        engine::Vec2 at;
        float halfWidth = 0.8f;
        float halfHeight = 0.175f;
        float lo = 0.2f;  // the band the paddle's centre can be steered in
        float hi = 8.2f;
    };
    struct Arrival {
        Ball* ball = nullptr;
        float seconds = 1e9f;
        float x = 0.0f;
        float speed = 6.0f;
        float radius = 0.15f;
        float vx = 0.0f;  // sideways speed as it comes down
        // The part of the physics step left after the ball touches the paddle: the engine moves
        // the ball on by that much before the rebound is aimed from where it then is.
        float rest = 0.0f;
    };

    bool seePaddle(engine::World& world, PaddleView& view);
    void startLevel(engine::World& world, engine::GameObject& paddle);
    void handleWaiting(engine::World& world, const PaddleView& paddle, Ball& ball);
    Arrival nextArrival(engine::World& world, const PaddleView& paddle, bool& ballNear);
    float planRebound(const PaddleView& paddle, const Arrival& arrival);
    // What the laser gun would strike with the paddle at x.
    float gunValue(const PaddleView& paddle, float x);
    // The pickups and boss bullets about to cross the paddle's height, with what each is worth.
    void gatherCrossings(engine::World& world, const PaddleView& paddle);
    float crossingValue(const PaddleView& paddle, float x) const;
    // Where the paddle goes this frame: the plan for the ball, or, where the ball leaves time or
    // another way to meet it, under a pickup, out of a bullet's way or with the gun under targets.
    float choosePaddleX(engine::World& world, const PaddleView& paddle, const Arrival& next,
                        bool ballSoon, float planX);
    // How good a rebound is: higher for a strike, more so high up or behind the bricks.
    float score(const Shot& shot);
    float jitter();
    void fingerAt(engine::World& world, const PaddleView& paddle, float worldX);
    void holdAndRelease(engine::World& world, int frames);

    uint64_t state_;
    engine::Ref<engine::GameObject> level_;         // the paddle of the level being played
    engine::Ref<engine::GameObject> paddleObject_;  // as found at the look-up epoch below
    const engine::World* paddleWorld_ = nullptr;
    uint64_t paddleEpoch_ = 0;
    TargetCache targets_;
    int wantedLeft_ = 0;  // as of the last decision
    TaggedObjects balls_{"Ball"};
    TaggedObjects pickups_{"PowerUpCopy"};
    TaggedObjects bossBullets_{"BulletBoss"};

    int heldFrames_ = 0;
    float aimX_ = 0.0f;
    bool down_ = false;

    engine::Ref<engine::GameObject> plannedBall_;
    float plannedContactX_ = 0.0f;
    float plannedOffset_ = 0.0f;  // where under the paddle the ball is to land, from its centre
    std::vector<std::pair<float, float>> alternatives_;  // the other offsets, with their scores

    struct Crossing {
        float x;
        float value;  // above 0 to catch, below 0 to avoid
    };
    std::vector<Crossing> crossings_;
    std::vector<std::pair<float, float>> gunGrid_;  // paddle x and what the gun strikes from there
    float gunChosenAt_ = -1.0f;
};

}  // namespace sim
