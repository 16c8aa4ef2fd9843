#include "engine/render/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "engine/log/Log.h"
#include "engine/render/DrawList.h"

namespace engine {

TextureCache::~TextureCache() {
    clear();
}

void TextureCache::clear() {
    for (auto& [file, entry] : entries_) {
        if (entry.texture != nullptr) {
            SDL_DestroyTexture(entry.texture);
        }
    }
    entries_.clear();
    for (auto& [key, copy] : scaled_) {
        if (copy.entry.texture != nullptr) {
            SDL_DestroyTexture(copy.entry.texture);
        }
    }
    scaled_.clear();
}

void TextureCache::adopt(std::unique_ptr<PictureLoader> loader) {
    if (loader) {
        loader_ = std::move(loader);
    }
}

void TextureCache::endFrame() {
    loader_->discardUntaken();
#ifdef __GLIBC__
    // Pictures decode on worker threads, whose allocator pools keep freed memory to themselves;
    // once a frame has made new textures, the decoded copies are gone and their memory can go back.
    if (madeThisFrame_) {
        malloc_trim(0);
    }
#endif
    madeThisFrame_ = false;
    // A picture whose sizes differ from the last frame's is changing size; it settles after half a
    // second without a change.
    for (auto& [file, sizes] : sizesNow_) {
        auto before = sizesBefore_.find(file);
        auto it = changing_.find(file);
        if (before != sizesBefore_.end() && before->second != sizes) {
            changing_[file] = 30;
        } else if (it != changing_.end() && --it->second <= 0) {
            changing_.erase(it);
        }
    }
    sizesBefore_.swap(sizesNow_);
    sizesNow_.clear();
    for (auto it = scaled_.begin(); it != scaled_.end();) {
        if (!it->second.used) {
            if (it->second.entry.texture != nullptr) {
                SDL_DestroyTexture(it->second.entry.texture);
            }
            it = scaled_.erase(it);
        } else {
            it->second.used = false;
            ++it;
        }
    }
}

std::string TextureCache::keyFor(const DrawItem& item, bool scaledCopies, int& width, int& height) {
    width = static_cast<int>(std::lround(item.dst.width));
    height = static_cast<int>(std::lround(item.dst.height));
    // A small picture blown up large (a dimming veil) would cost more memory as a copy than
    // stretching it when it is drawn.
    long copyPixels = static_cast<long>(width) * height;
    long ownPixels = static_cast<long>(item.sprite->width) * item.sprite->height;
    bool copy = scaledCopies && item.steady && item.angle == 0.0f && width > 0 && height > 0 &&
                (item.sprite->width != width || item.sprite->height != height || item.flipX ||
                 item.flipY) &&
                copyPixels <= std::max(4 * ownPixels, 262144L);
    if (!copy) {
        width = 0;
        height = 0;
    }
    return PictureLoader::key(item.sprite->file, width, height, item.flipX, item.flipY);
}

bool TextureCache::steadySize(const std::string& file, int width, int height) {
    sizesNow_[file].insert({width, height});
    return changing_.count(file) == 0;
}

void TextureCache::preload(const DrawList& list, bool scaledCopies) {
    for (const auto* items : {&list.world, &list.ui}) {
        for (const DrawItem& item : *items) {
            if (item.kind != DrawItem::Kind::Sprite || item.sprite == nullptr) {
                continue;
            }
            int width = 0;
            int height = 0;
            std::string key = keyFor(item, scaledCopies && changing_.count(item.sprite->file) == 0,
                                     width, height);
            bool have = width > 0 ? scaled_.count(key) > 0 : entries_.count(key) > 0;
            if (!have && !loader_->requested(key)) {
                loader_->request(item.sprite->file, width, height, item.flipX, item.flipY);
            }
        }
    }
}

TextureCache::Entry TextureCache::make(const std::string& file, int width, int height, bool flipX,
                                       bool flipY) {
    std::string key = PictureLoader::key(file, width, height, flipX, flipY);
    std::optional<PictureLoader::Picture> ready = loader_->take(key);
    PictureLoader::Picture picture =
        ready ? *ready : PictureLoader::load(file, width, height, flipX, flipY);
    Entry entry;
    if (picture.surface == nullptr) {
        Log::warn("render: cannot load the picture " + file + ": " + IMG_GetError());
        return entry;
    }
    madeThisFrame_ = true;
    entry.opaque = picture.opaque;
    entry.width = picture.surface->w;
    entry.height = picture.surface->h;
    entry.texture = SDL_CreateTextureFromSurface(renderer_, picture.surface);
    SDL_FreeSurface(picture.surface);
    if (entry.texture == nullptr) {
        Log::warn("render: cannot make a texture of " + file + ": " + SDL_GetError());
    } else {
        SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
        SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    }
    return entry;
}

const TextureCache::Entry* TextureCache::get(const std::string& file) {
    auto it = entries_.find(file);
    if (it == entries_.end()) {
        it = entries_.emplace(file, make(file, 0, 0, false, false)).first;
    }
    return it->second.texture != nullptr ? &it->second : nullptr;
}

const TextureCache::Entry* TextureCache::scaled(const std::string& file, int width, int height,
                                                bool flipX, bool flipY) {
    std::string key = PictureLoader::key(file, width, height, flipX, flipY);
    auto it = scaled_.find(key);
    if (it == scaled_.end()) {
        ScaledEntry copy;
        copy.entry = make(file, width, height, flipX, flipY);
        it = scaled_.emplace(key, copy).first;
    }
    it->second.used = true;
    return it->second.entry.texture != nullptr ? &it->second.entry : nullptr;
}

}  // namespace engine
