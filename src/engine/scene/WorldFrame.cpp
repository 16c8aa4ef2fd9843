// The frame loop and scene switches.
#include "engine/scene/World.h"

#include <algorithm>
#include <exception>
#include <limits>

#include "engine/log/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneLibrary.h"
#include "engine/scene/WorldInternals.h"

namespace engine {

// ----- frame

void World::runStarts() {
    // Repeats until nothing is queued, so objects made by a start hook get their own start in the
    // same call.
    while (!pendingStarts_.empty()) {
        // The two lists trade their storage, so a frame of new objects allocates nothing.
        std::vector<Ref<Component>> list;
        // Takes the spare storage, then trades it for the queue: new starts go into the empty list
        // while this one is walked.
        list.swap(startsRunning_);
        list.clear();
        list.swap(pendingStarts_);
        for (auto& ref : list) {
            Component* c = ref.get();
            // A hidden component is dropped here, not kept; objectActivated queues it again when
            // its object is shown.
            if (c == nullptr || c->started_ || !c->gameObject().activeInHierarchy()) {
                continue;
            }
            // Set before the call, so a start that throws is not tried again and the component
            // still gets its updates.
            c->started_ = true;
            callHook(*c, "start", [c] { c->start(); });
        }
        list.clear();
        startsRunning_.swap(list);
    }
}

void World::fixedSteps() {
    // Uses scaled time, so a time scale of 0 runs no steps. A frame two and a half steps long runs
    // two and leaves half a step for the next frame; time beyond eight steps is carried over as
    // well.
    accumulator_ += time_.deltaTime_;
    int steps = 0;
    // A long frame runs at most a few steps, so a stall never snowballs.
    while (accumulator_ >= Time::kFixedDeltaTime - 1e-6f && steps < 8) {
        accumulator_ -= Time::kFixedDeltaTime;
        ++steps;
        // Repeated for each step, so that objects created in one step are started before the next.
        runStarts();
        time_.inFixedStep_ = true;
        perStep_.visit([this](Component& c) {
            if (c.started_) {
                callHook(c, "per-step", [&c] { c.fixedUpdate(); });
            }
        });
        // Physics moves after the per-step hooks, so it works with what they set, and contacts are
        // delivered before another step can change them.
        physics_.step(Time::kFixedDeltaTime);
        deliverContacts();
        time_.inFixedStep_ = false;
    }
    // The small tolerance in the loop test can run a step slightly early and leave a tiny negative
    // rest.
    if (accumulator_ < 0.0f) {
        accumulator_ = 0.0f;
    }
}

void World::deliverContacts() {
    physics_.takeContacts(contacts_);
    for (const ContactEvent& e : contacts_) {
        GameObject* a = e.a.get();
        GameObject* b = e.b.get();
        if (a == nullptr || b == nullptr) {
            continue;
        }
        auto deliver = [&](GameObject& self, GameObject& other, Vec2 normal) {
            Collision collision{&other, e.point, normal};
            // Counted by index because a hook may add components to the object.
            for (size_t k = 0; k < self.components_.size(); ++k) {
                Component* c = self.components_[k].get();
                // Checked again for each component, so once a hook hides the object the rest of it
                // hears nothing more.
                if (!c->awoken_ || !self.activeInHierarchy()) {
                    continue;
                }
                if (e.trigger) {
                    callHook(*c, "trigger-begin", [&] { c->onTriggerEnter(other); });
                } else {
                    callHook(*c, "collision-begin", [&] { c->onCollisionEnter(collision); });
                }
            }
        };
        // Objects are only freed at the end of the frame, so both sides are still there.
        deliver(*a, *b, e.normal);
        // The normal is turned round for the second object, so each side gets it relative to
        // itself.
        deliver(*b, *a, e.normal * -1.0f);
    }
}

void World::runUpdates() {
    // Components queued by the fixed steps or by contacts get their start before their first
    // update.
    runStarts();
    perFrame_.visit([this](Component& c) {
        if (c.started_) {
            callHook(c, "per-frame", [&c] { c.update(); });
        }
    });
}

void World::step(float unscaledDeltaTime) {
    // A negative length counts as 0. A frame of 0.25 s is cut to 0.1 s; at a time scale of 0.5
    // that moves time() by 0.05 and the real time by 0.1.
    float dt = std::min(std::max(unscaledDeltaTime, 0.0f), Time::kMaxFrameTime);
    time_.unscaledDeltaTime_ = dt;
    time_.deltaTime_ = dt * time_.timeScale_;
    time_.time_ += time_.deltaTime_;
    time_.realtime_ += dt;
    ++time_.frameCount_;

    // Systems added while this runs start with the next frame.
    for (size_t i = 0, n = frameSystems_.size(); i < n; ++i) {
        frameSystems_[i]->frameStart(*this);
    }
    runStarts();
    fixedSteps();
    runUpdates();
    runInvocations();
    runRoutines(false);
    // Sits between the two routine passes and ahead of removePending, so an object that falls due
    // still exists for the end-of-frame routines and goes in the same frame.
    runTimedRemovals();
    runRoutines(true);
    removePending();
    if (pendingScene_) {
        std::string name = *pendingScene_;
        // Cleared before the load, so that a loadScene call from a hook of the new scene is kept
        // for the next frame.
        pendingScene_.reset();
        performSceneLoad(name, false);
    }
    input_.endFrame();
}

// Survivors are moved down in place. At time 4 with removals due at 3, 7 and 5, the first is
// destroyed, the others take slots 0 and 1, and the next due time becomes 5.
void World::runTimedRemovals() {
    // Nothing is due before the earliest time listed, so most frames leave the list alone.
    if (time_.time() < nextTimedRemoval_ - 1e-9) {
        return;
    }
    double next = std::numeric_limits<double>::infinity();
    size_t kept = 0;
    for (size_t i = 0; i < timedRemovals_.size(); ++i) {
        auto& entry = timedRemovals_[i];
        GameObject* o = entry.first.get();
        if (o == nullptr) {
            continue;
        }
        if (time_.time() >= entry.second - 1e-9) {
            // A destroy without delay does not touch timedRemovals_, so the list can be walked
            // while it is called.
            destroy(*o);
            continue;
        }
        next = std::min(next, entry.second);
        if (kept != i) {
            timedRemovals_[kept] = std::move(entry);
        }
        ++kept;
    }
    timedRemovals_.resize(kept);
    nextTimedRemoval_ = next;
}

FrameSystem& World::addFrameSystem(std::unique_ptr<FrameSystem> system) {
    frameSystems_.push_back(std::move(system));
    return *frameSystems_.back();
}

void World::stepFrames(int frames, float unscaledDeltaTime) {
    for (int i = 0; i < frames; ++i) {
        step(unscaledDeltaTime);
    }
}

void World::applicationFocus(bool focused) {
    forEachActiveComponent([this, focused](Component& c) {
        // A component that has not had its creation hook yet is not told.
        if (c.awoken_) {
            callHook(c, "focus", [&c, focused] { c.onApplicationFocus(focused); });
        }
    });
}

void World::applicationPause(bool paused) {
    forEachActiveComponent([this, paused](Component& c) {
        if (c.awoken_) {
            callHook(c, "pause", [&c, paused] { c.onApplicationPause(paused); });
        }
    });
}

// ----- scenes

bool World::loadScene(const std::string& name) {
    if (!scenes_->has(name)) {
        Log::warn("scene: no scene named \"" + name + "\" in this build; staying in \"" +
                  activeScene_ + "\"");
        return false;
    }
    // A later call in the same frame replaces the earlier name.
    pendingScene_ = name;
    return true;
}

// Frees the objects of the current scene at once, so it must not be called from a hook of one of
// them.
void World::loadSceneNow(const std::string& name) {
    if (!scenes_->has(name)) {
        throw SceneError("scene: no scene named \"" + name + "\" in this build");
    }
    performSceneLoad(name, true);
}

void World::performSceneLoad(const std::string& name, bool throwOnError) {
    // A scene with bad content is refused before anything of the current scene goes. A load at
    // start-up has nothing to keep, and a failed build leaves nothing behind, so it skips the
    // proof.
    if (!throwOnError) {
        try {
            scenes_->validate(name);
        } catch (const SceneError& e) {
            Log::warn(std::string(e.what()) + "; staying in \"" + activeScene_ + "\"");
            return;
        }
    }
    // Collected as handles first, because removal changes objects_ and a removal hook may take
    // other objects with it.
    std::vector<Ref<GameObject>> leaving;
    for (auto& o : objects_) {
        if (o->transform().parent() == nullptr && !o->survivesLoad_) {
            leaving.push_back(o->ref());
        }
    }
    for (auto& r : leaving) {
        if (GameObject* o = r.get()) {
            removeNow(*o);
        }
    }
    // Removal hooks may have marked objects that are now freed. The pointers are only compared,
    // never followed; marked objects that survive stay listed.
    removals_.erase(std::remove_if(removals_.begin(), removals_.end(),
                                   [this](GameObject* o) {
                                       return std::none_of(
                                           objects_.begin(), objects_.end(),
                                           [o](const auto& p) { return p.get() == o; });
                                   }),
                    removals_.end());
    invocations_.erase(std::remove_if(invocations_.begin(), invocations_.end(),
                                      [](const Invocation& i) { return !i.target; }),
                       invocations_.end());
    // Set before the scene is built, so its creation hooks already read the new name.
    activeScene_ = name;
    input_.sceneLoaded();
    scenes_->instantiateScene(name);
}

}  // namespace engine
