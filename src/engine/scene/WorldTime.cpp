// Delayed calls by operation name and routines that wait and resume.
#include "engine/scene/World.h"

#include <algorithm>
#include <limits>

#include "engine/log/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/WorldInternals.h"

namespace engine {

// ----- time

void World::scheduleInvoke(Component& c, const std::string& operation, float delay) {
    // An operation the type lacks is logged and dropped here, so runInvocations can use the method
    // it looks up later without a null check.
    if (c.type() == nullptr || c.type()->method(operation) == nullptr) {
        Log::warn("engine: " + c.typeName() + " on \"" + c.gameObject().name() +
                  "\" has no operation \"" + operation + "\" to call later");
        return;
    }
    // A negative delay counts as zero, so a call cannot be listed as due in the past.
    const double due = time_.time() + std::max(0.0f, delay);
    // The sequence number records the order of scheduling, which decides between calls due at the
    // same time.
    invocations_.push_back({c.ref(), operation, due, invocationSeq_++});
    nextInvocation_ = std::min(nextInvocation_, due);
}

void World::runInvocations() {
    // Nothing is due before the earliest time listed, so most frames leave the list alone.
    if (invocations_.empty() || nextInvocation_ > time_.time() + 1e-9) {
        return;
    }
    // The list is split before anything is called, because an operation may schedule more calls
    // and grow invocations_. Those land in the new list and wait for the next run, even with a
    // delay of 0.
    std::vector<Invocation> due;
    std::vector<Invocation> later;
    double next = std::numeric_limits<double>::infinity();
    for (auto& inv : invocations_) {
        if (!inv.target) {
            continue;  // its object is gone
        }
        const bool now = inv.due <= time_.time() + 1e-9;
        if (!now) {
            next = std::min(next, inv.due);
        }
        (now ? due : later).push_back(std::move(inv));
    }
    invocations_ = std::move(later);
    // Calls scheduled by the ones made below lower it again.
    nextInvocation_ = next;
    // Calls due at 2.0 with seq 5, 1.5 with seq 7 and 2.0 with seq 3 run in the order 7, 3, 5.
    std::stable_sort(due.begin(), due.end(), [](const Invocation& a, const Invocation& b) {
        return a.due != b.due ? a.due < b.due : a.seq < b.seq;
    });
    for (auto& inv : due) {
        Component* c = inv.target.get();
        // The target is tested again because an earlier call of this batch may have destroyed it
        // or begun removing its object.
        if (c == nullptr || c->gameObject().removing_) {
            continue;
        }
        const MethodInfo* m = c->type()->method(inv.operation);
        callHook(*c, inv.operation.c_str(), [&] { m->call(*c, ""); });
    }
}

void World::startRoutine(Component& c, Routine routine) {
    auto r = std::make_unique<RunningRoutine>();
    r->owner = c.ref();
    r->routine = std::move(routine);
    r->startedFrame = time_.frameCount();
    // This refers to the heap object, not to the vector's slot. The first steps may start further
    // routines and make routines_ reallocate, which moves the pointers but leaves the routine in
    // place.
    RunningRoutine& ref = *r;
    routines_.push_back(std::move(r));
    // Everything up to the first wait runs now, as a started routine would.
    if (!advanceRoutine(ref, false)) {
        // A routine that finished at once is only marked by clearing its owner. Erasing it here
        // would shift the entries under runRoutines when a step started it.
        ref.owner = nullptr;
    }
}

// Clears owners without erasing, so a routine's own step can stop it: advanceRoutine sees the
// empty owner after the action and ends.
void World::stopRoutines(Component& c) {
    for (auto& r : routines_) {
        if (r->owner.get() == &c) {
            r->owner = nullptr;
        }
    }
}

// Runs the routine until it waits; false when it has finished.
bool World::advanceRoutine(RunningRoutine& r, bool endOfFrame) {
    Component* owner = r.owner.get();
    if (owner == nullptr) {
        return false;
    }
    const auto& steps = r.routine.steps();
    // While waiting, next still points at the wait step itself, and it moves on only when that
    // wait is over.
    if (r.waiting) {
        const auto& s = steps[r.next];
        bool ready = false;
        switch (s.wait) {
            // This wait ends only in the end-of-frame pass, and the waits for frames, time or a
            // condition only in the other one.
            case Routine::WaitKind::EndOfFrame:
                ready = endOfFrame;
                break;
            case Routine::WaitKind::NextFrame:
                // startedFrame is set anew when a wait begins, so a wait begun in frame 10 ends in
                // frame 11 at the earliest.
                ready = !endOfFrame && time_.frameCount() > r.startedFrame;
                break;
            case Routine::WaitKind::ScaledSeconds:
                // The small tolerance keeps rounding in the sums of time from delaying the wake by
                // a frame.
                ready = !endOfFrame && time_.time() >= r.resumeAt - 1e-9;
                break;
            case Routine::WaitKind::RealSeconds:
                ready = !endOfFrame && time_.realtime() >= r.resumeAt - 1e-9;
                break;
            case Routine::WaitKind::Until: {
                if (!endOfFrame) {
                    callHook(*owner, "routine", [&] { ready = s.condition(); });
                }
                break;
            }
            case Routine::WaitKind::None:
                ready = true;
                break;
        }
        if (!ready) {
            return true;
        }
        r.waiting = false;
        ++r.next;
    }
    // Actions run back to back up to the next wait. With action, action, wait, action, the first
    // call runs two actions and returns true with next at 2; the call that ends the wait runs the
    // last action and returns false.
    while (r.next < steps.size()) {
        const auto& s = steps[r.next];
        if (s.wait == Routine::WaitKind::None) {
            if (s.action) {
                bool failed = false;
                callHook(*owner, "routine", [&] {
                    try {
                        s.action();
                    } catch (...) {
                        // The exception still goes on to callHook; the flag remembers it so that a
                        // step that threw ends the routine.
                        failed = true;
                        throw;
                    }
                });
                // The action may have stopped this routine or destroyed its owner, so the owner is
                // looked up again before the next step.
                if (failed || r.owner.get() == nullptr) {
                    return false;
                }
            }
            ++r.next;
            continue;
        }
        r.waiting = true;
        r.startedFrame = time_.frameCount();
        if (s.wait == Routine::WaitKind::ScaledSeconds) {
            // A wait of 1.5 begun at time 10.0 resumes at 11.5, on the clock that the matching
            // case above compares with.
            r.resumeAt = time_.time() + s.seconds;
        } else if (s.wait == Routine::WaitKind::RealSeconds) {
            r.resumeAt = time_.realtime() + s.seconds;
        }
        return true;
    }
    return false;
}

// Gives 0 as soon as one routine may need the very next frame, otherwise the shortest real-time
// wait, and infinity when no routine sets a wake time. With scaled time stopped and real waits of
// 3 and 0.5 seconds left, the result is 0.5.
double World::realSecondsUntilNextWake() const {
    double wake = std::numeric_limits<double>::infinity();
    for (const auto& r : routines_) {
        if (!r->owner) {
            continue;
        }
        if (!r->waiting) {
            return 0.0;
        }
        switch (r->routine.steps()[r->next].wait) {
            case Routine::WaitKind::RealSeconds:
                wake = std::min(wake, std::max(0.0, r->resumeAt - time_.realtime()));
                break;
            case Routine::WaitKind::ScaledSeconds:
                // At a time scale of 0 a scaled wait cannot run out, so it does not limit how long
                // the caller may sleep.
                if (time_.timeScale() > 0.0f) {
                    return 0.0;
                }
                break;
            default:
                return 0.0;
        }
    }
    return wake;
}

void World::runRoutines(bool endOfFrame) {
    // Routines started while this runs wait for the next pass.
    size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        RunningRoutine& r = *routines_[i];
        Component* owner = r.owner.get();
        // Routines of an inactive object are ended, not paused: activating the object again does
        // not resume them.
        if (owner == nullptr || !owner->gameObject().activeInHierarchy()) {
            r.owner = nullptr;
            continue;
        }
        if (!advanceRoutine(r, endOfFrame)) {
            r.owner = nullptr;
        }
    }
    // Entries are erased only after the walk, so the indexes above stay valid. This also clears
    // those marked by startRoutine and stopRoutines.
    routines_.erase(
        std::remove_if(routines_.begin(), routines_.end(), [](const auto& r) { return !r->owner; }),
        routines_.end());
}

}  // namespace engine
