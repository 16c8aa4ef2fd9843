/*
 * Registers the Animator and SkeletonAnimation component types, with the functions that read their
 * scene fields and copy them between components. A reader stores the path, loads the document it
 * names and tests its clips against the object, so a component that gets through already holds its
 * document. Bad values, bad files and clips that do not fit the object all leave the readers as
 * FieldError.
 */
#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/object/GameObject.h"
#include "engine/scene/FieldValues.h"

namespace engine {

namespace {

// A value that is not a string matches neither name, so a number or null ends in the same error as
// an unknown word.
void readMode(Animator& a, const nlohmann::json& v, FieldReader&) {
    std::string s = v.is_string() ? v.get<std::string>() : "";
    if (s == "normal") {
        a.updateMode_ = Animator::UpdateMode::Normal;
    } else if (s == "unscaled") {
        a.updateMode_ = Animator::UpdateMode::UnscaledTime;
    } else {
        throw FieldError("expected \"normal\" or \"unscaled\", found " + v.dump());
    }
}

// Content problems surface when the scene loads, with the scene file, object and field named.
void checkClip(const AnimClip& clip, GameObject& owner, const std::string& where) {
    // Targets depend on the owner and its children as they stand at this moment; events depend
    // only on the component types in the build, so the second check needs no owner.
    if (auto problem = checkClipTargets(clip, owner)) {
        throw FieldError(where + ": " + *problem);
    }
    if (auto problem = checkClipEvents(clip)) {
        throw FieldError(where + ": " + *problem);
    }
}

void readController(Animator& a, const nlohmann::json& v, FieldReader& r) {
    if (!v.is_string()) {
        throw FieldError("expected a controller path, found " + v.dump());
    }
    a.controllerPath_ = v.get<std::string>();
    try {
        a.controller_ = loadAnimatorController(r.resources().contentDir(), a.controllerPath_);
    } catch (const AnimContentError& e) {
        throw FieldError(e.what());
    }
    // Tests the clips of all states, even of those no transition leads to; the first problem ends
    // the read.
    for (const AnimState& s : a.controller_->states) {
        checkClip(s.clip, a.gameObject(),
                  "controller \"" + a.controllerPath_ + "\", state \"" + s.name + "\"");
    }
}

void readSkeleton(SkeletonAnimation& s, const nlohmann::json& v, FieldReader& r) {
    if (!v.is_string()) {
        throw FieldError("expected a skeleton path, found " + v.dump());
    }
    s.skeletonPath_ = v.get<std::string>();
    try {
        s.skeleton_ = loadSkeletonData(r.resources().contentDir(), s.skeletonPath_);
    } catch (const AnimContentError& e) {
        throw FieldError(e.what());
    }
    for (const auto& [name, clip] : s.skeleton_->animations) {
        checkClip(clip, s.gameObject(),
                  "skeleton \"" + s.skeletonPath_ + "\", animation \"" + name + "\"");
    }
}

}  // namespace

void registerAnimComponents() {
    {
        ComponentBuilder<Animator> b("Animator");
        // Copying takes the pointer along with the path, so both components share one read-only
        // document and the copy's ensureController() has nothing to load.
        b.custom("controller", readController, [](const Animator& from, Animator& to) {
            to.controllerPath_ = from.controllerPath_;
            to.controller_ = from.controller_;
        });
        b.custom("updateMode", readMode,
                 [](const Animator& from, Animator& to) { to.updateMode_ = from.updateMode_; });
        b.registerType();
    }
    {
        ComponentBuilder<SkeletonAnimation> b("SkeletonAnimation");
        b.custom("skeleton", readSkeleton,
                 [](const SkeletonAnimation& from, SkeletonAnimation& to) {
                     to.skeletonPath_ = from.skeletonPath_;
                     to.skeleton_ = from.skeleton_;
                 });
        b.field("animations", &SkeletonAnimation::animationNames_)
            .field("startAnimation", &SkeletonAnimation::startAnimation_)
            .field("startLoop", &SkeletonAnimation::startLoop_);
        b.registerType();
    }
}

}  // namespace engine
