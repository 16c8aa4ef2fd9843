#pragma once

#include <optional>
#include <string>

namespace engine {

// What a scene file declares itself to be, read from its text without building its document, so
// that a build's hundreds of level files can be listed at start and parsed only when played.
struct SceneFileHead {
    enum class Kind { Other, Scene, Template };
    Kind kind = Kind::Other;
    std::string name;
};

// The head of a well-formed JSON object text within the content limits. Anything else, or anything
// the quick reading cannot be sure of (an escaped or repeated name, a name that is not a text),
// gives nullopt: such a file is parsed in full at once, which names its fault.
std::optional<SceneFileHead> readSceneFileHead(const std::string& text);

}  // namespace engine
