/*
 * Plays skeleton clips on numbered tracks of one game object. The skeleton is loaded on first
 * need, and each track pairs a clip player with a record of name, loop, time and activity.
 * setAnimation fills a track, update moves the active ones on by the frame's delta time, and
 * clearTrack resets one. A name found only in the name list still plays as a record: its time
 * runs, but no clip poses the object.
 */
#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

bool SkeletonAnimation::ensureSkeleton() {
    // A failed load is remembered, so later calls neither read the content again nor repeat the
    // warning.
    if (!skeleton_ && !loadFailed_ && !skeletonPath_.empty()) {
        try {
            skeleton_ = loadSkeletonData(world().resources().contentDir(), skeletonPath_);
        } catch (const AnimContentError& e) {
            loadFailed_ = true;
            Log::warn(std::string("anim: skeleton of \"") + gameObject().name() +
                      "\": " + e.what());
        }
    }
    return skeleton_ != nullptr;
}

bool SkeletonAnimation::hasAnimation(const std::string& name) const {
    if (skeleton_ && skeleton_->animation(name) != nullptr) {
        return true;
    }
    return std::find(animationNames_.begin(), animationNames_.end(), name) != animationNames_.end();
}

void SkeletonAnimation::setAnimation(int index, const std::string& name, bool loop) {
    if (index < 0) {
        Log::warn("anim: \"" + gameObject().name() + "\" has no track " + std::to_string(index));
        return;
    }
    ensureSkeleton();
    if (!hasAnimation(name)) {
        Log::warn("anim: \"" + gameObject().name() + "\" has no animation \"" + name + "\"");
        return;
    }
    Playing& playing = tracks_[index];
    playing.info = {name, loop, 0.0f, true};
    const AnimClip* clip = skeleton_ ? skeleton_->animation(name) : nullptr;
    if (clip != nullptr) {
        playing.player.play(*clip, gameObject(), loop);
        // The first frame shows at once, not a frame late.
        playing.player.applyPose();
    } else {
        // Stops the clip an earlier call left here; otherwise update would go on advancing it
        // under the new name.
        playing.player.stop();
    }
}

void SkeletonAnimation::clearTrack(int index) {
    auto it = tracks_.find(index);
    if (it != tracks_.end()) {
        // The entry is reset, not erased: a clip event fired from update may lead here, and
        // erasing would remove the element that loop is using.
        it->second.info = {};
        it->second.player.stop();
    }
}

const SkeletonAnimation::Track* SkeletonAnimation::track(int index) const {
    auto it = tracks_.find(index);
    return it != tracks_.end() && it->second.info.active ? &it->second.info : nullptr;
}

void SkeletonAnimation::awake() {
    ensureSkeleton();
}

void SkeletonAnimation::start() {
    if (!startAnimation_.empty()) {
        setAnimation(0, startAnimation_, startLoop_);
    }
}

void SkeletonAnimation::update() {
    float dt = world().time().deltaTime();
    for (auto& [index, playing] : tracks_) {
        if (!playing.info.active) {
            continue;
        }
        if (playing.player.playing()) {
            playing.player.advance(dt);
            playing.info.time = playing.player.time();
        } else {
            playing.info.time += dt;
        }
    }
}

}  // namespace engine
