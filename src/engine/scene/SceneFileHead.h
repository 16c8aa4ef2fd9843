#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {

// What a scene file declares itself to be, known without building its document, so that a build's
// hundreds of level files can be listed at start and parsed only when played.
struct SceneFileHead {
    enum class Kind { Other, Scene, Template };
    Kind kind = Kind::Other;
    std::string name;
};

// The head of a well-formed JSON object text within the content limits. Anything else, or anything
// the quick reading cannot be sure of (an escaped or repeated name, a name that is not a text),
// gives nullopt: such a file is parsed in full at once, which names its fault.
std::optional<SceneFileHead> readSceneFileHead(const std::string& text);

// A folder of generated scene files may list their heads in a file of this name, one line a file:
// "FILE<TAB>scene<TAB>NAME" or "FILE<TAB>template<TAB>NAME". Listed files are not opened at start.
inline constexpr const char* kSceneIndexFile = "scenes.index";

struct ListedSceneFile {
    std::string path;
    std::optional<SceneFileHead> head;  // none when the file must be parsed in full to tell
};

// A hand-made content folder keeps no index of its own: the build writes one for each of its
// folders under this folder of the build's assets, at the same place relative to it
// ("scenes/menus/...").
inline constexpr const char* kContentIndexDir = "content-index";

// The .json files under the folder, by path, each with its head: from its folder's index where that
// lists it, or else from a quick reading of the file. A folder without an index of its own uses the
// one at the same place under indexDir, when that is given.
std::vector<ListedSceneFile> listSceneFiles(const std::string& dir,
                                            const std::string& indexDir = "");

}  // namespace engine
