#include "engine/render/PngFile.h"

#include <SDL.h>
#include <png.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/render/MappedFile.h"
#include "engine/render/PagePrefault.h"
#include "engine/render/PlainPng.h"

namespace engine {

namespace {
constexpr png_uint_32 kLargestSide = 16384;

void onPngError(png_structp png, png_const_charp message);
void onPngWarning(png_structp, png_const_charp) {}

// One open PNG file. libpng reports a fault by a long jump back to the call that set it, so every
// step that calls libpng sets its own jump and owns nothing that needs a destructor.
class PngReader {
  public:
    explicit PngReader(const std::string& file) {
        file_ = std::fopen(file.c_str(), "rb");
        if (file_ == nullptr) {
            error_ = std::strerror(errno);
            return;
        }
        png_byte signature[8] = {};
        if (std::fread(signature, 1, sizeof signature, file_) != sizeof signature ||
            png_sig_cmp(signature, 0, sizeof signature) != 0) {
            error_ = "not a PNG file";
            return;
        }
        png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, this, onPngError, onPngWarning);
        info_ = png_ != nullptr ? png_create_info_struct(png_) : nullptr;
        if (info_ == nullptr) {
            error_ = "out of memory";
            return;
        }
        png_set_sig_bytes(png_, sizeof signature);
#ifdef PNG_IGNORE_ADLER32
        // The chunks' own checksums still catch a damaged file; zlib's second sum over the
        // unpacked rows took a sixth of a backdrop's decoding.
        png_set_option(png_, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
        ok_ = readHeader();
    }
    ~PngReader() {
        png_destroy_read_struct(&png_, &info_, nullptr);
        if (file_ != nullptr) {
            std::fclose(file_);
        }
    }
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;

    bool ok() const {
        return ok_;
    }
    std::string error() const {
        return error_.empty() ? "damaged PNG data" : error_;
    }
    int width() const {
        return static_cast<int>(width_);
    }
    int height() const {
        return static_cast<int>(height_);
    }
    bool alpha() const {
        return alpha_;
    }

    // Fills the whole picture (interlaced files included); rows are RGB or RGBA bytes.
    bool readAll(std::vector<png_bytep>& rows) {
        if (setjmp(png_jmpbuf(png_))) {
            return ok_ = false;
        }
        png_read_image(png_, rows.data());
        png_read_end(png_, nullptr);
        return true;
    }

    void fail(png_const_charp message) {
        error_ = message;
    }

  private:
    bool readHeader() {
        if (setjmp(png_jmpbuf(png_))) {
            return false;
        }
        png_init_io(png_, file_);
        png_read_info(png_, info_);
        const png_byte type = png_get_color_type(png_, info_);
        alpha_ = (type & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png_, info_, PNG_INFO_tRNS);
        // Whatever the file holds becomes 8-bit RGB, or BGRA: the byte order of the ARGB pictures
        // the game draws from, which spares converting each one.
        if (alpha_) {
            png_set_bgr(png_);
        }
        png_set_expand(png_);
        png_set_strip_16(png_);
        png_set_gray_to_rgb(png_);
        png_set_interlace_handling(png_);
        png_read_update_info(png_, info_);
        width_ = png_get_image_width(png_, info_);
        height_ = png_get_image_height(png_, info_);
        if (width_ > kLargestSide || height_ > kLargestSide) {
            png_error(png_, "picture larger than 16384 pixels a side");
        }
        return true;
    }

    FILE* file_ = nullptr;
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
    std::string error_;
    png_uint_32 width_ = 0;
    png_uint_32 height_ = 0;
    bool alpha_ = false;
    bool ok_ = false;
};

void onPngError(png_structp png, png_const_charp message) {
    static_cast<PngReader*>(png_get_error_ptr(png))->fail(message);
    png_longjmp(png, 1);
}

// A picture's surface in the format loadPng gives; null with SDL's reason.
SDL_Surface* decodedSurface(int width, int height, bool alpha, std::string& error) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(
        0, width, height, alpha ? 32 : 24, alpha ? SDL_PIXELFORMAT_BGRA32 : SDL_PIXELFORMAT_RGB24);
    if (surface == nullptr) {
        error = SDL_GetError();
    }
    return surface;
}

// A decoded plain picture's rows, copied into its surface: RGB as they are, RGBA turned to BGRA.
SDL_Surface* surfaceOfPlain(const PlainPng& png, std::string& error) {
    SDL_Surface* surface = decodedSurface(png.width(), png.height(), png.alpha(), error);
    if (surface == nullptr) {
        return nullptr;
    }
    const size_t rowBytes = png.rowBytes();
    for (int y = 0; y < png.height(); ++y) {
        const uint8_t* from = png.row(y);
        auto* to = static_cast<uint8_t*>(surface->pixels) + y * surface->pitch;
        if (!png.alpha()) {
            std::memcpy(to, from, rowBytes);
            continue;
        }
        for (size_t i = 0; i < rowBytes; i += 4) {
            to[i] = from[i + 2];
            to[i + 1] = from[i + 1];
            to[i + 2] = from[i];
            to[i + 3] = from[i + 3];
        }
    }
    return surface;
}

}  // namespace

SDL_Surface* loadPng(const std::string& file, std::string& error) {
    // The game's own art is plain and quick to inflate in one go; whatever that way refuses goes
    // to libpng, which reads some such files (with a warning) and names why for the rest.
    MappedFile mapped(file);
    if (mapped.ok()) {
        PlainPng png(mapped.data(), mapped.size());
        if (png.kind() == PlainPng::Kind::Plain && png.decode(nullptr, 0)) {
            return surfaceOfPlain(png, error);
        }
    }
    PngReader reader(file);
    if (!reader.ok()) {
        error = reader.error();
        return nullptr;
    }
    SDL_Surface* surface = decodedSurface(static_cast<int>(reader.width()),
                                          static_cast<int>(reader.height()), reader.alpha(), error);
    if (surface == nullptr) {
        return nullptr;
    }
    std::vector<png_bytep> rows(static_cast<size_t>(surface->h));
    for (int y = 0; y < surface->h; ++y) {
        rows[static_cast<size_t>(y)] = static_cast<png_bytep>(surface->pixels) + y * surface->pitch;
    }
    if (!reader.readAll(rows)) {
        error = reader.error();
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return surface;
}

SDL_Surface* loadOpaquePngAt(const std::string& file, int width, int height, std::string& error) {
    MappedFile mapped(file);
    if (!mapped.ok()) {
        error = mapped.error();
        return nullptr;
    }
    PlainPng png(mapped.data(), mapped.size());
    if (png.kind() != PlainPng::Kind::Plain || png.alpha()) {
        error = png.kind() == PlainPng::Kind::Damaged ? png.error() : std::string();
        return nullptr;
    }
    const float ratio = static_cast<float>(width) / static_cast<float>(png.width());
    if (ratio <= 0.9f || ratio >= 1.1f) {
        return nullptr;
    }
    // Every pixel is written below, so the picture is not cleared first; its fresh pages are mapped
    // in by workers, a part each, while the rows are inflated.
    const int pitch = width * 4;
    const size_t bytes = static_cast<size_t>(pitch) * static_cast<size_t>(height);
    void* pixels = SDL_malloc(bytes);
    SDL_Surface* dst = pixels != nullptr
                           ? SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, pitch,
                                                                SDL_PIXELFORMAT_RGB888)
                           : nullptr;
    if (dst == nullptr) {
        error = pixels != nullptr ? SDL_GetError() : "out of memory";
        SDL_free(pixels);
        return nullptr;
    }
    // The surface owns its pixels from here: SDL frees what it did not get from its caller.
    dst->flags &= ~static_cast<Uint32>(SDL_PREALLOC);
    constexpr int kParts = 4;
    PagePrefault prefault(pixels, bytes, kParts);
    // The stored rows are inflated into the picture's own memory, which is larger: fresh memory
    // costs a page fault every 4 KiB, a good part of decoding.
    auto* base = static_cast<uint8_t*>(pixels);
    if (!png.decode(base, bytes)) {
        error = png.error();
        SDL_FreeSurface(dst);
        return nullptr;
    }
    // Each target pixel takes the source pixel under its centre.
    std::vector<int> column(static_cast<size_t>(width));
    for (int x = 0; x < width; ++x) {
        column[static_cast<size_t>(x)] =
            static_cast<int>((static_cast<int64_t>(x) * 2 + 1) * png.width() / (2 * width)) * 3;
    }
    // From the bottom up, each picture row lies past the stored rows still to be read, which lie
    // below it in memory; near the top, where it would not, the few rows left are set aside first.
    const size_t rowBytes = png.rowBytes();
    std::vector<uint8_t> aside;
    for (int y = height - 1; y >= 0; --y) {
        const int sy =
            static_cast<int>((static_cast<int64_t>(y) * 2 + 1) * png.height() / (2 * height));
        auto* out = reinterpret_cast<Uint32*>(base + static_cast<size_t>(y) * pitch);
        const uint8_t* row = png.row(sy);
        if (!aside.empty()) {
            row = aside.data() + static_cast<size_t>(sy) * rowBytes;
        } else if (png.inPlace() && reinterpret_cast<const uint8_t*>(out) < row + rowBytes) {
            aside.resize(static_cast<size_t>(sy + 1) * rowBytes);
            for (int r = 0; r <= sy; ++r) {
                std::memcpy(aside.data() + static_cast<size_t>(r) * rowBytes, png.row(r), rowBytes);
            }
            row = aside.data() + static_cast<size_t>(sy) * rowBytes;
        }
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = row + column[static_cast<size_t>(x)];
            out[x] = (Uint32(p[0]) << 16) | (Uint32(p[1]) << 8) | Uint32(p[2]);
        }
    }
    return dst;
}

bool savePng(SDL_Surface* surface, const std::string& file, std::string& error) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (rgba == nullptr) {
        error = SDL_GetError();
        return false;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(rgba->w);
    image.height = static_cast<png_uint_32>(rgba->h);
    image.format = PNG_FORMAT_RGBA;
    SDL_LockSurface(rgba);
    const bool ok =
        png_image_write_to_file(&image, file.c_str(), 0, rgba->pixels, rgba->pitch, nullptr) != 0;
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    if (!ok) {
        error = image.message[0] != '\0' ? image.message : "cannot be written";
    }
    return ok;
}

}  // namespace engine
