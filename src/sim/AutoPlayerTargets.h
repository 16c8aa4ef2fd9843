#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Vec.h"
#include "engine/object/Ref.h"

namespace engine {
class Collider2D;
class GameObject;
class World;
}  // namespace engine
class SwitchTarget;

namespace sim {

// What the ball can strike in a level, listed once when the level starts. Broken bricks drop out
// by themselves (their handles go null), so no frame searches the scene for them again.
struct Target {
    enum class Kind { Brick, Unbreakable, Switch, Diamond, Boss };
    engine::Ref<engine::GameObject> object;
    Kind kind = Kind::Brick;
    engine::Vec2 half;    // half the collider's size in world units
    engine::Vec2 offset;  // the collider's centre from the object's position
    const engine::Collider2D* collider = nullptr;
    const SwitchTarget* lamp = nullptr;
    bool moves = false;       // a boss or a moving brick
    engine::Vec2 velocity{};  // per second, for those that move
    engine::Vec2 lastSeen{};
    bool seen = false;

    // Still there and still worth a hit (a switch that is on is not).
    bool wanted() const;
    // Passes the ball through (bricks in fire mode) rather than bouncing it.
    bool passable() const;
};

class TargetCache {
  public:
    // Lists the level's targets; call when a new level has started.
    void rebuild(engine::World& world);
    // Drops the targets that are gone; once per decision, not every frame.
    void prune();
    // Notes how the bosses and moving bricks move, from where they stood a frame ago.
    void trackMovers(float frameSeconds);
    // Calls f on every target left: the still ones, then the moving ones.
    template <class F>
    void forEach(F&& f) const {
        for (const Target& t : still_) {
            f(t);
        }
        for (const Target& t : moving_) {
            f(t);
        }
    }
    int wantedLeft() const;

    // A still target as it stands this frame: where its collider's centre is, and its place in
    // the list, which settles which of two equally near targets a shot strikes.
    struct StillBox {
        engine::Vec2 centre;
        engine::Vec2 half;
        const Target* target;
        uint32_t order;
    };
    // Still targets whose heights overlap, side by side: a row of bricks, more or less.
    struct Band {
        float lo;
        float hi;
        uint32_t first;
        uint32_t end;
    };
    struct StillLayout {
        std::vector<StillBox> boxes;  // band by band
        std::vector<Band> bands;      // from the lowest up
        bool anyPassable = false;     // some box lets the ball through (fire mode)
    };
    // The still targets left this frame, measured once a frame: nothing moves between two world
    // steps, and a shot is traced many times a frame.
    const StillLayout& stillLayout() const;
    template <class F>
    void forEachMoving(F&& f) const {
        for (const Target& t : moving_) {
            f(t);
        }
    }

  private:
    std::vector<Target> still_;
    std::vector<Target> moving_;  // kept apart, so following them each frame touches no brick
    engine::World* world_ = nullptr;
    mutable StillLayout layout_;
    mutable int64_t boxesFrame_ = -1;  // the frame they were measured in; -1 when stale
};

// The objects of one tag, looked up again only when their number changes or one of them is gone.
class TaggedObjects {
  public:
    explicit TaggedObjects(std::string tag) : tag_(std::move(tag)) {}
    const std::vector<engine::Ref<engine::GameObject>>& get(engine::World& world);
    // Forgets the list, so the next call looks the tag up afresh whatever the count then is.
    void clear() {
        objects_.clear();
        count_ = -1;
        world_ = nullptr;
    }

  private:
    std::string tag_;
    std::vector<engine::Ref<engine::GameObject>> objects_;
    int count_ = -1;
    const engine::World* world_ = nullptr;  // the world and its look-up epoch at the last call
    uint64_t epoch_ = 0;
};

}  // namespace sim
