#pragma once

#include <chrono>
#include <deque>

namespace engine {

// Keeps the window at no more than 60 frames a second. A presented frame waits for the display
// when vsync holds the pace; otherwise, and for frames that presented nothing, the pacer sleeps
// until the frame's slot is over, so a still screen never turns into a busy loop.
class FramePacer {
  public:
    using Clock = std::chrono::steady_clock;
    static constexpr double kFramesPerSecond = 60.0;

    explicit FramePacer(bool vsync) : vsync_(vsync) {}

    // Marks the start of a frame; returns the real time since the previous frame's start.
    double beginFrame();
    // Sleeps as long as this frame's slot still runs, unless vsync already held the frame back.
    void endFrame(bool presented);
    // Whether presents are trusted to wait for the display.
    bool vsyncHolds() const { return vsync_; }
    // Forgets the time spent away (minimised), so the next frame is a normal one.
    void resume();

  private:
    bool vsync_;
    bool started_ = false;
    Clock::time_point frameStart_{};
    std::deque<double> presentIntervals_;
    Clock::time_point lastPresent_{};
    bool presentedBefore_ = false;
};

}  // namespace engine
