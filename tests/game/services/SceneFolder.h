/*
 * Gives a test a temporary content folder whose scenes it writes itself, with the game's settings
 * linked in. Scenes are added first and path() is then handed to the world; the folder must
 * outlive that world's use of it, as the destructor deletes it.
 */
#pragma once

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include <nlohmann/json.hpp>

// A content folder of the test's own scenes beside the game's real settings; removed at the end.
class SceneFolder {
  public:
    SceneFolder() {
        namespace fs = std::filesystem;
        // Process id plus counter keeps folders apart between parallel test processes and within
        // one.
        static std::atomic<int> counter{0};
        root_ = fs::temp_directory_path() / ("tessaroll-services-" + std::to_string(::getpid()) +
                                             "-" + std::to_string(counter++));
        // Clears what an earlier process with the same id may have left.
        fs::remove_all(root_);
        fs::create_directories(root_ / "scenes");
        fs::create_directory_symlink(fs::path(TESSAROLL_CONTENT_DIR) / "settings",
                                     root_ / "settings");
    }
    ~SceneFolder() {
        // The error_code overload reports failure without throwing, which a destructor must not
        // do.
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    // A copy would delete the same folder a second time.
    SceneFolder(const SceneFolder&) = delete;
    SceneFolder& operator=(const SceneFolder&) = delete;

    void add(const std::string& scene, const nlohmann::json& objects) {
        static int n = 0;
        std::ofstream(root_ / "scenes" / ("scene" + std::to_string(n++) + ".json"))
            << nlohmann::json{{"scene", scene}, {"objects", objects}}.dump(1);
    }
    std::string path() const { return root_.string(); }
    std::string file(const std::string& name) const { return (root_ / name).string(); }

  private:
    std::filesystem::path root_;
};
