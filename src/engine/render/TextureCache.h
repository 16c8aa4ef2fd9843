#pragma once

#include <map>
#include <string>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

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

    explicit TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // Null when the file has no usable picture.
    const Entry* get(const std::string& file);
    void clear();
    size_t size() const { return entries_.size(); }

private:
    SDL_Renderer* renderer_;
    std::map<std::string, Entry> entries_;
};

}  // namespace engine
