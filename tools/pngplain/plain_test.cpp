// pngplain keeps every pixel and leaves no row filter: a filtered picture with alpha and one
// without go in, and what comes out is read back byte by byte.
//
// usage: pngplain_test PNGPLAIN WORK_DIR
#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Raised by check and turned into the exit status by main, so one failed check does not stop the
// ones after it.
int failures = 0;

void check(bool ok, const std::string& what) {
    if (!ok) {
        std::fprintf(stderr, "pngplain_test: %s\n", what.c_str());
        ++failures;
    }
}

// Makes rows packed without padding, the same layout that writeFiltered takes and readBack
// returns. Each byte follows from its position alone: x = 1, y = 2 gives 7 + 26 + 2 = 35. The
// product term keeps the step between rows from being constant.
std::vector<png_byte> picture(int width, int height, int channels) {
    std::vector<png_byte> bytes;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width * channels; ++x) {
            bytes.push_back(static_cast<png_byte>((x * 7 + y * 13 + (x * y) % 5) & 0xff));
        }
    }
    return bytes;
}

// Writes the input for the tool. Four channels give RGBA and any other count RGB, so only 3 and 4
// fit the bytes passed in.
void writeFiltered(const std::string& file, int width, int height, int channels,
                   const std::vector<png_byte>& bytes) {
    FILE* f = std::fopen(file.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    png_set_IHDR(png, info, width, height, 8,
                 channels == 4 ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Paeth is the only filter allowed here, so the encoder cannot choose plain rows by itself.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_PAETH);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        png_write_row(png, bytes.data() + y * width * channels);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    // Closing flushes the file, which has to be complete before another process reads it.
    std::fclose(f);
}

// Returns an empty vector when the file cannot be opened as a PNG, which never equals a picture
// with pixels in it.
std::vector<png_byte> readBack(const std::string& file, int channels) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    std::vector<png_byte> bytes;
    if (png_image_begin_read_from_file(&image, file.c_str())) {
        // The wanted format has to be set before the buffer is sized, because PNG_IMAGE_SIZE is
        // computed from it.
        image.format = channels == 4 ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
        bytes.resize(PNG_IMAGE_SIZE(image));
        png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr);
    }
    return bytes;
}

// The filter byte in front of every row of the (single) image data chunk's inflated stream.
bool rowsUnfiltered(const std::string& file, int width, int height, int channels) {
    std::ifstream in(file, std::ios::binary);
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string idat;
    // Starts after the 8-byte PNG signature. A chunk is a 4-byte length, a 4-byte type, the data
    // and a 4-byte checksum, hence the step of length + 12: a 13-byte header chunk at 8 puts the
    // next one at 33.
    for (size_t at = 8; at + 8 <= data.size();) {
        auto u8 = [&](size_t i) { return static_cast<unsigned char>(data[i]); };
        // The length is big-endian, so bytes 0, 0, 1, 2 mean 258. Going through unsigned char
        // keeps bytes above 127 from turning negative.
        size_t length =
            (size_t(u8(at)) << 24) | (u8(at + 1) << 16) | (u8(at + 2) << 8) | u8(at + 3);
        if (data.compare(at + 4, 4, "IDAT") == 0) {
            idat += data.substr(at + 8, length);
        }
        at += length + 12;
    }
    // Each inflated row has one filter byte in front: 37 pixels of 3 channels take 112 bytes, of 4
    // channels 149.
    const size_t stride = static_cast<size_t>(width) * channels + 1;
    std::vector<unsigned char> raw(stride * height);
    // Passed in as the room in raw and set to the inflated length, so a longer stream fails
    // instead of running over the buffer.
    uLongf size = raw.size();
    if (uncompress(raw.data(), &size, reinterpret_cast<const Bytef*>(idat.data()), idat.size()) !=
        Z_OK) {
        return false;
    }
    for (int y = 0; y < height; ++y) {
        if (raw[y * stride] != 0) {
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: pngplain_test PNGPLAIN WORK_DIR\n");
        return 2;
    }
    for (int channels : {3, 4}) {
        const int width = 37;
        const int height = 21;
        const std::string file =
            std::string(argv[2]) + "/plain" + std::to_string(channels) + ".png";
        const std::vector<png_byte> bytes = picture(width, height, channels);
        writeFiltered(file, width, height, channels, bytes);
        // Checked before the tool runs, since otherwise unfiltered rows afterwards would prove
        // nothing.
        check(!rowsUnfiltered(file, width, height, channels), "the fixture is not filtered");
        // The quotes keep a path with spaces as one argument to the shell.
        const std::string command = std::string("'") + argv[1] + "' '" + file + "'";
        check(std::system(command.c_str()) == 0, command + " failed");
        check(readBack(file, channels) == bytes, file + ": the pixels changed");
        check(rowsUnfiltered(file, width, height, channels), file + ": rows are still filtered");
    }
    check(std::system(
              (std::string("'") + argv[1] + "' /nonexistent/none.png 2>/dev/null").c_str()) != 0,
          "a missing file is not reported");
    return failures == 0 ? 0 : 1;
}
