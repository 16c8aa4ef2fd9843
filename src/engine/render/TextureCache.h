#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <utility>

#include "engine/render/PictureLoader.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

struct DrawList;

// Sprite pictures as textures of one renderer, loaded once per file. A file that cannot be loaded
// is reported once and then drawn as nothing.
class TextureCache {
  public:
    struct Entry {
        SDL_Texture* texture = nullptr;
        // A picture kept for the software renderer as its pixels, which are copied straight into
        // the window's picture: a texture of it would cost a fresh copy of it on the first frame.
        // Its texture is made only where a copy cannot do (it is scaled, turned or tinted).
        SDL_Surface* pixels = nullptr;
        int width = 0;
        int height = 0;
        bool opaque = false;   // no transparent texel, so it may be copied without blending
        bool shaped = false;   // already scaled, mirrored and tinted as the item is drawn
        bool uniform = false;  // one colour throughout, which fill holds
        Color fill;

        // What the entry is drawn from, whichever form it has.
        const void* picture() const {
            return texture != nullptr ? static_cast<const void*>(texture) : pixels;
        }
    };

    explicit TextureCache(SDL_Renderer* renderer)
        : renderer_(renderer), loader_(std::make_unique<PictureLoader>()) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // Null when the file has no usable picture.
    const Entry* get(const std::string& file);
    // The picture already scaled, mirrored and tinted as it is drawn, made once; for renderers
    // that would otherwise do that in software on every frame.
    const Entry* shaped(const std::string& file, const PictureShape& shape);
    // Starts loading, on worker threads, every picture the frame needs that is not here yet.
    void preload(const DrawList& list, bool shapedCopies);
    // Pictures stay as pixels for the software renderer to copy (see Entry::pixels).
    void keepPicturesAsPixels(bool on) { keepPixels_ = on; }
    // The entry's texture, made from its pixels when it has none yet; null when it cannot be.
    SDL_Texture* textureOf(const Entry& entry, const std::string& file);
    // Takes over pictures that were asked for before this cache existed.
    void adopt(std::unique_ptr<PictureLoader> loader);
    // Notes the shape a picture is drawn in this frame; false while the picture keeps changing size
    // or tint (an animation), when shaped copies would be made anew every frame and shaping it on
    // the fly is cheaper.
    bool steadyShape(const std::string& file, const PictureShape& shape);
    // Lets go of shaped copies that were not drawn since the last call, and of pictures at their
    // own size that were not drawn for a while (one that settled into a shaped copy).
    void endFrame();
    // For a picture that stood still a while: forgets that pictures were changing size, so the
    // next frame draws them from shaped copies. False when none was.
    bool settle();
    // Lets go of pictures at their own size that the last frame did not draw.
    void releaseUndrawn();
    void clear();
    size_t size() const { return entries_.size(); }
    size_t shapedCopies() const { return shaped_.size(); }
    size_t keptAsPixels() const;

    // The key a sprite item is drawn from: its shaped copy's when shapedCopies is set and it
    // pays off, else the file's own (then shape keeps its own size).
    static std::string keyFor(const struct DrawItem& item, bool shapedCopies, PictureShape& shape);

  private:
    struct ShapedEntry {
        Entry entry;
        bool used = false;
    };
    Entry make(const std::string& file, const PictureShape& shape);
    SDL_Texture* textureFrom(SDL_Surface* surface, const std::string& file);
    static void release(Entry& entry);
    // Lets go of the own pictures no frame has drawn for more than `frames` frames.
    void releaseUnusedFor(long frames);

    SDL_Renderer* renderer_;
    std::unique_ptr<PictureLoader> loader_;
    struct OwnEntry {
        Entry entry;
        long lastUsed = 0;  // the frame that last drew it
    };
    std::map<std::string, OwnEntry> entries_;
    long frame_ = 0;
    std::map<std::string, ShapedEntry> shaped_;
    bool madeThisFrame_ = false;
    bool keepPixels_ = false;
    using Sizes = std::map<std::string, std::set<std::tuple<int, int, std::string>>>;
    Sizes sizesNow_;
    Sizes sizesBefore_;
    std::map<std::string, int> changing_;  // frames a picture still counts as changing size
};

}  // namespace engine
