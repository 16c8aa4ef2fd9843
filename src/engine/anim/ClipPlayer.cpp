#include "engine/anim/ClipPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"

namespace engine {

namespace {
// A pathological clip (tiny duration, huge frame) must not spin; later passes are skipped.
constexpr int kMaxPassesPerFrame = 64;

// "HUD/Panel/Icon" finds "HUD" in the world, then "Panel/Icon" below it. Without a slash the whole
// path is the name of the object.
GameObject* findScenePath(World& world, const std::string& path) {
    size_t slash = path.find('/');
    GameObject* root = world.find(path.substr(0, slash));
    if (root == nullptr || slash == std::string::npos) {
        return root;
    }
    return findRelative(*root, path.substr(slash + 1));
}
}  // namespace

void ClipPlayer::play(const AnimClip& clip, GameObject& root, bool loop) {
    ++generation_;
    clip_ = &clip;
    loop_ = loop;
    root_ = root.ref();
    time_ = 0.0f;
    pass_ = 0;
    nextEvent_ = 0;
    targets_.clear();
    starts_.clear();
    for (const AnimTrack& track : clip.tracks) {
        GameObject* o = findRelative(root, track.path);
        targets_.push_back(o != nullptr ? o->ref() : Ref<GameObject>());
        starts_.push_back(track.fromCurrent && o != nullptr ? currentTrackValue(track, *o)
                                                            : std::array<float, 4>{});
    }
}

void ClipPlayer::stop() {
    ++generation_;
    clip_ = nullptr;
    targets_.clear();
    starts_.clear();
}

float ClipPlayer::localTime() const {
    if (!loop_) {
        return std::min(time_, clip_->duration);
    }
    // Guards the fmod below, which has no usable result for a zero divisor. With duration 2, a
    // time of 5 gives 1 in a loop and 2 when the clip plays once.
    if (clip_->duration <= 0.0f) {
        return 0.0f;
    }
    return std::fmod(time_, clip_->duration);
}

// time_ counts on across loops, while pass_ and nextEvent_ remember which events are done. Looping
// a 1 s clip from 0.9 with dt 0.3 gives end 1.2: pass 0 fires what is left up to its end, then
// pass 1 fires events up to about 0.2. Even a dt of 0 fires events at time 0 after play().
void ClipPlayer::advance(float dt) {
    if (clip_ == nullptr) {
        return;
    }
    const uint64_t generation = generation_;
    const AnimClip& clip = *clip_;
    const float end = time_ + std::max(dt, 0.0f);
    const bool wraps = loop_ && clip.duration > 0.0f;
    for (int passes = 0;; ++passes) {
        float passStart = wraps ? static_cast<float>(pass_) * clip.duration : 0.0f;
        float local = end - passStart;
        while (nextEvent_ < clip.events.size() && clip.events[nextEvent_].time <= local) {
            // The index moves on before the call, so an event is not fired twice.
            const AnimEvent& event = clip.events[nextEvent_++];
            fire(event);
            // The event started or stopped a clip, so `clip` may be gone and time_ belongs to the
            // new one; writing either the time or the pose would spoil it.
            if (generation_ != generation) {
                return;
            }
        }
        if (!wraps || local < clip.duration) {
            break;
        }
        if (passes + 1 >= kMaxPassesPerFrame) {
            // Jumps to the pass that holds `end`. With duration 0.25 and end 20.1 that is pass 80
            // with a rest of about 0.1, and the next event is the first one later than that.
            pass_ = static_cast<int64_t>(end / clip.duration);
            float rest = end - static_cast<float>(pass_) * clip.duration;
            nextEvent_ = static_cast<size_t>(
                std::upper_bound(clip.events.begin(), clip.events.end(), rest,
                                 [](float t, const AnimEvent& e) { return t < e.time; }) -
                clip.events.begin());
            break;
        }
        ++pass_;
        nextEvent_ = 0;
    }
    time_ = end;
    applyPose();
}

void ClipPlayer::applyPose() const {
    if (clip_ != nullptr) {
        applyAnimClip(*clip_, targets_, starts_, localTime());
    }
}

void ClipPlayer::fire(const AnimEvent& event) const {
    GameObject* root = root_.get();
    if (root == nullptr) {
        return;
    }
    // A scene path wins over a relative one; with neither, the empty relative path names the root
    // itself.
    GameObject* target = event.object.empty() ? findRelative(*root, event.path)
                                              : findScenePath(root->world(), event.object);
    std::string what =
        "anim: event " + event.component + "." + event.operation + " of \"" + root->name() + "\"";
    if (target == nullptr) {
        Log::warn(what + ": no object \"" + (event.object.empty() ? event.path : event.object) +
                  "\"");
        return;
    }
    for (const auto& c : target->components()) {
        const ComponentType* type = c->type();
        // Only the first component of the named type counts. If it lacks the operation the search
        // stops and the warning below is logged.
        if (type == nullptr || type->name != event.component) {
            continue;
        }
        const MethodInfo* method = type->method(event.operation);
        if (method == nullptr) {
            break;
        }
        // The call may replace the clip that holds this event, so nothing of it is read after.
        Component& component = *c;
        std::string operation = event.operation;
        std::string argument = event.argument.value_or("");
        target->world().callHook(component, operation.c_str(),
                                 [&] { method->call(component, argument); });
        // Leaves the loop at once, as the call may have changed the object's components.
        return;
    }
    Log::warn(what + ": \"" + target->name() + "\" has no " + event.component + "." +
              event.operation);
}

}  // namespace engine
