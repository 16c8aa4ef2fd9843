#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/AnimController.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/object/Component.h"

namespace engine {

// A state machine from content: states play clips of keyframed properties, transitions follow named
// boolean parameters, clip events call operations by name. Normal mode runs on scaled time,
// unscaled mode on real time (so a pause panel animates while the game is frozen).
class Animator final : public Component {
  public:
    enum class UpdateMode { Normal, UnscaledTime };

    // Parameters keep the values code gave them even before the controller is read.
    void setBool(const std::string& name, bool value);
    bool getBool(const std::string& name) const;
    UpdateMode updateMode() const { return updateMode_; }
    void setUpdateMode(UpdateMode m) { updateMode_ = m; }
    // Whether the current state has the given name.
    bool isInState(const std::string& state) const { return currentState_ == state; }
    const std::string& currentState() const { return currentState_; }
    // Seconds since the current state was entered.
    float stateTime() const { return player_.time(); }
    const AnimatorController* controller() const { return controller_.get(); }
    // Replaces the controller and restarts at its default state.
    void setController(std::shared_ptr<const AnimatorController> controller);

    void awake() override;
    // Every activation starts again from the default state; parameters are kept.
    void onEnable() override;
    void update() override;

    // Scene fields.
    std::string controllerPath_;  // content/anim/<path>.json
    UpdateMode updateMode_ = UpdateMode::Normal;
    std::shared_ptr<const AnimatorController> controller_;

  private:
    bool ensureController();
    void enterState(const AnimState& state);
    const AnimTransition* transitionThatHolds() const;

    std::map<std::string, bool> bools_;
    std::set<std::string> unknownParameters_;
    std::string currentState_;
    const AnimState* state_ = nullptr;
    // No transition held at the last check, and none could begin to hold without a parameter or
    // the state changing (none waits on the clip's end): the check can be skipped.
    mutable bool settled_ = false;
    ClipPlayer player_;
    bool loadFailed_ = false;
};

// Stand-in for a skeletal-animation player: named animations on numbered tracks, looping or not.
// Content gives each animation a clip like the animator's; tracks play independently, higher
// tracks writing over lower ones, on scaled time.
class SkeletonAnimation final : public Component {
  public:
    struct Track {
        std::string animation;
        bool loop = false;
        float time = 0.0f;
        bool active = false;
    };

    // Plays from the start; a finished animation that does not loop holds its last frame. A name
    // the skeleton lacks is a log line and changes nothing.
    void setAnimation(int track, const std::string& name, bool loop);
    // Stops the track; the pose it left stays.
    void clearTrack(int track);
    const Track* track(int index) const;
    bool hasAnimation(const std::string& name) const;
    const SkeletonData* skeleton() const { return skeleton_.get(); }

    void awake() override;
    void start() override;
    void update() override;

    // Scene fields.
    std::string skeletonPath_;                 // content/anim/<path>.json with "animations"
    std::vector<std::string> animationNames_;  // names known without a content file
    std::string startAnimation_;               // played on track 0 at start, if any
    bool startLoop_ = true;
    std::shared_ptr<const SkeletonData> skeleton_;

  private:
    struct Playing {
        Track info;
        ClipPlayer player;
    };
    bool ensureSkeleton();

    // A map keeps each track where it is while an event starts another.
    std::map<int, Playing> tracks_;
    bool loadFailed_ = false;
};

}  // namespace engine
