#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/object/StringIndex.h"

namespace engine {

// A picture by resource path. Its name is the last part of the path ("odbijac2"), which game
// rules compare; its world size follows from its pixel size and pixels per unit.
struct Sprite {
    std::string name;
    std::string path;
    std::string file;
    int width = 0;
    int height = 0;
    float pixelsPerUnit = 100.0f;
};

struct AudioClip {
    std::string name;
    std::string path;
    std::string file;
};

// Finds content by resource path without extension: sprites and sounds among the generated
// assets, settings and scenes among the content files. A missing resource is a log line and a null.
class Resources {
  public:
    Resources(std::string contentDir, std::string assetDir);
    ~Resources();
    Resources(const Resources&) = delete;
    Resources& operator=(const Resources&) = delete;

    // Taken as a view and found by hash: a cracked brick asks for its new picture by a literal.
    std::shared_ptr<const Sprite> sprite(std::string_view path);
    std::shared_ptr<const AudioClip> audioClip(const std::string& path);
    // A JSON settings file under content/settings/ (path without ".json").
    const nlohmann::json* settings(const std::string& path);

    const std::string& contentDir() const { return contentDir_; }
    const std::string& assetDir() const { return assetDir_; }

    bool spriteExists(const std::string& path);
    bool audioClipExists(const std::string& path);

  private:
    void loadSpriteManifest();
    std::optional<std::string> findFile(const std::string& path,
                                        const char* const* extensions) const;

    std::string contentDir_;
    std::string assetDir_;
    bool manifestLoaded_ = false;
    // The parsed documents live in the source file, so that this header needs only the JSON
    // forward declarations.
    struct Documents;
    std::unique_ptr<Documents> documents_;
    StringIndex<std::shared_ptr<const Sprite>> sprites_;  // a null one for a missing picture
    std::map<std::string, std::shared_ptr<const AudioClip>> clips_;
};

}  // namespace engine
