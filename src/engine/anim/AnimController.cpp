#include "engine/anim/AnimController.h"

#include <optional>
#include <utility>

#include "engine/anim/AnimJson.h"
#include "engine/resources/FileText.h"
#include "engine/resources/QuickJson.h"
#include "engine/resources/SharedParses.h"

namespace engine {

using animjson::allowOnly;
using animjson::text;
using nlohmann::json;

// The pointer leads into `states`, so it lasts only while the controller lives and the vector does
// not grow. Null means no state has the name; the parsers use that to test names.
const AnimState* AnimatorController::state(const std::string& name) const {
    for (const AnimState& s : states) {
        if (s.name == name) {
            return &s;
        }
    }
    return nullptr;
}

const AnimClip* SkeletonData::animation(const std::string& name) const {
    auto it = animations.find(name);
    return it == animations.end() ? nullptr : &it->second;
}

namespace {

// The controller must already hold its parameters and states, since each name in the transition is
// looked up there. For example, {"from": "idle", "to": "run", "when": {"moving": true}} passes
// only if both states and the parameter "moving" have been read.
AnimTransition parseTransition(const json& doc, const AnimatorController& c,
                               const std::string& where) {
    allowOnly(doc, {"from", "to", "when", "exitTime"}, where);
    AnimTransition t;
    t.from = text(doc, "from", where, true);
    t.to = text(doc, "to", where, true);
    // "any" is let through before the lookup because it stands for a group of source states, not
    // one. The target has no such exception: it must be a real state, as Animator::update()
    // dereferences the lookup of it unchecked.
    if (t.from != "any" && c.state(t.from) == nullptr) {
        throw AnimContentError(where + ": \"from\" names no state: \"" + t.from + "\"");
    }
    if (c.state(t.to) == nullptr) {
        throw AnimContentError(where + ": \"to\" names no state: \"" + t.to + "\"");
    }
    if (doc.contains("when")) {
        const json& when = doc["when"];
        if (!when.is_object()) {
            throw AnimContentError(where + ": \"when\" must map parameters to true or false");
        }
        for (auto it = when.begin(); it != when.end(); ++it) {
            if (c.parameters.count(it.key()) == 0) {
                throw AnimContentError(where + ": unknown parameter \"" + it.key() + "\"");
            }
            if (!it.value().is_boolean()) {
                throw AnimContentError(where + ": parameter \"" + it.key() +
                                       "\" must be compared with true or false");
            }
            t.conditions.push_back({it.key(), it.value().get<bool>()});
        }
    }
    if (doc.contains("exitTime")) {
        if (!doc["exitTime"].is_boolean()) {
            throw AnimContentError(where + ": \"exitTime\" must be true or false");
        }
        t.exitTime = doc["exitTime"].get<bool>();
    }
    // An empty condition list counts as met, so without this check such a transition would be
    // taken at the first chance. An "exitTime" of false counts the same as leaving it out.
    if (t.conditions.empty() && !t.exitTime) {
        throw AnimContentError(where + ": a transition needs \"when\" or \"exitTime\"");
    }
    return t;
}

std::string readText(const std::string& contentDir, const std::string& path, std::string& file) {
    file = contentDir + "/anim/" + path + ".json";
    std::optional<std::string> text = readFileText(file);
    if (!text) {
        throw AnimContentError("no animation file \"" + path + "\" (" + file + ")");
    }
    return std::move(*text);
}

// Every level start builds the same panels from the same files, so what a file's text makes is
// kept for the whole process.
template <class T>
std::shared_ptr<const T> cached(const std::string& contentDir, const std::string& path,
                                std::shared_ptr<const T> (*parse)(const json&,
                                                                  const std::string&)) {
    // There is one store for each T, so a controller and a skeleton read from the same path never
    // mix.
    static SharedParses<T> made;
    std::string file;
    // The text is read on every call, even for a document already made, because the store is asked
    // with both the file name and the text.
    const std::string text = readText(contentDir, path, file);
    return made.get(file, text, [&] {
        json doc;
        // Only the JSON syntax step is wrapped. Errors from parse() below already name the file
        // and the place, and pass through unchanged.
        try {
            doc = parseJsonText(text);
        } catch (const std::exception& e) {
            throw AnimContentError(file + ": not valid JSON: " + e.what());
        }
        return parse(doc, file);
    });
}

}  // namespace

std::shared_ptr<const AnimatorController> parseAnimatorController(const json& doc,
                                                                  const std::string& path) {
    allowOnly(doc, {"parameters", "default", "states", "transitions"}, path);
    auto c = std::make_shared<AnimatorController>();
    c->path = path;
    if (doc.contains("parameters")) {
        const json& params = doc["parameters"];
        if (!params.is_object()) {
            throw AnimContentError(path + ": \"parameters\" must map names to true or false");
        }
        for (auto it = params.begin(); it != params.end(); ++it) {
            if (!it.value().is_boolean()) {
                throw AnimContentError(path + ": parameter \"" + it.key() +
                                       "\" must default to true or false");
            }
            c->parameters[it.key()] = it.value().get<bool>();
        }
    }
    // A missing list refers to the shared null value, which is not an array, so "states" left out,
    // of the wrong type or empty all give the same message. At least one state is needed because
    // defaultState starts at 0 and is used as an index unchecked.
    const json& states = doc.contains("states") ? doc["states"] : animjson::kNothing;
    if (!states.is_array() || states.empty()) {
        throw AnimContentError(path + ": \"states\" must list at least one state");
    }
    for (size_t i = 0; i < states.size(); ++i) {
        std::string where = path + ": state " + std::to_string(i);
        allowOnly(states[i], {"name", "clip"}, where);
        AnimState s;
        // Until the name is known, messages can only give the state's index; after this line they
        // give the name.
        s.name = text(states[i], "name", where, true);
        where = path + ": state \"" + s.name + "\"";
        // Lookups return the first match, so a second state of the same name could never be
        // reached.
        if (c->state(s.name) != nullptr) {
            throw AnimContentError(where + " is defined twice");
        }
        // A state without a clip keeps an empty one of duration 0. It moves nothing, and an
        // "exitTime" transition out of it need not wait, since time 0 is not below duration 0.
        if (states[i].contains("clip")) {
            s.clip = parseAnimClip(states[i]["clip"], where);
        }
        c->states.push_back(std::move(s));
    }
    if (doc.contains("default")) {
        std::string name = text(doc, "default", path, true);
        const AnimState* s = c->state(name);
        if (s == nullptr) {
            throw AnimContentError(path + ": \"default\" names no state: \"" + name + "\"");
        }
        // Subtracting the start of the array turns the pointer into an index: with states idle,
        // run, jump and default "jump" it gives 2. This relies on `s` pointing into c->states,
        // with nothing added since the lookup.
        c->defaultState = static_cast<size_t>(s - c->states.data());
    }
    if (doc.contains("transitions")) {
        const json& list = doc["transitions"];
        if (!list.is_array()) {
            throw AnimContentError(path + ": \"transitions\" must be a list");
        }
        // Kept in file order, which decides between transitions that hold at the same time.
        for (size_t i = 0; i < list.size(); ++i) {
            c->transitions.push_back(
                parseTransition(list[i], *c, path + ": transition " + std::to_string(i)));
        }
    }
    return c;
}

std::shared_ptr<const SkeletonData> parseSkeletonData(const json& doc, const std::string& path) {
    allowOnly(doc, {"animations"}, path);
    auto s = std::make_shared<SkeletonData>();
    s->path = path;
    const json& animations = doc.contains("animations") ? doc["animations"] : animjson::kNothing;
    // "animations" must be present, but unlike a controller's states it may be empty.
    if (!animations.is_object()) {
        throw AnimContentError(path + ": \"animations\" must map names to clips");
    }
    for (auto it = animations.begin(); it != animations.end(); ++it) {
        s->animations[it.key()] =
            parseAnimClip(it.value(), path + ": animation \"" + it.key() + "\"");
    }
    return s;
}

std::shared_ptr<const AnimatorController> loadAnimatorController(const std::string& contentDir,
                                                                 const std::string& path) {
    return cached<AnimatorController>(contentDir, path, &parseAnimatorController);
}

std::shared_ptr<const SkeletonData> loadSkeletonData(const std::string& contentDir,
                                                     const std::string& path) {
    return cached<SkeletonData>(contentDir, path, &parseSkeletonData);
}

}  // namespace engine
