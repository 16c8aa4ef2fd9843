#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/TestSupport.h"
#include "engine/log/Log.h"

namespace testsupport {

// A content folder of scene files written by the test, beside the fixture's settings, removed
// when the test ends.
class TempContentFolder : public testing::Test {
  protected:
    explicit TempContentFolder(const std::string& name) : name_(name) {}

    void SetUp() override {
        root = std::filesystem::temp_directory_path() /
               ("tessaroll-" + name_ + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "scenes");
        std::filesystem::create_directory_symlink(
            std::filesystem::path(TESSAROLL_TEST_FIXTURES) / "content" / "settings",
            root / "settings");
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    void write(const std::string& file, const std::string& text) {
        std::ofstream(root / "scenes" / file, std::ios::binary) << text;
    }
    // A world configuration that reads its scenes from this folder.
    engine::WorldConfig config() {
        engine::WorldConfig c = fixtureConfig();
        c.contentDir = root.string();
        return c;
    }

    std::filesystem::path root;
    engine::LogCapture log;

  private:
    std::string name_;
};

}  // namespace testsupport
