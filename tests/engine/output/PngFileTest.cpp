#include "engine/render/PngFile.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "OutputFixture.h"
#include "engine/render/PictureLoader.h"

namespace {
namespace fs = std::filesystem;
using namespace outputtest;

fs::path scratch(const std::string& name) {
    fs::path dir = fs::temp_directory_path() / ("tessaroll-png-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    return dir / name;
}

// Converts a copy to ARGB8888 first, so one set of literals fits whatever format a loader returns;
// a source without alpha reads back as 0xff in the top byte. The pitch is in bytes, so dividing it
// by 4 gives the row stride in pixels. The coordinates are not range-checked.
Uint32 pixelAt(SDL_Surface* s, int x, int y) {
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    Uint32 p = static_cast<const Uint32*>(argb->pixels)[y * argb->pitch / 4 + x];
    SDL_FreeSurface(argb);
    return p;
}

TEST(PngFile, KeepsPixelsAndAlphaThroughASaveAndALoad) {
    fs::path file = scratch("halves.png");
    ASSERT_TRUE(writeHalvesPng(file, 40, 20));
    std::string error;
    SDL_Surface* s = engine::loadPng(file.string(), error);
    ASSERT_NE(s, nullptr) << error;
    EXPECT_EQ(s->w, 40);
    EXPECT_EQ(s->h, 20);
    // With a width of 40 the halves meet at x = 20, so columns 3 and 30 lie well inside red and
    // blue.
    EXPECT_EQ(pixelAt(s, 3, 5), 0xffff0000u);
    EXPECT_EQ(pixelAt(s, 30, 5), 0xff0000ffu);
    SDL_FreeSurface(s);
    // A file with alpha is not a plain opaque backdrop.
    EXPECT_EQ(engine::loadOpaquePngAt(file.string(), 40, 20, error), nullptr);
    fs::remove_all(file.parent_path());
}

// Left half red, right half blue, stored as plain RGB rows, as the backdrops are.
void writeOpaqueHalves(const fs::path& file, int width, int height) {
    std::vector<png_byte> rgb(static_cast<size_t>(width * height * 3));
    for (int i = 0; i < width * height; ++i) {
        // The remainder is the column: in a 100-wide picture, i = 149 is column 49 of row 1 and
        // still red. Green is not written because the vector starts out zeroed.
        const bool left = i % width < width / 2;
        rgb[static_cast<size_t>(i * 3)] = left ? 255 : 0;
        rgb[static_cast<size_t>(i * 3 + 2)] = left ? 0 : 255;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    // A row stride of 0 tells libpng that the rows are tightly packed. A failed ASSERT here leaves
    // only this helper, and the calling test carries on.
    ASSERT_TRUE(png_image_write_to_file(&image, file.string().c_str(), 0, rgb.data(), 0, nullptr));
}

TEST(PngFile, SamplesAnOpaquePictureToTheAskedSizeAsItIsDecoded) {
    fs::path file = scratch("opaque.png");
    writeOpaqueHalves(file, 100, 50);
    std::string error;
    SDL_Surface* s = engine::loadOpaquePngAt(file.string(), 105, 52, error);
    ASSERT_NE(s, nullptr) << error;
    EXPECT_EQ(s->w, 105);
    EXPECT_EQ(s->h, 52);
    EXPECT_EQ(s->format->format, SDL_PIXELFORMAT_RGB888);
    // Stretching 100 columns to 105 moves the border to 52.5, so columns 51 and 54 sit just either
    // side of it. Row 51 is the last of 52, which also shows that the sampling reaches the bottom.
    EXPECT_EQ(pixelAt(s, 51, 51), 0xffff0000u);
    EXPECT_EQ(pixelAt(s, 54, 0), 0xff0000ffu);
    SDL_FreeSurface(s);
    // Far from its own size it is left to the general path, which scales it smoothly.
    EXPECT_EQ(engine::loadOpaquePngAt(file.string(), 200, 100, error), nullptr);
    // The string was never cleared, so this also covers the successful call above: declining a
    // size yields null with no message, which a caller can tell from a real failure.
    EXPECT_TRUE(error.empty()) << error;
    fs::remove_all(file.parent_path());
}

TEST(PngFile, NamesWhyAFileCannotBeRead) {
    fs::path dir = scratch("x").parent_path();
    std::ofstream(dir / "text.png") << "not a picture at all";
    fs::path cut = dir / "cut.png";
    writeOpaqueHalves(cut, 300, 300);
    // Half a file still begins with a valid PNG signature, so the loaders have to notice the
    // damage further in.
    fs::resize_file(cut, fs::file_size(cut) / 2);
    struct Case {
        fs::path file;
        std::string reason;
    };
    for (const Case& c : {Case{dir / "missing.png", "No such file"},
                          Case{dir / "text.png", "not a PNG file"}, Case{cut, ""}}) {
        std::string error;
        EXPECT_EQ(engine::loadPng(c.file.string(), error), nullptr) << c.file;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.file << ": " << error;
        EXPECT_FALSE(error.empty()) << c.file;
        // Without this the message left by loadPng could satisfy the checks on the second loader.
        error.clear();
        EXPECT_EQ(engine::loadOpaquePngAt(c.file.string(), 300, 300, error), nullptr) << c.file;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.file << ": " << error;
        EXPECT_FALSE(error.empty()) << c.file;
    }
    fs::remove_all(dir);
}

// A picture of noise and gradients, so every row filter has something to predict, written by
// libpng with the filter asked for (and its data cut into IDAT chunks of `chunk` bytes).
void writeRgbWithFilter(const fs::path& file, int width, int height, int filters, size_t chunk,
                        bool transparentColour = false, size_t channels = 3) {
    std::vector<png_byte> rgb(static_cast<size_t>(width * height) * channels);
    unsigned seed = 12345;
    for (size_t i = 0; i < rgb.size(); ++i) {
        seed = seed * 1103515245u + 12345u;
        const size_t pixel = i / channels;
        rgb[i] = static_cast<png_byte>(i % channels == 1   ? pixel % static_cast<size_t>(width)
                                       : i % channels == 2 ? pixel / static_cast<size_t>(width)
                                                           : (seed >> 16) & 0xff);
    }
    FILE* out = std::fopen(file.string().c_str(), "wb");
    ASSERT_NE(out, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, out);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 channels == 4 ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, 0, filters);
    png_set_compression_buffer_size(png, chunk);
    if (transparentColour) {
        png_color_16 key{};
        png_set_tRNS(png, info, nullptr, 0, &key);
    }
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        png_write_row(png, rgb.data() + static_cast<size_t>(y * width) * channels);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(out);
}

// The file's pixels as libpng's own simple reader gives them, as ARGB values.
std::vector<Uint32> libpngPixels(const fs::path& file) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    std::vector<Uint32> pixels;
    if (png_image_begin_read_from_file(&image, file.string().c_str()) == 0) {
        return pixels;
    }
    image.format = PNG_FORMAT_BGRA;  // ARGB values in this machine's byte order
    pixels.resize(static_cast<size_t>(image.width) * image.height);
    if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) == 0) {
        pixels.clear();
    }
    return pixels;
}

std::vector<Uint32> argbPixels(SDL_Surface* s) {
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    std::vector<Uint32> pixels;
    for (int y = 0; y < argb->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) +
                                                          y * argb->pitch);
        pixels.insert(pixels.end(), row, row + argb->w);
    }
    SDL_FreeSurface(argb);
    return pixels;
}

TEST(PngFile, APlainPictureDecodesAsLibpngDecodesItWhateverItsRowFiltersAndSize) {
    fs::path file = scratch("filtered.png");
    struct Case {
        const char* what;
        int filters;
        size_t chunk;
    };
    const Case cases[] = {
        {"none", PNG_FILTER_NONE, 8192},
        {"sub", PNG_FILTER_SUB, 8192},
        {"up", PNG_FILTER_UP, 8192},
        {"average", PNG_FILTER_AVG, 8192},
        {"paeth", PNG_FILTER_PAETH, 8192},
        {"mixed", PNG_ALL_FILTERS, 8192},
        {"one big IDAT chunk", PNG_ALL_FILTERS, 1 << 20},
    };
    // Decoded at its own size and a little larger or smaller, each pixel is the stored pixel under
    // its centre.
    const int sizes[][2] = {{67, 41}, {72, 44}, {62, 38}, {70, 39}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeRgbWithFilter(file, 67, 41, c.filters, c.chunk);
        const std::vector<Uint32> ref = libpngPixels(file);
        ASSERT_EQ(ref.size(), 67u * 41u);
        std::string error;
        SDL_Surface* stored = engine::loadPng(file.string(), error);
        ASSERT_NE(stored, nullptr) << error;
        EXPECT_EQ(argbPixels(stored), ref);
        SDL_FreeSurface(stored);
        for (const auto& size : sizes) {
            SCOPED_TRACE(std::to_string(size[0]) + "x" + std::to_string(size[1]));
            SDL_Surface* plain = engine::loadOpaquePngAt(file.string(), size[0], size[1], error);
            ASSERT_NE(plain, nullptr) << error;
            SDL_Surface* got = SDL_ConvertSurfaceFormat(plain, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(plain);
            int differing = 0;
            for (int y = 0; y < size[1]; ++y) {
                const int sy = (2 * y + 1) * 41 / (2 * size[1]);
                for (int x = 0; x < size[0]; ++x) {
                    const int sx = (2 * x + 1) * 67 / (2 * size[0]);
                    const Uint32 want = ref[static_cast<size_t>(sy * 67 + sx)];
                    differing +=
                        static_cast<const Uint32*>(got->pixels)[y * got->pitch / 4 + x] != want ? 1
                                                                                                : 0;
                }
            }
            EXPECT_EQ(differing, 0);
            SDL_FreeSurface(got);
        }
        // With alpha it decodes as libpng decodes it too, and is no opaque backdrop.
        writeRgbWithFilter(file, 67, 41, c.filters, c.chunk, false, 4);
        SDL_Surface* withAlpha = engine::loadPng(file.string(), error);
        ASSERT_NE(withAlpha, nullptr) << error;
        EXPECT_EQ(argbPixels(withAlpha), libpngPixels(file));
        SDL_FreeSurface(withAlpha);
        EXPECT_EQ(engine::loadOpaquePngAt(file.string(), 67, 41, error), nullptr);
        EXPECT_TRUE(error.empty()) << error;
    }
    // A transparent colour makes it no plain opaque backdrop: it is left to the general path.
    writeRgbWithFilter(file, 67, 41, PNG_ALL_FILTERS, 8192, true);
    std::string error;
    EXPECT_EQ(engine::loadOpaquePngAt(file.string(), 67, 41, error), nullptr);
    EXPECT_TRUE(error.empty()) << error;
    fs::remove_all(file.parent_path());
}

// A plain RGB file put together by hand from rows that already carry their filter bytes.
void writeRawPng(const fs::path& file, int width, int height, const std::vector<Bytef>& rows) {
    auto chunk = [](std::string& png, const char* type, const std::string& data) {
        const uint32_t length = static_cast<uint32_t>(data.size());
        for (int shift = 24; shift >= 0; shift -= 8) {
            png += static_cast<char>((length >> shift) & 0xff);
        }
        std::string body = std::string(type, 4) + data;
        png += body;
        const uLong crc =
            crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
        for (int shift = 24; shift >= 0; shift -= 8) {
            png += static_cast<char>((crc >> shift) & 0xff);
        }
    };
    auto be = [](uint32_t v) {
        return std::string{static_cast<char>(v >> 24), static_cast<char>((v >> 16) & 0xff),
                           static_cast<char>((v >> 8) & 0xff), static_cast<char>(v & 0xff)};
    };
    std::string png = "\x89PNG\r\n\x1a\n";
    chunk(png, "IHDR",
          be(uint32_t(width)) + be(uint32_t(height)) + std::string("\x08\x02\0\0\0", 5));
    std::vector<Bytef> packed(compressBound(static_cast<uLong>(rows.size())));
    uLongf packedSize = static_cast<uLongf>(packed.size());
    compress(packed.data(), &packedSize, rows.data(), static_cast<uLong>(rows.size()));
    chunk(png, "IDAT", std::string(reinterpret_cast<const char*>(packed.data()), packedSize));
    chunk(png, "IEND", "");
    std::ofstream(file, std::ios::binary) << png;
}

TEST(PngFile, ADamagedPlainPictureIsRefusedWithItsReason) {
    fs::path dir = scratch("x").parent_path();
    const int width = 5;
    const int height = 4;
    std::vector<Bytef> rows(static_cast<size_t>((1 + width * 3) * height), 40);
    for (int y = 0; y < height; ++y) {
        rows[static_cast<size_t>(y * (1 + width * 3))] = 0;
    }
    // Each case spoils the rows before they are packed, or the file's bytes after.
    struct Case {
        const char* what;
        void (*spoilRows)(std::vector<Bytef>& rows);
        void (*spoilFile)(std::string& bytes);
        std::string reason;
    };
    const Case cases[] = {
        {"a row filter that does not exist", [](std::vector<Bytef>& r) { r[16] = 7; }, nullptr,
         "filter"},
        {"a byte short", [](std::vector<Bytef>& r) { r.resize(r.size() - 1); }, nullptr, "damaged"},
        {"a row too many", [](std::vector<Bytef>& r) { r.resize(r.size() + 16); }, nullptr,
         "damaged"},
        // After the signature (8 bytes), the header chunk (25) and the data chunk's length and
        // type (8): a byte of the packed rows.
        {"a flipped bit in the packed rows", nullptr, [](std::string& f) { f[45] ^= 4; },
         "checksum"},
    };
    const fs::path file = dir / "raw.png";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Bytef> spoiled = rows;
        if (c.spoilRows != nullptr) {
            c.spoilRows(spoiled);
        }
        writeRawPng(file, width, height, spoiled);
        if (c.spoilFile != nullptr) {
            std::string bytes;
            {
                std::ifstream in(file, std::ios::binary);
                bytes.assign(std::istreambuf_iterator<char>(in), {});
            }
            c.spoilFile(bytes);
            std::ofstream(file, std::ios::binary) << bytes;
        }
        std::string error;
        EXPECT_EQ(engine::loadOpaquePngAt(file.string(), width, height, error), nullptr);
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    // Unspoiled, the same rows make a picture.
    writeRawPng(file, width, height, rows);
    std::string error;
    SDL_Surface* s = engine::loadOpaquePngAt(file.string(), width, height, error);
    ASSERT_NE(s, nullptr) << error;
    EXPECT_EQ(pixelAt(s, 4, 3), 0xff282828u);
    SDL_FreeSurface(s);
    fs::remove_all(dir);
}

// A large plain picture whose packed data holds more than its rows, which libpng reads with a
// warning, shows whatever size it is drawn at: near its own size, where its rows are inflated in
// one go, as well as at twice that size.
TEST(PngFile, ALargePlainPictureWithDataPastItsRowsShowsAtEverySize) {
    const fs::path file = scratch("long.png");
    const int width = 1001;
    const int height = 1000;
    std::vector<Bytef> rows(static_cast<size_t>((1 + width * 3) * height) + 16, 40);
    for (int y = 0; y < height; ++y) {
        rows[static_cast<size_t>(y * (1 + width * 3))] = 0;
    }
    writeRawPng(file, width, height, rows);
    engine::PictureLoader loader;
    for (const int scale : {1, 2}) {
        SCOPED_TRACE(scale);
        engine::PictureShape shape;
        shape.width = width * scale;
        shape.height = height * scale;
        loader.request(file.string(), shape);
        auto picture = loader.take(engine::PictureLoader::key(file.string(), shape));
        ASSERT_TRUE(picture.has_value());
        ASSERT_NE(picture->surface, nullptr) << picture->error;
        EXPECT_EQ(picture->surface->w, shape.width);
        EXPECT_EQ(pixelAt(picture->surface, 7, 5), 0xff282828u);
        SDL_FreeSurface(picture->surface);
    }
    fs::remove_all(file.parent_path());
}

}  // namespace
