#pragma once

#include <string>

namespace engine {

class World;

// Writes what the screen shows as a PNG file, at superSize times the screen's resolution.
class ScreenCapture {
  public:
    virtual ~ScreenCapture() = default;
    // The picture is taken at the end of the current frame, once it has been drawn.
    virtual void captureScreenshot(const std::string& path, int superSize) = 0;

    // The capture that serves a world (its window), or null; a window installs itself.
    static ScreenCapture* of(const World& world);
    static void install(const World& world, ScreenCapture* capture);
    static void uninstall(const World& world, const ScreenCapture* capture);
};

// What game code calls: through the world's window when it has one, else at once by drawing the
// world in memory at the input's screen size (so headless runs can share pictures too).
void captureScreenshot(World& world, const std::string& path, int superSize);

// Draws the world with the software renderer into a picture of the given size and writes it as a
// PNG; false, with a log line, when it cannot.
bool renderWorldToPng(const World& world, int width, int height, const std::string& path);

}  // namespace engine
