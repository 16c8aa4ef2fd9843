#include "engine/render/PlainPng.h"

#include <libdeflate.h>

#include <cstdlib>
#include <cstring>
#include <new>

namespace engine {

namespace {
constexpr uint32_t kLargestPlainSide = 16384;

uint32_t plainBigEndian(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

bool isChunk(const uint8_t* type, const char* name) {
    return std::memcmp(type, name, 4) == 0;
}

uint8_t paethOf(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a);
    const int pb = std::abs(p - b);
    const int pc = std::abs(p - c);
    return static_cast<uint8_t>(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// Undoes one row's filter in place, given the row above (null for the first row) and the bytes of
// a pixel, the distance the filters predict from; false for a filter that does not exist.
bool unfilterRow(uint8_t filter, uint8_t* row, const uint8_t* above, size_t bytes,
                 size_t pixelBytes) {
    switch (filter) {
        case 0:
            return true;
        case 1:
            for (size_t i = pixelBytes; i < bytes; ++i) {
                row[i] = static_cast<uint8_t>(row[i] + row[i - pixelBytes]);
            }
            return true;
        case 2:
            for (size_t i = 0; above != nullptr && i < bytes; ++i) {
                row[i] = static_cast<uint8_t>(row[i] + above[i]);
            }
            return true;
        case 3:
            for (size_t i = 0; i < bytes; ++i) {
                const int left = i >= pixelBytes ? row[i - pixelBytes] : 0;
                const int up = above != nullptr ? above[i] : 0;
                row[i] = static_cast<uint8_t>(row[i] + ((left + up) >> 1));
            }
            return true;
        case 4:
            for (size_t i = 0; i < bytes; ++i) {
                const int left = i >= pixelBytes ? row[i - pixelBytes] : 0;
                const int up = above != nullptr ? above[i] : 0;
                const int corner = above != nullptr && i >= pixelBytes ? above[i - pixelBytes] : 0;
                row[i] = static_cast<uint8_t>(row[i] + paethOf(left, up, corner));
            }
            return true;
        default:
            return false;
    }
}
}  // namespace

bool PlainPng::fail(const char* why) {
    kind_ = Kind::Damaged;
    error_ = why;
    return false;
}

PlainPng::PlainPng(const void* file, size_t size) {
    static const uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
    const auto* p = static_cast<const uint8_t*>(file);
    if (size < sizeof kSignature || std::memcmp(p, kSignature, sizeof kSignature) != 0) {
        fail("not a PNG file");
        return;
    }
    size_t at = sizeof kSignature;
    bool header = false;
    while (true) {
        if (size - at < 12) {
            fail("damaged PNG data");
            return;
        }
        const uint32_t length = plainBigEndian(p + at);
        const uint8_t* type = p + at + 4;
        const uint8_t* data = type + 4;
        if (length > size - at - 12) {
            fail("damaged PNG data");
            return;
        }
        // An ancillary chunk (lower-case first letter) that is damaged would only be skipped.
        const bool critical = (type[0] & 0x20) == 0;
        if (critical && libdeflate_crc32(0, type, length + 4) != plainBigEndian(data + length)) {
            fail("damaged PNG data (a checksum does not match)");
            return;
        }
        if (!header) {
            if (!isChunk(type, "IHDR") || length != 13) {
                fail("damaged PNG data");
                return;
            }
            header = true;
            const uint32_t width = plainBigEndian(data);
            const uint32_t height = plainBigEndian(data + 4);
            const bool plain = data[8] == 8 && (data[9] == 2 || data[9] == 6) && data[10] == 0 &&
                               data[11] == 0 && data[12] == 0;
            channels_ = data[9] == 6 ? 4 : 3;
            if (!plain || width == 0 || height == 0 || width > kLargestPlainSide ||
                height > kLargestPlainSide) {
                kind_ = Kind::Other;
                return;
            }
            width_ = static_cast<int>(width);
            height_ = static_cast<int>(height);
        } else if (isChunk(type, "IDAT")) {
            idat_.push_back({data, length});
            idatBytes_ += length;
        } else if (isChunk(type, "IEND")) {
            break;
        } else if (isChunk(type, "tRNS") || (critical && !isChunk(type, "PLTE"))) {
            // A transparent colour, or a chunk only libpng knows what to do with.
            kind_ = Kind::Other;
            return;
        }
        at += 12 + static_cast<size_t>(length);
    }
    if (idat_.empty()) {
        fail("damaged PNG data");
        return;
    }
    kind_ = Kind::Plain;
}

bool PlainPng::decode(uint8_t* into, size_t capacity) {
    if (kind_ != Kind::Plain) {
        return false;
    }
    const size_t bytes = stride() * static_cast<size_t>(height_);
    if (into != nullptr && capacity >= bytes) {
        rows_ = into;
    } else {
        ownRows_.reset(new (std::nothrow) uint8_t[bytes]);
        rows_ = ownRows_.get();
    }
    std::unique_ptr<uint8_t[]> joined;
    const uint8_t* stream = idat_.front().data;
    if (idat_.size() > 1) {
        joined.reset(new (std::nothrow) uint8_t[idatBytes_]);
        if (joined != nullptr) {
            size_t at = 0;
            for (const Span& span : idat_) {
                std::memcpy(joined.get() + at, span.data, span.size);
                at += span.size;
            }
        }
        stream = joined.get();
    }
    libdeflate_decompressor* inflater = libdeflate_alloc_decompressor();
    if (rows_ == nullptr || stream == nullptr || inflater == nullptr) {
        libdeflate_free_decompressor(inflater);
        return fail("out of memory");
    }
    // Exactly the rows' bytes, or the data is damaged.
    const libdeflate_result inflated =
        libdeflate_zlib_decompress(inflater, stream, idatBytes_, rows_, bytes, nullptr);
    libdeflate_free_decompressor(inflater);
    if (inflated != LIBDEFLATE_SUCCESS) {
        return fail("damaged PNG data");
    }
    const uint8_t* above = nullptr;
    for (int y = 0; y < height_; ++y) {
        uint8_t* row = rows_ + static_cast<size_t>(y) * stride();
        if (!unfilterRow(row[0], row + 1, above, rowBytes(), channels_)) {
            return fail("damaged PNG data (an unknown row filter)");
        }
        above = row + 1;
    }
    return true;
}

}  // namespace engine
