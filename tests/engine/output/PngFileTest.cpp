/*
 * Checks the engine's two PNG loaders against files written on the spot, so the expected pixels
 * are known in advance. Pictures come either from the engine's own writer, which goes through a
 * surface with alpha, or from libpng directly as RGB without alpha, and that difference decides
 * whether loadOpaquePngAt accepts them. The tests work in one scratch folder per process and
 * remove it at the end, and the helper that names a file there makes the folder again.
 */
#include "engine/render/PngFile.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <png.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "OutputFixture.h"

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

}  // namespace
