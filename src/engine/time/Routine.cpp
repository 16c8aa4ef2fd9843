/*
 * Builds a routine as a plain list: every call appends one step, an action or a wait, and returns
 * the same object, so chained calls keep their order. Nothing is run or timed here; that is left
 * to whoever reads steps().
 */
#include "engine/time/Routine.h"

#include <utility>

namespace engine {

Routine& Routine::then(std::function<void()> action) {
    steps_.push_back({WaitKind::None, 0.0f, std::move(action), {}});
    return *this;
}

Routine& Routine::waitEndOfFrame() {
    steps_.push_back({WaitKind::EndOfFrame, 0.0f, {}, {}});
    return *this;
}

Routine& Routine::waitNextFrame() {
    steps_.push_back({WaitKind::NextFrame, 0.0f, {}, {}});
    return *this;
}

Routine& Routine::waitSeconds(float seconds) {
    steps_.push_back({WaitKind::ScaledSeconds, seconds, {}, {}});
    return *this;
}

Routine& Routine::waitRealSeconds(float seconds) {
    steps_.push_back({WaitKind::RealSeconds, seconds, {}, {}});
    return *this;
}

Routine& Routine::waitUntil(std::function<bool()> condition) {
    steps_.push_back({WaitKind::Until, 0.0f, {}, std::move(condition)});
    return *this;
}

}  // namespace engine
