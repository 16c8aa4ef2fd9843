#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/render/MappedFile.h"

namespace {

namespace fs = std::filesystem;

// Fonts are read through a whole-file mapping: it holds the file's bytes, and a file that cannot
// be had says why instead of handing out nothing silently.
TEST(MappedFile, HoldsTheWholeFileOrSaysWhyNot) {
    const fs::path dir = fs::temp_directory_path() / ("tess-mapped-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::string bytes(200000, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<char>((i * 31 + i / 7) & 0xff);
    }
    std::ofstream(dir / "font.bin", std::ios::binary) << bytes;
    std::ofstream(dir / "empty.bin", std::ios::binary);

    engine::MappedFile whole((dir / "font.bin").string());
    ASSERT_TRUE(whole.ok()) << whole.error();
    ASSERT_EQ(whole.size(), bytes.size());
    EXPECT_EQ(std::memcmp(whole.data(), bytes.data(), bytes.size()), 0);

    struct Bad {
        const char* name;
        const char* why;
    };
    for (const Bad& bad : {Bad{"missing.bin", "No such file"}, Bad{"empty.bin", "empty file"}}) {
        SCOPED_TRACE(bad.name);
        engine::MappedFile none((dir / bad.name).string());
        EXPECT_FALSE(none.ok());
        EXPECT_EQ(none.data(), nullptr);
        EXPECT_NE(none.error().find(bad.why), std::string::npos) << none.error();
    }
    fs::remove_all(dir);
}

}  // namespace
