#include "engine/render/TextureCache.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "engine/log/Log.h"
#include "engine/render/DrawList.h"

namespace engine {

// Textures belong to the renderer they were made with, so the cache has to go before its renderer
// does.
TextureCache::~TextureCache() {
    clear();
}

// Nulls each pointer it frees, so a second call on the same entry does nothing.
void TextureCache::release(Entry& entry) {
    if (entry.texture != nullptr) {
        SDL_DestroyTexture(entry.texture);
        entry.texture = nullptr;
    }
    if (entry.pixels != nullptr) {
        SDL_FreeSurface(entry.pixels);
        entry.pixels = nullptr;
    }
}

void TextureCache::clear() {
    for (auto& [file, own] : entries_) {
        release(own.entry);
    }
    entries_.clear();
    for (auto& [key, copy] : shaped_) {
        release(copy.entry);
    }
    shaped_.clear();
}

// A null loader is ignored, so loader_ is never empty and the other methods use it without a
// check.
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
    // Two seconds of frames: a picture that blinks or comes back soon is not decoded again.
    constexpr long kOwnFramesKept = 120;
    // Counted before the release, so a picture drawn in the frame just ended is one frame old. One
    // drawn last in frame 10 goes at the end of frame 130, when 131 - 10 exceeds 120.
    ++frame_;
    releaseUnusedFor(kOwnFramesKept);
    // A picture whose sizes differ from the last frame's is changing size; it settles after half a
    // second without a change.
    for (auto& [file, sizes] : sizesNow_) {
        // Only files noted this frame are looked at: one that was not keeps its count as it is,
        // and one the last frame did not note is not taken as changed.
        auto before = sizesBefore_.find(file);
        auto it = changing_.find(file);
        // Whole sets are compared, so a file drawn at the same two sizes in both frames is steady.
        // A change sets the count to 30 again; the thirtieth frame without one brings it to 0 and
        // ends it.
        if (before != sizesBefore_.end() && before->second != sizes) {
            changing_[file] = 30;
        } else if (it != changing_.end() && --it->second <= 0) {
            changing_.erase(it);
        }
    }
    sizesBefore_.swap(sizesNow_);
    sizesNow_.clear();
    // A shaped copy has to be drawn in every frame to stay: the mark is cleared here and the next
    // frame must set it again.
    for (auto it = shaped_.begin(); it != shaped_.end();) {
        if (!it->second.used) {
            release(it->second.entry);
            it = shaped_.erase(it);
        } else {
            it->second.used = false;
            ++it;
        }
    }
}

bool TextureCache::settle() {
    bool any = !changing_.empty();
    changing_.clear();
    return any;
}

void TextureCache::releaseUnusedFor(long frames) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        // A file that cannot be loaded stays known, so it is reported only once.
        if (it->second.entry.picture() != nullptr && frame_ - it->second.lastUsed > frames) {
            release(it->second.entry);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::releaseUndrawn() {
    // After endFrame, a picture the last frame drew is one frame old: with frame_ at 42, one
    // marked 41 stays and one marked 40 goes.
    releaseUnusedFor(1);
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

size_t TextureCache::keptAsPixels() const {
    size_t n = 0;
    for (const auto& [file, own] : entries_) {
        n += own.entry.pixels != nullptr ? 1 : 0;
    }
    for (const auto& [key, copy] : shaped_) {
        n += copy.entry.pixels != nullptr ? 1 : 0;
    }
    return n;
}

std::string TextureCache::keyFor(const DrawItem& item, bool shapedCopies, PictureShape& shape) {
    int width = static_cast<int>(std::lround(item.dst.width));
    int height = static_cast<int>(std::lround(item.dst.height));
    // A small picture blown up large (a dimming veil) would cost more memory as a copy than
    // stretching it when it is drawn.
    long copyPixels = static_cast<long>(width) * height;
    long ownPixels = static_cast<long>(item.sprite->width) * item.sprite->height;
    // A copy has to differ from the file's picture and stay within the size limit. A 4 x 4 veil
    // over 1080 x 1920 needs 2073600 pixels, more than max(64, 262144), and is stretched; a 400 x
    // 400 picture at 700 x 700 needs 490000, less than 640000, and gets its copy.
    bool copy = shapedCopies && item.steady && item.angle == 0.0f && width > 0 && height > 0 &&
                (item.sprite->width != width || item.sprite->height != height || item.flipX ||
                 item.flipY || item.color != Color::white()) &&
                copyPixels <= std::max(4 * ownPixels, 262144L);
    shape = copy ? PictureShape{width, height, item.flipX, item.flipY, item.color} : PictureShape{};
    return PictureLoader::key(item.sprite->file, shape);
}

bool TextureCache::steadyShape(const std::string& file, const PictureShape& shape) {
    // The key stands beside the size so that a new tint at the same size counts as a change too.
    // The answer below rests on frames already ended, not on this one.
    sizesNow_[file].insert({shape.width, shape.height, PictureLoader::key(file, shape)});
    return changing_.count(file) == 0;
}

void TextureCache::preload(const DrawList& list, bool shapedCopies) {
    for (const auto* items : {&list.world, &list.ui}) {
        for (const DrawItem& item : *items) {
            if (item.kind != DrawItem::Kind::Sprite || item.sprite == nullptr) {
                continue;
            }
            PictureShape shape;
            // A file still changing size is asked for at its own size, because steadyShape will
            // turn its shaped copy down.
            std::string key =
                keyFor(item, shapedCopies && changing_.count(item.sprite->file) == 0, shape);
            bool have = !shape.ownSize() ? shaped_.count(key) > 0 : entries_.count(key) > 0;
            if (!have && !loader_->requested(key)) {
                loader_->request(item.sprite->file, shape);
            }
        }
    }
}

TextureCache::Entry TextureCache::make(const std::string& file, const PictureShape& shape) {
    std::string key = PictureLoader::key(file, shape);
    std::optional<PictureLoader::Picture> ready = loader_->take(key);
    PictureLoader::Picture picture = ready ? *ready : PictureLoader::load(file, shape);
    Entry entry;
    if (picture.surface == nullptr) {
        Log::warn("render: cannot load the picture " + file + ": " +
                  (picture.error.empty() ? std::string("out of memory") : picture.error));
        return entry;
    }
    madeThisFrame_ = true;
    entry.opaque = picture.opaque;
    entry.width = picture.surface->w;
    entry.height = picture.surface->h;
    if (picture.uniform) {
        Uint8 r = 0;
        Uint8 g = 0;
        Uint8 b = 0;
        Uint8 a = 0;
        SDL_LockSurface(picture.surface);
        SDL_GetRGBA(*static_cast<const Uint32*>(picture.surface->pixels), picture.surface->format,
                    &r, &g, &b, &a);
        SDL_UnlockSurface(picture.surface);
        entry.uniform = true;
        entry.fill = {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    if (keepPixels_ && !entry.uniform) {
        entry.pixels = picture.surface;
        return entry;
    }
    entry.texture = textureFrom(picture.surface, file);
    SDL_FreeSurface(picture.surface);
    return entry;
}

SDL_Texture* TextureCache::textureFrom(SDL_Surface* surface, const std::string& file) {
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    if (texture == nullptr) {
        Log::warn("render: cannot make a texture of " + file + ": " + SDL_GetError());
    } else {
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
    return texture;
}

SDL_Texture* TextureCache::textureOf(const Entry& entry, const std::string& file) {
    if (entry.texture != nullptr || entry.pixels == nullptr) {
        return entry.texture;
    }
    // Every entry handed out lives in this cache's own maps, none of them const; the one asked
    // about becomes a texture for good.
    Entry& own = const_cast<Entry&>(entry);
    own.texture = textureFrom(own.pixels, file);
    // The pixels go only once the texture exists. After a failure they stay, so the entry still
    // has a picture and a later call tries again.
    if (own.texture != nullptr) {
        SDL_FreeSurface(own.pixels);
        own.pixels = nullptr;
    }
    return own.texture;
}

// Asking counts as drawing, since it renews lastUsed. The pointer stays good until the entry is
// released, as a map does not move its nodes when others come or go.
const TextureCache::Entry* TextureCache::get(const std::string& file) {
    auto it = entries_.find(file);
    if (it == entries_.end()) {
        it = entries_.emplace(file, OwnEntry{make(file, PictureShape{}), frame_}).first;
    }
    it->second.lastUsed = frame_;
    return it->second.entry.picture() != nullptr ? &it->second.entry : nullptr;
}

const TextureCache::Entry* TextureCache::shaped(const std::string& file,
                                                const PictureShape& shape) {
    std::string key = PictureLoader::key(file, shape);
    auto it = shaped_.find(key);
    if (it == shaped_.end()) {
        ShapedEntry copy;
        copy.entry = make(file, shape);
        copy.entry.shaped = true;
        it = shaped_.emplace(key, copy).first;
    }
    it->second.used = true;
    return it->second.entry.picture() != nullptr ? &it->second.entry : nullptr;
}

}  // namespace engine
