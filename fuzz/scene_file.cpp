// Scene and level files: any file is built or refused with SceneError (a bad document is kept as
// a scene that reports it), never a crash, a hang or unbounded memory.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/log/Log.h"
#include "engine/scene/SceneLibrary.h"
#include "engine/scene/World.h"

namespace {

namespace fs = std::filesystem;

// A content folder of the fuzzer's own with one scene file, rewritten for every input.
struct Content {
    Content() {
        root = fs::temp_directory_path() / ("tessaroll-fuzz-scene-" + std::to_string(getpid()));
        fs::create_directories(root / "scenes");
        fs::create_directories(root / "levels");
        engine::WorldConfig config;
        config.contentDir = root.string();
        world = std::make_unique<engine::World>(config);
    }
    ~Content() {
        world.reset();
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    fs::path root;
    std::unique_ptr<engine::World> world;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Content content;
    static engine::LogCapture quiet;
    quiet.clear();
    std::ofstream(content.root / "levels" / "fuzz.json", std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    engine::SceneLibrary library(*content.world);
    for (const std::string& scene : library.sceneNames()) {
        try {
            library.validate(scene);
        } catch (const engine::SceneError&) {
        }
    }
    return 0;
}
