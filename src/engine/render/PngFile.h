#pragma once

#include <string>

struct SDL_Surface;

namespace engine {

// Pictures are PNG files; libpng reads and writes them straight to and from SDL surfaces, so the
// game loads no general image library (and its many codecs) at start.

// A decoded picture: RGB24 when the file has no alpha (nor a transparent colour), BGRA32 (bytes
// blue, green, red, alpha: ARGB8888 on this machine's byte order) otherwise. Null, with the reason
// in error, when it cannot be read.
SDL_Surface* loadPng(const std::string& file, std::string& error);

// An opaque picture decoded straight to width x height (nearest sampling) as RGB888, inflated whole
// by libdeflate rather than through libpng: for large backdrops on the first frame's path. Null
// with an empty error when the file is not plain opaque colour (it has alpha, a palette or
// interlacing) or not within a tenth of that size: load it with loadPng then.
SDL_Surface* loadOpaquePngAt(const std::string& file, int width, int height, std::string& error);

// Writes any surface as an 8-bit RGBA PNG; false, with the reason in error, when it fails.
bool savePng(SDL_Surface* surface, const std::string& file, std::string& error);

}  // namespace engine
