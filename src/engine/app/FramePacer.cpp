/*
 * Measures the time between frame starts and, where the display does not pace the loop, sleeps out
 * the rest of a 1/60 second slot. beginFrame stores the start that endFrame sleeps from, so the
 * two run in that order each frame. With vsync on, a presented frame returns without sleeping
 * until the measured intervals show that presents are not held.
 */
#include "engine/app/FramePacer.h"

#include <algorithm>
#include <thread>
#include <vector>

#include "engine/log/Log.h"

namespace engine {

namespace {
const FramePacer::Clock::duration kSlot = std::chrono::duration_cast<FramePacer::Clock::duration>(
    std::chrono::duration<double>(1.0 / 60.0));
constexpr size_t kIntervalsJudged = 30;
// Presents that come back faster than this were not held by the display.
constexpr double kShortestVsyncInterval = 0.0145;
}  // namespace

double FramePacer::beginFrame() {
    Clock::time_point now = Clock::now();
    double elapsed = 1.0 / kFramesPerSecond;
    if (started_) {
        elapsed = std::chrono::duration<double>(now - frameStart_).count();
    }
    started_ = true;
    frameStart_ = now;
    return elapsed;
}

// Call after a pause: the next beginFrame then reports one nominal frame, and the gap stays out of
// the present intervals.
void FramePacer::resume() {
    started_ = false;
    presentedBefore_ = false;
    presentIntervals_.clear();
}

void FramePacer::endFrame(bool presented) {
    Clock::time_point now = Clock::now();
    if (presented && vsync_) {
        if (presentedBefore_) {
            presentIntervals_.push_back(std::chrono::duration<double>(now - lastPresent_).count());
            if (presentIntervals_.size() > kIntervalsJudged) {
                presentIntervals_.pop_front();
            }
            if (presentIntervals_.size() == kIntervalsJudged) {
                std::vector<double> sorted(presentIntervals_.begin(), presentIntervals_.end());
                std::nth_element(sorted.begin(), sorted.begin() + kIntervalsJudged / 2,
                                 sorted.end());
                // The upper median decides, so a few odd frames do not: at least 16 of the 30
                // intervals must be under 14.5 ms.
                if (sorted[kIntervalsJudged / 2] < kShortestVsyncInterval) {
                    vsync_ = false;
                    Log::warn(
                        "app: the display does not hold presents to its refresh; capping at 60 "
                        "fps");
                }
            }
        }
        lastPresent_ = now;
        presentedBefore_ = true;
        if (vsync_) {
            return;
        }
    }
    // Counted from the frame's start: 10 ms of work leaves about 6.7 ms of sleep, and an overlong
    // frame does not wait.
    std::this_thread::sleep_until(frameStart_ + kSlot);
}

}  // namespace engine
