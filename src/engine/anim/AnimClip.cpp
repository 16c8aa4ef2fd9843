#include "engine/anim/AnimClip.h"
#include "engine/anim/AnimJson.h"

#include <algorithm>
#include <initializer_list>

#include <nlohmann/json.hpp>

#include "engine/object/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldValues.h"
#include "engine/ui/UiElements.h"

namespace engine {

using nlohmann::json;

using animjson::allowOnly;
using animjson::number;
using animjson::text;

namespace {

struct PropertyName {
    const char* name;
    AnimProperty property;
};

// The names a track's "property" may have. A new property needs an entry here as well as cases in
// readValue and applyTrack, or parseTrack refuses it as unknown.
constexpr PropertyName kProperties[] = {
    {"position", AnimProperty::Position},     {"anchoredPosition", AnimProperty::AnchoredPosition},
    {"scale", AnimProperty::Scale},           {"rotation", AnimProperty::Rotation},
    {"color", AnimProperty::Color},           {"alpha", AnimProperty::Alpha},
    {"fillAmount", AnimProperty::FillAmount}, {"active", AnimProperty::Active},
};

// Reads one key's value into `out`; returns how many numbers it holds.
int readValue(AnimProperty property, const json& v, std::array<float, 4>& out,
              const std::string& where) {
    // `sizes` lists the accepted array lengths. None may exceed the four places in `out`, since
    // the loop writes one place for each number.
    auto numbers = [&](std::initializer_list<size_t> sizes, const char* shape) {
        if (!v.is_array() || std::find(sizes.begin(), sizes.end(), v.size()) == sizes.end()) {
            throw AnimContentError(where + ": expected " + shape + ", found " + v.dump());
        }
        for (size_t i = 0; i < v.size(); ++i) {
            out[i] = number(v[i], where);
        }
        return static_cast<int>(v.size());
    };
    switch (property) {
        case AnimProperty::Position:
            return numbers({2, 3}, "[x, y] or [x, y, z]");
        case AnimProperty::AnchoredPosition:
            return numbers({2}, "[x, y]");
        case AnimProperty::Scale:
            // A single number means the same scale on x and y. The returned size of 1 is how
            // applyTrack tells this from [x, y].
            if (v.is_number()) {
                out[0] = v.get<float>();
                return 1;
            }
            return numbers({2, 3}, "a number, [x, y] or [x, y, z]");
        case AnimProperty::Color:
            try {
                Color c = fields::parseColor(v);
                out = {c.r, c.g, c.b, c.a};
            } catch (const std::exception& e) {
                throw AnimContentError(where + ": " + e.what());
            }
            return 4;
        case AnimProperty::Active:
            if (!v.is_boolean()) {
                throw AnimContentError(where + ": expected true or false, found " + v.dump());
            }
            // Booleans are stored as 1 or 0 so that all properties share one key type; applyTrack
            // turns them back with a threshold of 0.5.
            out[0] = v.get<bool>() ? 1.0f : 0.0f;
            return 1;
        case AnimProperty::Rotation:
        case AnimProperty::Alpha:
        case AnimProperty::FillAmount:
            out[0] = number(v, where);
            return 1;
    }
    return 0;
}

AnimTrack parseTrack(const json& doc, const std::string& where) {
    allowOnly(doc, {"path", "property", "keys"}, where);
    AnimTrack track;
    track.path = text(doc, "path", where, false);
    std::string property = text(doc, "property", where, true);
    auto known = std::find_if(std::begin(kProperties), std::end(kProperties),
                              [&](const PropertyName& p) { return property == p.name; });
    if (known == std::end(kProperties)) {
        throw AnimContentError(where + ": unknown property \"" + property + "\"");
    }
    track.property = known->property;
    const json& keys = doc.contains("keys") ? doc["keys"] : animjson::kNothing;
    if (!keys.is_array() || keys.empty()) {
        throw AnimContentError(where + ": \"keys\" must be a list of [time, value]");
    }
    // Where a bad key is reported, rebuilt in one buffer: a clip has hundreds of keys.
    std::string at;
    int shape = 0;  // of the first key with a value of its own
    for (size_t i = 0; i < keys.size(); ++i) {
        at.assign(where).append(" key ").append(std::to_string(i));
        if (!keys[i].is_array() || keys[i].size() != 2) {
            throw AnimContentError(at + ": expected [time, value], found " + keys[i].dump());
        }
        AnimKey key;
        key.time = number(keys[i][0], at);
        if (key.time < 0.0f || (!track.keys.empty() && key.time < track.keys.back().time)) {
            throw AnimContentError(at + ": key times must start at 0 or later and not go back");
        }
        if (keys[i][1] == "current") {
            if (i > 0) {
                throw AnimContentError(at + ": only the first key may be \"current\"");
            }
            track.fromCurrent = true;
            track.keys.push_back(key);
            continue;
        }
        int size = readValue(track.property, keys[i][1], key.value, at);
        if (shape != 0 && size != shape) {
            throw AnimContentError(at + ": every key of a track must have the same shape");
        }
        shape = size;
        track.keys.push_back(key);
    }
    if (shape == 0) {
        throw AnimContentError(where +
                               ": a track that starts from \"current\" needs a key to go to");
    }
    track.size = shape;
    return track;
}

AnimEvent parseEvent(const json& doc, const std::string& where) {
    allowOnly(doc, {"time", "operation", "component", "object", "path", "argument"}, where);
    AnimEvent event;
    if (!doc.contains("time")) {
        throw AnimContentError(where + ": \"time\" is missing");
    }
    event.time = number(doc["time"], where);
    event.operation = text(doc, "operation", where, true);
    event.component = text(doc, "component", where, true);
    event.object = text(doc, "object", where, false);
    event.path = text(doc, "path", where, false);
    // Leaving out both is accepted; naming both would leave two possible targets.
    if (!event.object.empty() && !event.path.empty()) {
        throw AnimContentError(where + ": an event names either \"object\" or \"path\", not both");
    }
    if (doc.contains("argument")) {
        event.argument = text(doc, "argument", where, true);
    }
    if (event.time < 0.0f) {
        throw AnimContentError(where + ": an event's time cannot be negative");
    }
    return event;
}

// Hands fn a copy of each color the object shows and writes it back through the setter. That lets
// fn change one channel and keep the rest. An object with several of these components has all of
// them changed.
template <class Fn>
void forEachColor(GameObject& o, Fn fn) {
    if (auto* image = o.getComponent<Image>()) {
        Color c = image->color();
        fn(c);
        image->setColor(c);
    }
    if (auto* label = o.getComponent<Text>()) {
        Color c = label->color();
        fn(c);
        label->setColor(c);
    }
    if (auto* sprite = o.getComponent<SpriteRenderer>()) {
        Color c = sprite->color();
        fn(c);
        sprite->setColor(c);
    }
}

void applyTrack(const AnimTrack& track, GameObject& o, const std::array<float, 4>* start,
                float time) {
    std::array<float, 4> v = track.sample(time, start);
    Transform& t = o.transform();
    switch (track.property) {
        case AnimProperty::Position: {
            Vec3 p = t.localPosition();
            t.setLocalPosition({v[0], v[1], track.size == 3 ? v[2] : p.z});
            break;
        }
        case AnimProperty::AnchoredPosition:
            if (auto* rect = o.getComponent<RectTransform>()) {
                rect->setAnchoredPosition({v[0], v[1]});
            }
            break;
        case AnimProperty::Scale: {
            Vec3 s = t.localScale();
            if (track.size == 1) {
                t.setLocalScale({v[0], v[0], s.z});
            } else {
                t.setLocalScale({v[0], v[1], track.size == 3 ? v[2] : s.z});
            }
            break;
        }
        case AnimProperty::Rotation:
            t.setLocalRotation(Quat::fromEulerZ(v[0]));
            break;
        case AnimProperty::Color:
            forEachColor(o, [&](Color& c) { c = {v[0], v[1], v[2], v[3]}; });
            break;
        case AnimProperty::Alpha:
            forEachColor(o, [&](Color& c) { c.a = v[0]; });
            break;
        case AnimProperty::FillAmount:
            if (auto* image = o.getComponent<Image>()) {
                image->setFillAmount(v[0]);
            }
            break;
        case AnimProperty::Active: {
            bool active = v[0] > 0.5f;
            if (o.activeSelf() != active) {
                o.setActive(active);
            }
            break;
        }
    }
}

}  // namespace

std::array<float, 4> AnimTrack::sample(float time, const std::array<float, 4>* start) const {
    auto valueOf = [&](const AnimKey& k) -> const std::array<float, 4>& {
        return start != nullptr && &k == &keys.front() ? *start : k.value;
    };
    if (time <= keys.front().time) {
        return valueOf(keys.front());
    }
    if (time >= keys.back().time) {
        return keys.back().value;
    }
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const AnimKey& k) { return t < k.time; });
    const std::array<float, 4>& b = valueOf(*next);
    const std::array<float, 4>& a = valueOf(*(next - 1));
    if (property == AnimProperty::Active || next->time <= (next - 1)->time) {
        return a;
    }
    float f = (time - (next - 1)->time) / (next->time - (next - 1)->time);
    std::array<float, 4> out{};
    for (size_t i = 0; i < out.size(); ++i) {
        out[i] = a[i] + (b[i] - a[i]) * f;
    }
    return out;
}

std::array<float, 4> currentTrackValue(const AnimTrack& track, GameObject& o) {
    const Transform& t = o.transform();
    // The colour the track would write first: forEachColor's order.
    auto color = [&o] {
        if (const auto* image = o.getComponent<Image>()) {
            return image->color();
        }
        if (const auto* label = o.getComponent<Text>()) {
            return label->color();
        }
        const auto* sprite = o.getComponent<SpriteRenderer>();
        return sprite != nullptr ? sprite->color() : Color::white();
    };
    switch (track.property) {
        case AnimProperty::Position: {
            Vec3 p = t.localPosition();
            return {p.x, p.y, p.z, 0.0f};
        }
        case AnimProperty::AnchoredPosition: {
            const auto* rect = o.getComponent<RectTransform>();
            Vec2 p = rect != nullptr ? rect->anchoredPosition() : Vec2{};
            return {p.x, p.y, 0.0f, 0.0f};
        }
        case AnimProperty::Scale: {
            Vec3 s = t.localScale();
            return {s.x, s.y, s.z, 0.0f};
        }
        case AnimProperty::Rotation:
            return {t.localRotation().eulerZ(), 0.0f, 0.0f, 0.0f};
        case AnimProperty::Color: {
            Color c = color();
            return {c.r, c.g, c.b, c.a};
        }
        case AnimProperty::Alpha:
            return {color().a, 0.0f, 0.0f, 0.0f};
        case AnimProperty::FillAmount: {
            const auto* image = o.getComponent<Image>();
            return {image != nullptr ? image->fillAmount() : 1.0f, 0.0f, 0.0f, 0.0f};
        }
        case AnimProperty::Active:
            return {o.activeSelf() ? 1.0f : 0.0f, 0.0f, 0.0f, 0.0f};
    }
    return {};
}

AnimClip parseAnimClip(const json& doc, const std::string& where) {
    allowOnly(doc, {"duration", "loop", "tracks", "events"}, where);
    AnimClip clip;
    float latest = 0.0f;
    if (doc.contains("tracks")) {
        if (!doc["tracks"].is_array()) {
            throw AnimContentError(where + ": \"tracks\" must be a list");
        }
        for (size_t i = 0; i < doc["tracks"].size(); ++i) {
            clip.tracks.push_back(
                parseTrack(doc["tracks"][i], where + ": track " + std::to_string(i)));
            // Key times do not go back within a track, so its last key is its latest.
            latest = std::max(latest, clip.tracks.back().keys.back().time);
        }
    }
    if (doc.contains("events")) {
        if (!doc["events"].is_array()) {
            throw AnimContentError(where + ": \"events\" must be a list");
        }
        for (size_t i = 0; i < doc["events"].size(); ++i) {
            clip.events.push_back(
                parseEvent(doc["events"][i], where + ": event " + std::to_string(i)));
            latest = std::max(latest, clip.events.back().time);
        }
        // Events may be written in any order. The stable sort keeps those with equal times in
        // their written order. It runs after parsing, so the numbers in error messages match the
        // content.
        std::stable_sort(clip.events.begin(), clip.events.end(),
                         [](const AnimEvent& a, const AnimEvent& b) { return a.time < b.time; });
    }
    if (doc.contains("loop")) {
        if (!doc["loop"].is_boolean()) {
            throw AnimContentError(where + ": \"loop\" must be true or false");
        }
        clip.loop = doc["loop"].get<bool>();
    }
    // Without a duration the clip lasts until its last key or event.
    clip.duration = doc.contains("duration") ? number(doc["duration"], where) : latest;
    // A key or event exactly at the end is allowed. A clip with no tracks, events or duration
    // lasts 0.
    if (clip.duration < latest) {
        throw AnimContentError(where + ": a key or event lies after the clip's duration");
    }
    return clip;
}

// Walks down one name at a time and returns null as soon as one is missing. An empty path gives
// the root itself. For "Panel/Icon" the first part ends at index 5, and the second starts at 6.
GameObject* findRelative(GameObject& root, const std::string& path) {
    GameObject* o = &root;
    size_t start = 0;
    while (o != nullptr && start < path.size()) {
        size_t slash = path.find('/', start);
        std::string part =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        o = o->transform().find(part);
        start = slash == std::string::npos ? path.size() : slash + 1;
    }
    return o;
}

std::optional<std::string> checkClipTargets(const AnimClip& clip, GameObject& root) {
    for (const AnimTrack& track : clip.tracks) {
        GameObject* o = findRelative(root, track.path);
        if (o == nullptr) {
            return "\"" + root.name() + "\" has no child \"" + track.path + "\"";
        }
        // Color and alpha need at least one of the components that forEachColor changes. The two
        // lists must stay in step, or a track could pass this check and do nothing.
        bool colored = o->getComponent<Image>() != nullptr || o->getComponent<Text>() != nullptr ||
                       o->getComponent<SpriteRenderer>() != nullptr;
        // Position, scale, rotation and active need no extra component, so they leave this null.
        const char* lacks = nullptr;
        if (track.property == AnimProperty::AnchoredPosition &&
            o->getComponent<RectTransform>() == nullptr) {
            lacks = "a RectTransform";
        } else if (track.property == AnimProperty::FillAmount &&
                   o->getComponent<Image>() == nullptr) {
            lacks = "an Image";
        } else if ((track.property == AnimProperty::Color ||
                    track.property == AnimProperty::Alpha) &&
                   !colored) {
            lacks = "an Image, Text or SpriteRenderer";
        }
        if (lacks != nullptr) {
            return "\"" + o->name() + "\" has no " + lacks + " to animate";
        }
    }
    for (const AnimEvent& event : clip.events) {
        // Events without a path are not looked up under the root.
        if (!event.path.empty() && findRelative(root, event.path) == nullptr) {
            return "\"" + root.name() + "\" has no child \"" + event.path + "\" for an event";
        }
    }
    return std::nullopt;
}

std::optional<std::string> checkClipEvents(const AnimClip& clip) {
    for (const AnimEvent& event : clip.events) {
        // This check needs no scene, but the component types must already be registered, or a
        // valid event is reported as unknown.
        const ComponentType* type = ComponentRegistry::instance().find(event.component);
        if (type == nullptr) {
            return "an event names unknown component type \"" + event.component + "\"";
        }
        if (type->method(event.operation) == nullptr) {
            return "an event names \"" + event.component + "." + event.operation +
                   "\", which is not an operation";
        }
    }
    return std::nullopt;
}

void applyAnimClip(const AnimClip& clip, const std::vector<Ref<GameObject>>& targets,
                   const std::vector<std::array<float, 4>>& starts, float time) {
    for (size_t i = 0; i < clip.tracks.size() && i < targets.size(); ++i) {
        if (GameObject* o = targets[i].get()) {
            const AnimTrack& track = clip.tracks[i];
            applyTrack(track, *o, track.fromCurrent && i < starts.size() ? &starts[i] : nullptr,
                       time);
        }
    }
}

}  // namespace engine
