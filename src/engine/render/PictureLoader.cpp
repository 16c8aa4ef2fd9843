#include "engine/render/PictureLoader.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/render/ColorChannel.h"
#include "engine/render/PngFile.h"

namespace engine {

namespace {
// Stops at the first pixel whose alpha bits are not all set, so only an opaque picture is read to
// its end. Rows are stepped by pitch because they may be padded, and pixels are read as 32-bit
// values, so the surface must have four bytes a pixel.
bool fullyOpaque(SDL_Surface* s) {
    const Uint32 mask = s->format->Amask;
    SDL_LockSurface(s);
    bool opaque = true;
    for (int y = 0; y < s->h && opaque; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            if ((row[x] & mask) != mask) {
                opaque = false;
                break;
            }
        }
    }
    SDL_UnlockSurface(s);
    return opaque;
}

// Compares each pixel with the first one, so the surface must hold at least one. The mask leaves
// out the unused byte of a format without alpha, whose value could differ between pixels that look
// the same. load() calls this for at most 4096 pixels, such as 64 x 64.
bool allAlike(SDL_Surface* s) {
    const Uint32 mask = s->format->Amask | s->format->Rmask | s->format->Gmask | s->format->Bmask;
    SDL_LockSurface(s);
    const Uint32 first = *static_cast<const Uint32*>(s->pixels) & mask;
    bool alike = true;
    for (int y = 0; y < s->h && alike; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            if ((row[x] & mask) != first) {
                alike = false;
                break;
            }
        }
    }
    SDL_UnlockSurface(s);
    return alike;
}

void mirror(SDL_Surface* s, bool flipX, bool flipY) {
    SDL_LockSurface(s);
    auto* pixels = static_cast<Uint32*>(s->pixels);
    // The stride counts pixels, not bytes, which holds only for 32-bit formats.
    int stride = s->pitch / 4;
    for (int y = 0; flipX && y < s->h; ++y) {
        std::reverse(pixels + y * stride, pixels + y * stride + s->w);
    }
    // Going only halfway keeps rows from being swapped back: with 5 rows, 0 swaps with 4 and 1
    // with 3, and row 2 stays.
    for (int y = 0; flipY && y < s->h / 2; ++y) {
        std::swap_ranges(pixels + y * stride, pixels + y * stride + s->w,
                         pixels + (s->h - 1 - y) * stride);
    }
    SDL_UnlockSurface(s);
}

// Multiplies every pixel by the tint the way SDL's colour and alpha modulation would when drawing.
void tintPixels(SDL_Surface* s, Color tint) {
    const Uint32 r = channel(tint.r);
    const Uint32 g = channel(tint.g);
    const Uint32 b = channel(tint.b);
    // Without an alpha channel the top byte is unused, and a factor of 255 leaves it as it was.
    const Uint32 a = s->format->Amask != 0 ? channel(tint.a) : 255;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            Uint32 p = row[x];
            // The shifts fit both formats load() works in: alpha or the unused byte on top, then
            // red, green and blue. Division rounds down, so 200 tinted by 128 gives 200 * 128 /
            // 255 = 100.
            row[x] = (((p >> 24) * a / 255) << 24) | ((((p >> 16) & 0xff) * r / 255) << 16) |
                     ((((p >> 8) & 0xff) * g / 255) << 8) | ((p & 0xff) * b / 255);
        }
    }
    SDL_UnlockSurface(s);
}

unsigned workerCount() {
    // The count may be 0 when the system cannot tell; the clamp then gives 2 workers, while 16
    // hardware threads give 8.
    unsigned n = std::thread::hardware_concurrency();
    return std::clamp(n, 2u, 8u);
}
}  // namespace

// Must tell apart every look load() can produce, as results are shared by key. A shape of its own
// size ignores flips and tint here because load() does too. A 64 x 32 shape flipped both ways
// gives "name@64x32hv", and tint channels 255, 0, 0, 255 add "#4278190335".
std::string PictureLoader::key(const std::string& file, const PictureShape& shape) {
    if (shape.ownSize()) {
        return file;
    }
    std::string k = file + "@" + std::to_string(shape.width) + "x" + std::to_string(shape.height) +
                    (shape.flipX ? "h" : "") + (shape.flipY ? "v" : "");
    if (shape.tint != Color::white()) {
        const Uint32 packed = (Uint32(channel(shape.tint.r)) << 24) |
                              (Uint32(channel(shape.tint.g)) << 16) |
                              (Uint32(channel(shape.tint.b)) << 8) | channel(shape.tint.a);
        k += "#" + std::to_string(packed);
    }
    return k;
}

PictureLoader::Picture PictureLoader::load(const std::string& file, const PictureShape& shape) {
    const int width = shape.width;
    const int height = shape.height;
    const bool flipX = shape.flipX;
    const bool flipY = shape.flipY;
    const bool tinted = shape.tint != Color::white();
    Picture picture;
    // A large backdrop drawn within a tenth of its own size is sampled as it is decoded: it shows
    // no difference from a scaled copy, and it is on the first frame's path.
    if (width > 0 && height > 0 && !flipX && !flipY && !tinted && width * height > 1000000) {
        picture.surface = loadOpaquePngAt(file, width, height, picture.error);
        if (picture.surface != nullptr) {
            picture.opaque = true;
            return picture;
        }
        // A file the quick way refuses goes to libpng, which reads some of them (more packed data
        // than the rows, with a warning) as it would at any other size, and names why for the rest.
        picture.error.clear();
    }
    SDL_Surface* loaded = loadPng(file, picture.error);
    if (loaded == nullptr) {
        return picture;
    }
    // A picture stored without alpha is opaque without looking; either way it is converted once,
    // to the format it will be drawn from.
    bool mayBeTransparent = SDL_ISPIXELFORMAT_ALPHA(loaded->format->format);
    Uint32 format = mayBeTransparent ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGB888;
    SDL_Surface* work = loaded;
    if (loaded->format->format != format) {
        work = SDL_ConvertSurfaceFormat(loaded, format, 0);
        SDL_FreeSurface(loaded);
        if (work == nullptr) {
            return picture;
        }
    }
    picture.opaque = !mayBeTransparent || fullyOpaque(work);
    if (width > 0 && height > 0 && (width != work->w || height != work->h || flipX || flipY)) {
        SDL_Surface* sized =
            SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, work->format->format);
        // A backdrop drawn within a tenth of its own size shows no difference between nearest and
        // linear sampling, and linear sampling of millions of pixels would hold up the first frame.
        float ratio = static_cast<float>(width) / static_cast<float>(work->w);
        bool nearest = picture.opaque && width * height > 1000000 && ratio > 0.9f && ratio < 1.1f;
        bool ok = false;
        if (sized != nullptr) {
            if (width == work->w && height == work->h) {
                ok = SDL_BlitSurface(work, nullptr, sized, nullptr) == 0;
            } else if (nearest) {
                ok = SDL_SoftStretch(work, nullptr, sized, nullptr) == 0;
            } else {
                ok = SDL_SoftStretchLinear(work, nullptr, sized, nullptr) == 0;
            }
        }
        SDL_FreeSurface(work);
        if (!ok) {
            if (sized != nullptr) {
                SDL_FreeSurface(sized);
            }
            return picture;
        }
        work = sized;
        mirror(work, flipX, flipY);
    }
    if (tinted && width > 0 && height > 0) {
        // A see-through tint needs an alpha channel to hold it.
        if (channel(shape.tint.a) < 255 && work->format->Amask == 0) {
            SDL_Surface* withAlpha = SDL_ConvertSurfaceFormat(work, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(work);
            if (withAlpha == nullptr) {
                return picture;
            }
            work = withAlpha;
        }
        tintPixels(work, shape.tint);
        picture.opaque = picture.opaque && channel(shape.tint.a) == 255;
    }
    // An opaque picture goes without alpha, in the window's own format, so the software renderer
    // copies it row by row instead of blending it pixel by pixel.
    if (picture.opaque && work->format->format != SDL_PIXELFORMAT_RGB888) {
        if (SDL_Surface* plain = SDL_ConvertSurfaceFormat(work, SDL_PIXELFORMAT_RGB888, 0)) {
            SDL_FreeSurface(work);
            work = plain;
        }
    }
    // A plain colour (a dimming veil) is worth knowing: stretched over the whole window it is a
    // fill, not a scaled copy.
    picture.uniform = shape.ownSize() && work->w * work->h <= 4096 && allAlike(work);
    picture.surface = work;
    return picture;
}

// Workers finish the job in hand and drop the queued ones. They are joined before the results are
// freed, since a worker may still be storing a surface, and after that no lock is needed.
PictureLoader::~PictureLoader() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    changed_.notify_all();
    for (auto& w : workers_) {
        w.join();
    }
    for (auto& [key, result] : results_) {
        if (result && result->surface != nullptr) {
            SDL_FreeSurface(result->surface);
        }
    }
}

void PictureLoader::request(const std::string& file, const PictureShape& shape) {
    request({{file, shape}});
}

void PictureLoader::request(const std::vector<std::pair<std::string, PictureShape>>& pictures) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<Job> jobs;
        for (const auto& [file, shape] : pictures) {
            std::string k = key(file, shape);
            if (results_.count(k) == 0) {
                results_[k] = std::nullopt;
                jobs.push_back({k, file, shape});
            }
        }
        // A worker more for each new job, up to the count; they wait for the lock, and then for
        // the jobs queued below.
        for (size_t i = 0; i < jobs.size() && workers_.size() < workerCount(); ++i) {
            workers_.emplace_back([this] { work(); });
        }
        queue_.insert(queue_.end(), jobs.begin(), jobs.end());
    }
    changed_.notify_all();
}

bool PictureLoader::requested(const std::string& k) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return results_.count(k) > 0;
}

// Waiting releases the mutex so a worker can store the result. Erasing the entry gives the caller
// sole ownership of the surface and lets the same key be requested again.
std::optional<PictureLoader::Picture> PictureLoader::take(const std::string& k) {
    std::unique_lock<std::mutex> lock(mutex_);
    auto it = results_.find(k);
    if (it == results_.end()) {
        return std::nullopt;
    }
    changed_.wait(lock, [&] { return it->second.has_value(); });
    Picture picture = *it->second;
    results_.erase(it);
    return picture;
}

void PictureLoader::discardUntaken() {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = results_.begin(); it != results_.end();) {
        // An unfinished entry stays, because its job will still store a surface there.
        if (it->second.has_value()) {
            if (it->second->surface != nullptr) {
                SDL_FreeSurface(it->second->surface);
            }
            it = results_.erase(it);
        } else {
            ++it;
        }
    }
}

void PictureLoader::work() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
        changed_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        if (stopping_) {
            return;
        }
        Job job = queue_.front();
        queue_.pop_front();
        // Decoding runs unlocked so that others can queue and take meanwhile; load() is static and
        // uses only the copied job.
        lock.unlock();
        Picture picture = load(job.file, job.shape);
        lock.lock();
        results_[job.key] = picture;
        // Callers of take() may wait for different keys on this one variable, so all are woken and
        // each checks its own.
        changed_.notify_all();
    }
}

}  // namespace engine
