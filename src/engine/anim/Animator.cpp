/*
 * Runs the animator's state machine on top of a ClipPlayer. Enabling the component enters the
 * default state; after that each update takes at most one transition and then advances the clip.
 * state_ and the player point into the document that controller_ owns, so they must be reset
 * whenever it is replaced. Parameter values live in bools_, apart from the controller, and
 * changing one clears settled_ so that transitions are checked again.
 */
#include "engine/anim/Animator.h"

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

void Animator::setBool(const std::string& name, bool value) {
    bools_[name] = value;
    settled_ = false;
    // The value is stored even when the controller lacks the name. The insert succeeds once per
    // name, which keeps a call made every frame from filling the log.
    if (controller_ && controller_->parameters.count(name) == 0 &&
        unknownParameters_.insert(name).second) {
        Log::warn("anim: controller \"" + controllerPath_ + "\" of \"" + gameObject().name() +
                  "\" has no parameter \"" + name + "\"");
    }
}

bool Animator::getBool(const std::string& name) const {
    auto it = bools_.find(name);
    if (it != bools_.end()) {
        return it->second;
    }
    if (controller_) {
        auto p = controller_->parameters.find(name);
        return p != controller_->parameters.end() && p->second;
    }
    return false;
}

// A null controller makes ensureController() load the one at controllerPath_, if a path is set. On
// an inactive object no state is entered here; onEnable() does that later.
void Animator::setController(std::shared_ptr<const AnimatorController> controller) {
    // The old document stays alive until the new state has taken over from its clip.
    auto previous = std::move(controller_);
    controller_ = std::move(controller);
    loadFailed_ = false;
    state_ = nullptr;
    currentState_.clear();
    player_.stop();
    if (ensureController() && gameObject().activeInHierarchy()) {
        enterState(controller_->states[controller_->defaultState]);
    }
}

bool Animator::ensureController() {
    if (!controller_ && !loadFailed_ && !controllerPath_.empty()) {
        try {
            controller_ = loadAnimatorController(world().resources().contentDir(), controllerPath_);
        } catch (const AnimContentError& e) {
            // A failed load is not tried again until setController() clears this flag, so the
            // warning appears once.
            loadFailed_ = true;
            Log::warn(std::string("anim: animator of \"") + gameObject().name() +
                      "\": " + e.what());
            return false;
        }
        for (const AnimState& s : controller_->states) {
            if (auto problem = checkClipTargets(s.clip, gameObject())) {
                Log::warn("anim: controller \"" + controllerPath_ + "\", state \"" + s.name +
                          "\": " + *problem);
            }
        }
    }
    if (!controller_) {
        return false;
    }
    for (const auto& [name, value] : controller_->parameters) {
        // emplace leaves existing entries alone, so a value set through setBool() before the load
        // wins over the default.
        bools_.emplace(name, value);
    }
    settled_ = false;
    return true;
}

void Animator::awake() {
    ensureController();
}

// The pose is first written by the next per-frame call, which comes before anything is drawn;
// writing it here could switch objects on and off while their scene is still being created.
void Animator::onEnable() {
    if (ensureController()) {
        enterState(controller_->states[controller_->defaultState]);
    }
}

// `state` must be an element of controller_->states, because its address and that of its clip are
// kept.
void Animator::enterState(const AnimState& state) {
    state_ = &state;
    currentState_ = state.name;
    settled_ = false;
    player_.play(state.clip, gameObject(), state.clip.loop);
}

const AnimTransition* Animator::transitionThatHolds() const {
    if (settled_) {
        return nullptr;
    }
    bool timed = false;
    for (const AnimTransition& t : controller_->transitions) {
        // "any" leaves out the transition's own target, or a state whose condition stays true
        // would restart every frame.
        bool fromHere = t.from == "any" ? t.to != currentState_ : t.from == currentState_;
        timed = timed || (fromHere && t.exitTime);
        // A clip of 1 s advanced by 0.3 s a frame stands at 0.9 after three frames and 1.2 after
        // four, so the fifth check is the first to let the transition go.
        if (!fromHere || (t.exitTime && player_.time() < state_->clip.duration)) {
            continue;
        }
        bool holds = true;
        for (const AnimCondition& c : t.conditions) {
            holds = holds && getBool(c.parameter) == c.value;
        }
        if (holds) {
            return &t;
        }
    }
    // A transition that waits on time can begin to hold with no parameter changing, so the check
    // has to go on while one leaves the current state.
    settled_ = !timed;
    return nullptr;
}

void Animator::update() {
    if (state_ == nullptr) {
        return;
    }
    const Time& time = world().time();
    float dt =
        updateMode_ == UpdateMode::UnscaledTime ? time.unscaledDeltaTime() : time.deltaTime();
    // One transition per frame, so a cycle of transitions that all hold cannot spin.
    if (const AnimTransition* t = transitionThatHolds()) {
        enterState(*controller_->state(t->to));
    }
    // Comes last because an event fired in here may replace the controller and the state.
    player_.advance(dt);
}

}  // namespace engine
