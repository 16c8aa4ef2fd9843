#pragma once

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/render/PngFile.h"
#include "engine/scene/World.h"

// Shared pieces of the output tests: a folder of plain-coloured sprites whose colours the pixel
// probes know, the fixture scenes, and reading pixels back from pictures.
namespace outputtest {

namespace fs = std::filesystem;

struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
    bool near(Rgb o, int tolerance = 8) const {
        return std::abs(r - o.r) <= tolerance && std::abs(g - o.g) <= tolerance &&
               std::abs(b - o.b) <= tolerance;
    }
};

inline std::string describe(Rgb c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) +
           ")";
}

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kBackground{0x1a, 0x1a, 0x4d};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kGreen{0, 255, 0};
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kMagenta{255, 0, 255};
constexpr Rgb kWhite{255, 255, 255};

inline bool writeSolidPng(const fs::path& file, int width, int height, uint32_t argb) {
    fs::create_directories(file.parent_path());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, argb);
    std::string error;
    bool ok = engine::savePng(s, file.string(), error);
    SDL_FreeSurface(s);
    return ok;
}

// Left half red, right half blue: shows which way a picture is mirrored.
inline bool writeHalvesPng(const fs::path& file, int width, int height) {
    fs::create_directories(file.parent_path());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Rect left{0, 0, width / 2, height};
    SDL_Rect right{width / 2, 0, width - width / 2, height};
    SDL_FillRect(s, &left, 0xffff0000u);
    SDL_FillRect(s, &right, 0xff0000ffu);
    std::string error;
    bool ok = engine::savePng(s, file.string(), error);
    SDL_FreeSurface(s);
    return ok;
}

// "Probe/red" is 64 x 32 pixels at 32 per unit (2 x 1 world units); "Probe/square" is white,
// 32 x 32 at 32 per unit, tinted by the scene; "Probe/backdrop" is red and blue halves that fill
// a 1080 x 1920 view of the probe scene's camera exactly.
class ProbeAssets {
  public:
    static const ProbeAssets& get() {
        static ProbeAssets assets;
        return assets;
    }
    const std::string& dir() const { return dir_; }
    ~ProbeAssets() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

  private:
    ProbeAssets() {
        dir_ = (fs::temp_directory_path() / ("tess-output-" + std::to_string(::getpid()))).string();
        writeSolidPng(fs::path(dir_) / "Probe/red.png", 64, 32, 0xffff0000u);
        writeSolidPng(fs::path(dir_) / "Probe/square.png", 32, 32, 0xffffffffu);
        writeHalvesPng(fs::path(dir_) / "Probe/halves.png", 64, 32);
        writeHalvesPng(fs::path(dir_) / "Probe/backdrop.png", 1080, 1920);
        std::ofstream(fs::path(dir_) / "sprites.json")
            << R"({"Probe/red": {"file": "Probe/red.png", "pixelsPerUnit": 32},
                  "Probe/square": {"file": "Probe/square.png", "pixelsPerUnit": 32},
                  "Probe/halves": {"file": "Probe/halves.png", "pixelsPerUnit": 32},
                  "Probe/backdrop": {"file": "Probe/backdrop.png", "pixelsPerUnit": 192}})";
    }
    std::string dir_;
};

inline engine::WorldConfig probeConfig() {
    engine::WorldConfig c;
    c.contentDir = std::string(TESSAROLL_TEST_FIXTURES) + "/output";
    c.assetDir = ProbeAssets::get().dir();
    return c;
}

// The fixture scenes drawn with the game's own art, when the build has made it.
inline bool haveGameArt() {
    return fs::exists(fs::path(TESSAROLL_ASSET_DIR) / "sprites.json");
}
inline engine::WorldConfig showcaseConfig() {
    engine::WorldConfig c;
    c.contentDir = std::string(TESSAROLL_TEST_FIXTURES) + "/output";
    return c;
}

inline std::string screenshotDir() {
    fs::path dir = fs::path(TESSAROLL_BINARY_DIR) / "screenshots";
    fs::create_directories(dir);
    return dir.string();
}

// A picture read back as 32-bit pixels.
class Picture {
  public:
    explicit Picture(const std::string& file) {
        std::string error;
        if (SDL_Surface* loaded = engine::loadPng(file, error)) {
            surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(loaded);
        }
    }
    explicit Picture(SDL_Surface* adopt)
        : surface_(SDL_ConvertSurfaceFormat(adopt, SDL_PIXELFORMAT_ARGB8888, 0)) {}
    ~Picture() {
        if (surface_ != nullptr) {
            SDL_FreeSurface(surface_);
        }
    }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    bool loaded() const { return surface_ != nullptr; }
    int width() const { return surface_ != nullptr ? surface_->w : 0; }
    int height() const { return surface_ != nullptr ? surface_->h : 0; }
    Rgb at(float x, float y) const {
        int ix = static_cast<int>(x);
        int iy = static_cast<int>(y);
        if (surface_ == nullptr || ix < 0 || iy < 0 || ix >= surface_->w || iy >= surface_->h) {
            return {-1, -1, -1};
        }
        const auto* row = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(surface_->pixels) + iy * surface_->pitch);
        uint32_t p = row[ix];
        return {int((p >> 16) & 0xff), int((p >> 8) & 0xff), int(p & 0xff)};
    }
    // How many pixels of a rectangle are brighter than the threshold in every channel.
    int brightPixels(int x0, int y0, int x1, int y1, int threshold = 200) const {
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                Rgb c = at(static_cast<float>(x), static_cast<float>(y));
                n += (c.r > threshold && c.g > threshold && c.b > threshold) ? 1 : 0;
            }
        }
        return n;
    }

  private:
    SDL_Surface* surface_ = nullptr;
};

// Where the probe scene's camera (10 units high around the origin, aspect 9:16) puts a world point,
// given the view rectangle in the output.
struct ViewBox {
    float x, y, width, height;
    float px(float worldX) const { return x + (worldX + 2.8125f) / 5.625f * width; }
    float py(float worldY) const { return y + (5.0f - worldY) / 10.0f * height; }
    float canvasX(float cx) const { return x + cx * width / 1080.0f; }
    float canvasYFromTop(float cy) const { return y + cy * height / 1920.0f; }
};

}  // namespace outputtest
