#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A PNG file of plain 8-bit RGB or RGBA (no palette, no transparent colour, not interlaced) read
// from memory: inflated in one go by libdeflate and unfiltered in place, several times faster than
// libpng's row-by-row inflate through zlib. The game's art is stored so; anything else is left to
// libpng.
class PlainPng {
  public:
    enum class Kind { Plain, Other, Damaged };

    // Walks the file's chunks (checking the critical ones' checksums) and reads its header.
    PlainPng(const void* file, size_t size);

    // Other: a PNG that is not plain RGB or RGBA, or has chunks this reader leaves to libpng.
    Kind kind() const { return kind_; }
    const std::string& error() const { return error_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // RGBA rather than RGB.
    bool alpha() const { return channels_ == 4; }

    // The bytes of one stored row: its filter byte, then the pixels.
    size_t stride() const { return 1 + rowBytes(); }
    // The bytes of one row's pixels.
    size_t rowBytes() const { return channels_ * static_cast<size_t>(width_); }
    // Inflates and unfilters the rows, into `into` when its `capacity` holds them all (stride()
    // bytes apart), else into memory of its own; false (see error) when the data is damaged.
    bool decode(uint8_t* into, size_t capacity);
    // Whether the rows were decoded into the memory decode() was given.
    bool inPlace() const { return rows_ != nullptr && ownRows_ == nullptr; }
    // The row's RGB or RGBA bytes, once decoded.
    const uint8_t* row(int y) const { return rows_ + static_cast<size_t>(y) * stride() + 1; }

  private:
    bool fail(const char* why);

    Kind kind_ = Kind::Damaged;
    std::string error_;
    int width_ = 0;
    int height_ = 0;
    size_t channels_ = 3;
    struct Span {
        const uint8_t* data;
        size_t size;
    };
    std::vector<Span> idat_;
    size_t idatBytes_ = 0;
    std::unique_ptr<uint8_t[]> ownRows_;
    uint8_t* rows_ = nullptr;
};

}  // namespace engine
