#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/anim/AnimClip.h"
#include "engine/object/Ref.h"

namespace engine {

class GameObject;

// Plays one clip on an object: keeps its time, fires its events once per pass in time order (also
// when one long frame jumps over several) and writes its pose.
class ClipPlayer {
  public:
    // Starts the clip from its beginning, reading where tracks from "current" begin; the clip must
    // outlive the playing.
    void play(const AnimClip& clip, GameObject& root, bool loop);
    void stop();
    bool playing() const { return clip_ != nullptr; }
    const AnimClip* clip() const { return clip_; }
    bool loops() const { return loop_; }
    // Time since the clip started, not wrapped by loops.
    float time() const { return time_; }
    // A clip that does not loop has reached its end (and holds its last frame).
    bool finished() const { return clip_ != nullptr && !loop_ && time_ >= clip_->duration; }

    // Moves on by dt, firing the events passed, then writes the pose. An event may restart or stop
    // this player; what it started then begins from its first frame.
    void advance(float dt);
    void applyPose() const;

  private:
    float localTime() const;
    void fire(const AnimEvent& event) const;

    const AnimClip* clip_ = nullptr;
    bool loop_ = false;
    Ref<GameObject> root_;
    std::vector<Ref<GameObject>> targets_;
    std::vector<std::array<float, 4>> starts_;  // where tracks from "current" began
    float time_ = 0.0f;
    int64_t pass_ = 0;
    size_t nextEvent_ = 0;
    uint64_t generation_ = 0;
};

}  // namespace engine
