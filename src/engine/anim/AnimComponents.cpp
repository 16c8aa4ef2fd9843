#include "engine/anim/Animator.h"
#include "engine/scene/FieldValues.h"

namespace engine {

void Animator::setBool(const std::string& name, bool value) { bools[name] = value; }

bool Animator::getBool(const std::string& name) const {
    auto it = bools.find(name);
    return it != bools.end() && it->second;
}

void Animator::start() {}

void Animator::update() {}

void SkeletonAnimation::setAnimation(int index, const std::string& name, bool loop) {
    if (index < 0) {
        return;
    }
    if (static_cast<size_t>(index) >= tracks.size()) {
        tracks.resize(static_cast<size_t>(index) + 1);
    }
    tracks[static_cast<size_t>(index)] = {name, loop, 0.0f, true};
}

void SkeletonAnimation::clearTrack(int index) {
    if (index >= 0 && static_cast<size_t>(index) < tracks.size()) {
        tracks[static_cast<size_t>(index)] = {};
    }
}

const SkeletonAnimation::Track* SkeletonAnimation::track(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= tracks.size() || !tracks[static_cast<size_t>(index)].active) {
        return nullptr;
    }
    return &tracks[static_cast<size_t>(index)];
}

bool SkeletonAnimation::hasAnimation(const std::string& name) const {
    for (const auto& n : animationNames_) {
        if (n == name) {
            return true;
        }
    }
    return false;
}

void SkeletonAnimation::start() {
    if (!startAnimation_.empty()) {
        setAnimation(0, startAnimation_, startLoop_);
    }
}

void SkeletonAnimation::update() {}

namespace {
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
}  // namespace

void registerAnimComponents() {
    {
        ComponentBuilder<Animator> b("Animator");
        b.field("controller", &Animator::controllerPath_);
        b.custom("updateMode", readMode, [](const Animator& from, Animator& to) { to.updateMode_ = from.updateMode_; });
        b.registerType();
    }
    {
        ComponentBuilder<SkeletonAnimation> b("SkeletonAnimation");
        b.field("skeleton", &SkeletonAnimation::skeletonPath_)
            .field("animations", &SkeletonAnimation::animationNames_)
            .field("startAnimation", &SkeletonAnimation::startAnimation_)
            .field("startLoop", &SkeletonAnimation::startLoop_);
        b.registerType();
    }
}

}  // namespace engine
