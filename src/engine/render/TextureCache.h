#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "engine/render/PictureLoader.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

struct DrawList;

// Sprite pictures as textures of one renderer, loaded once per file. A file that cannot be loaded
// is reported once and then drawn as nothing.
class TextureCache {
  public:
    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        bool opaque = false;  // no transparent texel, so it may be copied without blending
    };

    explicit TextureCache(SDL_Renderer* renderer)
        : renderer_(renderer), loader_(std::make_unique<PictureLoader>()) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // Null when the file has no usable picture.
    const Entry* get(const std::string& file);
    // The picture already scaled (and mirrored) to the size it is drawn at, made once; for
    // renderers that would otherwise scale it in software on every frame.
    const Entry* scaled(const std::string& file, int width, int height, bool flipX, bool flipY);
    // Starts loading, on worker threads, every picture the frame needs that is not here yet.
    void preload(const DrawList& list, bool scaledCopies);
    // Takes over pictures that were asked for before this cache existed.
    void adopt(std::unique_ptr<PictureLoader> loader);
    // Notes the size a picture is drawn at this frame; false while the picture keeps changing size
    // (an animation), when scaled copies would be made anew every frame and drawing it scaled on
    // the fly is cheaper.
    bool steadySize(const std::string& file, int width, int height);
    // Lets go of scaled copies that were not drawn since the last call.
    void endFrame();
    void clear();
    size_t size() const { return entries_.size(); }
    size_t scaledCopies() const { return scaled_.size(); }

    // The key a sprite item is drawn from: its scaled copy's when scaledCopies is set and it
    // pays off, else the file's own.
    static std::string keyFor(const struct DrawItem& item, bool scaledCopies, int& width,
                              int& height);

  private:
    struct ScaledEntry {
        Entry entry;
        bool used = false;
    };
    Entry make(const std::string& file, int width, int height, bool flipX, bool flipY);

    SDL_Renderer* renderer_;
    std::unique_ptr<PictureLoader> loader_;
    std::map<std::string, Entry> entries_;
    std::map<std::string, ScaledEntry> scaled_;
    bool madeThisFrame_ = false;
    using Sizes = std::map<std::string, std::set<std::pair<int, int>>>;
    Sizes sizesNow_;
    Sizes sizesBefore_;
    std::map<std::string, int> changing_;  // frames a picture still counts as changing size
};

}  // namespace engine
