#pragma once

#include <cstdint>

namespace engine {

// Frame clocks. deltaTime() is the scaled frame time, or the fixed step inside per-step calls.
class Time {
  public:
    static constexpr float kFixedDeltaTime = 0.02f;
    static constexpr float kMaxFrameTime = 0.1f;

    float deltaTime() const { return inFixedStep_ ? kFixedDeltaTime : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float fixedDeltaTime() const { return kFixedDeltaTime; }
    float timeScale() const { return timeScale_; }
    // Negative scales make no sense for game time and are treated as 0.
    void setTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }
    double time() const { return time_; }
    double realtime() const { return realtime_; }
    int64_t frameCount() const { return frameCount_; }
    bool inFixedStep() const { return inFixedStep_; }

  private:
    friend class World;
    float timeScale_ = 1.0f;
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    double time_ = 0.0;
    double realtime_ = 0.0;
    int64_t frameCount_ = 0;
    bool inFixedStep_ = false;
};

}  // namespace engine
