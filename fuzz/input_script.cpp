// The headless runner's recorded input: any text is read or refused with InputScript::Error, and
// a script that reads plays into the input without surprises.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "FuzzCheck.h"
#include "engine/input/Input.h"
#include "engine/scene/World.h"
#include "sim/InputScript.h"

namespace {

// A world over an empty content folder: the script's waits find no scene and no object.
engine::World& emptyWorld() {
    static const std::filesystem::path root = [] {
        auto path = std::filesystem::temp_directory_path() /
                    ("tessaroll-fuzz-input-" + std::to_string(getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    static engine::World world([] {
        engine::WorldConfig config;
        config.contentDir = root.string();
        return config;
    }());
    return world;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        sim::InputScript script = sim::InputScript::parse(text, "fuzz");
        engine::World& world = emptyWorld();
        for (int frame : {0, 1, 2, script.lastFrame()}) {
            script.apply(frame, world);
            const engine::Vec2 p = world.input().pointerPosition();
            FUZZ_CHECK(std::isfinite(p.x) && std::isfinite(p.y));
            world.input().endFrame();
        }
    } catch (const sim::InputScript::Error&) {
    }
    return 0;
}
