#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/object/Component.h"

namespace engine {

struct AnimatorController;

// A state machine from content: states play clips of keyframed properties, transitions follow named
// boolean parameters, clip events call operations by name. Normal mode runs on scaled time,
// unscaled mode on real time (so a pause panel animates while the game is frozen).
class Animator : public Component {
public:
    enum class UpdateMode { Normal, UnscaledTime };

    void setBool(const std::string& name, bool value);
    bool getBool(const std::string& name) const;
    UpdateMode updateMode() const { return updateMode_; }
    void setUpdateMode(UpdateMode m) { updateMode_ = m; }
    // Whether the current state has the given name.
    bool isInState(const std::string& state) const { return currentState_ == state; }
    const std::string& currentState() const { return currentState_; }
    float stateTime() const { return stateTime_; }

    void start() override;
    void update() override;

    // Scene fields.
    std::string controllerPath_;  // content/anim/<path>.json
    UpdateMode updateMode_ = UpdateMode::Normal;

    // Set by the animation system.
    std::shared_ptr<const AnimatorController> controller;
    std::map<std::string, bool> bools;
    std::string currentState_;
    float stateTime_ = 0.0f;
    size_t nextEvent_ = 0;
};

// Stand-in for a skeletal-animation player: named animations on numbered tracks, looping or not.
// Content gives each animation a clip like the animator's; tracks play independently.
class SkeletonAnimation : public Component {
public:
    struct Track {
        std::string animation;
        bool loop = false;
        float time = 0.0f;
        bool active = false;
    };

    void setAnimation(int track, const std::string& name, bool loop);
    void clearTrack(int track);
    const Track* track(int index) const;
    bool hasAnimation(const std::string& name) const;

    void update() override;

    // Scene fields.
    std::string skeletonPath_;                // content/anim/<path>.json with "animations"
    std::vector<std::string> animationNames_;  // names known without a content file
    std::string startAnimation_;              // played on track 0 at start, if any
    bool startLoop_ = true;

    void start() override;

    std::vector<Track> tracks;
};

}  // namespace engine
