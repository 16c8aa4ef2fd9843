// Scene and level files: any document is built or refused with SceneError (a bad document is kept
// as a scene that reports it), never a crash, a hang or unbounded memory.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/log/Log.h"
#include "engine/scene/SceneLibrary.h"
#include "engine/scene/World.h"

namespace {

namespace fs = std::filesystem;

// An empty content folder of the fuzzer's own, so that nothing but the input is read.
struct Content {
    Content() {
        root = fs::temp_directory_path() / ("tessaroll-fuzz-scene-" + std::to_string(getpid()));
        fs::create_directories(root);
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
    static engine::LogCapture quiet;
    static Content content;
    quiet.clear();
    engine::SceneLibrary library(*content.world);
    library.addText("levels/fuzz.json", std::string(reinterpret_cast<const char*>(data), size));
    for (const std::string& scene : library.sceneNames()) {
        try {
            library.validate(scene);
        } catch (const engine::SceneError&) {
        }
    }
    return 0;
}
