#pragma once

#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/object/Ref.h"

namespace engine {

class GameObject;

// Bad animation content; the message names the file and the place in it.
class AnimContentError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

enum class AnimProperty {
    Position,          // local x, y (z kept) or x, y, z
    AnchoredPosition,  // RectTransform x, y
    Scale,             // uniform number, x, y (z kept) or x, y, z
    Rotation,          // degrees about z
    Color,             // of every Image, Text and SpriteRenderer on the object
    Alpha,             // the alpha of those colours only
    FillAmount,        // Image
    Active,            // steps, never blends
};

struct AnimKey {
    float time = 0.0f;
    std::array<float, 4> value{};
};

// One property of one object (the animated object, or a child of it by relative path).
struct AnimTrack {
    std::string path;
    AnimProperty property = AnimProperty::Position;
    int size = 1;               // how many numbers each key holds
    std::vector<AnimKey> keys;  // sorted by time
    // The first key is "current": its value is wherever the property stands as the clip starts,
    // so a move that may begin anywhere (a scrolled list) does not jump to a fixed start first.
    bool fromCurrent = false;

    // The value at a time: linear between keys, held before the first and after the last. With
    // `start`, that stands for the first key's value.
    std::array<float, 4> sample(float time, const std::array<float, 4>* start = nullptr) const;
};

// A call of a component operation by name at a point of the clip.
struct AnimEvent {
    float time = 0.0f;
    std::string operation;
    std::string component;
    std::string object;  // a scene path looked up when the event fires
    std::string path;    // or a child of the animated object; neither: the animated object
    std::optional<std::string> argument;
};

struct AnimClip {
    float duration = 0.0f;
    bool loop = false;
    std::vector<AnimTrack> tracks;
    std::vector<AnimEvent> events;  // sorted by time
};

// Reads a clip: {"duration", "loop", "tracks": [...], "events": [...]}; `where` prefixes messages.
AnimClip parseAnimClip(const nlohmann::json& doc, const std::string& where);

// The object a relative path names under root ("" is root itself); null when there is none.
GameObject* findRelative(GameObject& root, const std::string& path);

// Why the clip cannot animate this object (a missing child or component), or nothing when it can.
std::optional<std::string> checkClipTargets(const AnimClip& clip, GameObject& root);

// Why an event cannot be called (a component type or operation the build lacks), or nothing.
std::optional<std::string> checkClipEvents(const AnimClip& clip);

// The value the track's property has on the object now, in the track's shape.
std::array<float, 4> currentTrackValue(const AnimTrack& track, GameObject& o);

// Writes the values of every track at a time onto the objects; targets[i] belongs to tracks[i],
// and starts[i] is the value a track that starts from "current" began at.
void applyAnimClip(const AnimClip& clip, const std::vector<Ref<GameObject>>& targets,
                   const std::vector<std::array<float, 4>>& starts, float time);

}  // namespace engine
