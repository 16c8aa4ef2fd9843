// Rewrites a PNG in place with the same pixels and no row filters. The art is smooth, so zlib
// alone keeps the files small, while undoing the filters that rsvg-convert's writer chooses
// (mostly Paeth) took more than half of the decoding time of a full-screen backdrop, which is on
// the path to the game's first frame.
//
// usage: pngplain FILE.png
#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

bool fail(const std::string& file, const std::string& why) {
    std::fprintf(stderr, "pngplain: %s: %s\n", file.c_str(), why.c_str());
    return false;
}

struct Pixels {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    png_uint_32 format = 0;
    std::vector<png_byte> bytes;
};

bool read(const std::string& file, Pixels& out) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) {
        return fail(file, image.message);
    }
    // Eight bits a channel, grey or colour, with alpha if the file has it: what the file holds.
    image.format &= PNG_FORMAT_FLAG_ALPHA | PNG_FORMAT_FLAG_COLOR;
    out.width = image.width;
    out.height = image.height;
    out.format = image.format;
    out.bytes.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.bytes.data(), 0, nullptr)) {
        return fail(file, image.message);
    }
    return true;
}

bool write(const std::string& file, const Pixels& in) {
    FILE* f = std::fopen(file.c_str(), "wb");
    if (f == nullptr) {
        return fail(file, "cannot be written");
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (png == nullptr || info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return fail(file, "cannot be encoded");
    }
    const bool colour = (in.format & PNG_FORMAT_FLAG_COLOR) != 0;
    const bool alpha = (in.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    const int type = colour ? (alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB)
                            : (alpha ? PNG_COLOR_TYPE_GRAY_ALPHA : PNG_COLOR_TYPE_GRAY);
    const size_t stride = in.bytes.size() / in.height;
    png_init_io(png, f);
    png_set_IHDR(png, info, in.width, in.height, 8, type, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_write_info(png, info);
    for (png_uint_32 y = 0; y < in.height; ++y) {
        png_write_row(png, in.bytes.data() + y * stride);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return std::fclose(f) == 0 || fail(file, "cannot be written");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: pngplain FILE.png\n");
        return 2;
    }
    Pixels pixels;
    return read(argv[1], pixels) && write(argv[1], pixels) ? 0 : 1;
}
