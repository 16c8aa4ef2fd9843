#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

// Object specs built from shared parts: kinds that a scene's templates define once, and grids of
// one-character cells that place objects of those kinds.

// `own` laid over `base`: its keys replace the base's, except "set", whose component fields are
// merged one by one, so an object can change one field of its kind and keep the rest.
nlohmann::json mergeSpec(const nlohmann::json& base, const nlohmann::json& own);

// The kinds, grid settings (origin, step, legend) and so on that a scene sees: those of its
// templates, in include order, then its own.
class SceneParts {
  public:
    // Adds a source's kinds and grid settings. A kind may start from a kind seen before
    // ("kind": "brick"), so a template can recolour a kind without repeating it.
    void add(const nlohmann::json& doc, const std::string& file);

    // A kind stays where it is while the scene is built, even once a later file redefines it, so
    // objects made from it may point into it.
    const nlohmann::json& kinds() const { return kinds_; }

    // The objects of the source's grid rows, with names "<kind name> r<row> c<column>" and their
    // positions; throws SceneError naming the file, the cell and the problem.
    std::vector<nlohmann::json> gridObjects(const nlohmann::json& doc,
                                            const std::string& file) const;

  private:
    void define(const std::string& name, nlohmann::json spec);

    nlohmann::json kinds_ = nlohmann::json::object();
    std::vector<nlohmann::json> redefined_;  // kinds a later file replaced, kept whole
    nlohmann::json grid_ = nlohmann::json::object();
};

}  // namespace engine
