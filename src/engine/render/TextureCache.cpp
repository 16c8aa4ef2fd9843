#include "engine/render/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/log/Log.h"

namespace engine {

namespace {
bool fullyOpaque(SDL_Surface* surface) {
    if (!SDL_ISPIXELFORMAT_ALPHA(surface->format->format)) {
        return true;
    }
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (argb == nullptr) {
        return false;
    }
    bool opaque = true;
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h && opaque; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < argb->w; ++x) {
            if ((row[x] >> 24) != 0xff) {
                opaque = false;
                break;
            }
        }
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return opaque;
}
}  // namespace

TextureCache::~TextureCache() { clear(); }

void TextureCache::clear() {
    for (auto& [file, entry] : entries_) {
        if (entry.texture != nullptr) {
            SDL_DestroyTexture(entry.texture);
        }
    }
    entries_.clear();
}

const TextureCache::Entry* TextureCache::get(const std::string& file) {
    auto it = entries_.find(file);
    if (it != entries_.end()) {
        return it->second.texture != nullptr ? &it->second : nullptr;
    }
    Entry entry;
    SDL_Surface* surface = IMG_Load(file.c_str());
    if (surface == nullptr) {
        Log::write("render: cannot load the picture " + file + ": " + IMG_GetError());
    } else {
        entry.opaque = fullyOpaque(surface);
        entry.texture = SDL_CreateTextureFromSurface(renderer_, surface);
        entry.width = surface->w;
        entry.height = surface->h;
        SDL_FreeSurface(surface);
        if (entry.texture == nullptr) {
            Log::write("render: cannot make a texture of " + file + ": " + SDL_GetError());
        } else {
            SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
            SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
        }
    }
    auto& stored = entries_[file] = entry;
    return stored.texture != nullptr ? &stored : nullptr;
}

}  // namespace engine
