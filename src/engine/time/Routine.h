#pragma once

#include <functional>
#include <vector>

namespace engine {

// A routine that waits and resumes between frames: a list of actions and waits run in order.
// Actions up to the first wait run at once when the routine starts.
class Routine {
  public:
    enum class WaitKind { None, EndOfFrame, NextFrame, ScaledSeconds, RealSeconds, Until };

    Routine& then(std::function<void()> action);
    Routine& waitEndOfFrame();
    Routine& waitNextFrame();
    Routine& waitSeconds(float seconds);
    Routine& waitRealSeconds(float seconds);
    Routine& waitUntil(std::function<bool()> condition);

    struct Step {
        WaitKind wait = WaitKind::None;
        float seconds = 0.0f;
        std::function<void()> action;
        std::function<bool()> condition;
    };
    const std::vector<Step>& steps() const { return steps_; }

  private:
    std::vector<Step> steps_;
};

}  // namespace engine
