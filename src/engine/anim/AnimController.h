#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/anim/AnimClip.h"

namespace engine {

struct AnimCondition {
    std::string parameter;
    bool value = true;
};

struct AnimTransition {
    std::string from;  // a state name, or "any" for every state but the target itself
    std::string to;
    std::vector<AnimCondition> conditions;  // all must hold
    bool exitTime = false;                  // also waits until the current clip has played once
};

struct AnimState {
    std::string name;
    AnimClip clip;
};

// An animator's state machine, as read from content/anim/<path>.json (see content/anim/README.md).
struct AnimatorController {
    std::string path;
    std::map<std::string, bool> parameters;  // with their defaults
    std::vector<AnimState> states;
    size_t defaultState = 0;
    std::vector<AnimTransition> transitions;  // checked in file order; the first that holds wins

    const AnimState* state(const std::string& name) const;
};

// The named animations of a skeletal-animation stand-in.
struct SkeletonData {
    std::string path;
    std::map<std::string, AnimClip> animations;

    const AnimClip* animation(const std::string& name) const;
};

// Reading from parsed documents; `path` names the resource in messages. Throw AnimContentError.
std::shared_ptr<const AnimatorController> parseAnimatorController(const nlohmann::json& doc,
                                                                  const std::string& path);
std::shared_ptr<const SkeletonData> parseSkeletonData(const nlohmann::json& doc,
                                                      const std::string& path);

// Loads by resource path from <contentDir>/anim/<path>.json; documents stay shared while in use.
// Throw AnimContentError for a missing or bad file.
std::shared_ptr<const AnimatorController> loadAnimatorController(const std::string& contentDir,
                                                                 const std::string& path);
std::shared_ptr<const SkeletonData> loadSkeletonData(const std::string& contentDir,
                                                     const std::string& path);

}  // namespace engine
