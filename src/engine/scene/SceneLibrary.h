#pragma once

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/SceneFileHead.h"

namespace engine {

class GameObject;
class World;

// Bad content: the message names the file, the object path and the field.
class SceneError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The scenes and templates of the build, read from the JSON files under content/scenes/ and
// content/levels/. A scene file may include templates, whose objects come first, and may set
// fields on the objects of its templates.
class SceneLibrary {
  public:
    // Lists the scene files of the world's content and generated assets, unless told not to. A
    // file is parsed when its scene, or a scene that includes it, is first built.
    explicit SceneLibrary(World& world, bool readFiles = true);
    ~SceneLibrary();

    // Parses every listed file now, so that a broken one is reported (and kept as a scene of its
    // file's name) even where nothing includes it: what a content check needs.
    void readAll();

    bool has(const std::string& scene) const;
    std::vector<std::string> sceneNames() const;
    const std::string& fileOf(const std::string& sceneOrTemplate) const;

    // Creates the scene's objects in the world and runs their creation hooks; throws SceneError on
    // bad content, leaving no object of the scene behind.
    void instantiateScene(const std::string& scene);
    // Adds a scene or template document as if it were the file of that name under the content.
    void addText(const std::string& file, const std::string& text);

    // Builds the scene in a scratch world to prove it loads; throws SceneError if not. `inspect`,
    // when given, sees the built objects (with their fields, before any hook runs).
    void validate(const std::string& scene,
                  const std::function<void(World& built)>& inspect = {}) const;

  private:
    struct Source {
        std::string file;
        mutable std::shared_ptr<const nlohmann::json> doc;  // null until first needed
        SceneFileHead head;  // what a file parsed on need was listed as
    };
    struct PendingFields;
    struct Pending;
    // The scenes and templates known so far, by name.
    struct Shelves {
        std::map<std::string, Source> scenes;
        std::map<std::string, Source> templates;
        // The files indexed unparsed, in the order they were found.
        std::vector<std::string> listed;

        void scan(const std::string& dir, const std::string& indexDir);
        void add(const std::string& file, nlohmann::json doc);
        void keepBroken(const std::string& file, const std::string& error);
        // Moves in what `over` knows, in the place of what these knew of the same names.
        void keepOver(Shelves&& over);
    };

    // The source's document, parsed on first need; a broken file gives {"error": ...}.
    const nlohmann::json& document(const Source& source) const;
    void collect(const std::string& name, std::vector<const Source*>& out,
                 std::vector<std::string>& chain) const;
    GameObject& createFromSpec(World& world, const nlohmann::json& spec,
                               const nlohmann::json& kinds, GameObject* parent,
                               const std::string& file, const std::string& path, Pending& pending,
                               std::vector<GameObject*>& created) const;
    void attachChildren(World& target, const Source& source, const nlohmann::json& kinds,
                        Pending& pending, std::vector<GameObject*>& created) const;
    void build(World& target, const std::string& scene, std::vector<GameObject*>& created,
               std::vector<GameObject*>& roots) const;
    void buildUnchecked(World& target, const std::string& scene, std::vector<GameObject*>& created,
                        std::vector<GameObject*>& roots) const;

    // Lists the build's generated scenes, the first time a name is not found among the others.
    void listGenerated() const;

    World& world_;
    // Looking a name up may list the generated scenes, so the shelves change under const calls.
    mutable Shelves shelves_;
    // The build's folder of generated scenes while it is not listed yet: hundreds of levels, which
    // a run that plays the hand-made ones never needs.
    mutable std::string unlistedGenerated_;
};

}  // namespace engine
