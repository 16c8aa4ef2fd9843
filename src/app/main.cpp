#include <chrono>
#include <cstdio>
#include <memory>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "AppOptions.h"
#include "engine/app/Application.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/log/Log.h"
#include "engine/log/LogFile.h"
#include "engine/scene/SceneLibrary.h"
#include "engine/scene/World.h"
#include "engine/store/DataFolder.h"
#include "engine/store/SqliteStore.h"
#include "game/scenes/Boot.h"

namespace {
void printFrameStats(const engine::Application& app) {
    const engine::FrameStats& s = app.stats();
    std::printf(
        "{\"renderer\": \"%s\", \"frames\": %zu, \"drawnFrames\": %zu, \"medianMs\": %.3f, "
        "\"p99Ms\": %.3f, \"drawnMedianMs\": %.3f, \"drawnP99Ms\": %.3f}\n",
        app.rendererName().c_str(), s.frames(), s.drawnFrames(), s.percentile(0.5),
        s.percentile(0.99), s.drawnPercentile(0.5), s.drawnPercentile(0.99));
}
}  // namespace

int main(int argc, char** argv) {
#ifdef __GLIBC__
    // Pictures decode on worker threads; one shared allocator pool for them keeps the memory they
    // free from lingering in a pool per thread.
    mallopt(M_ARENA_MAX, 2);
#endif
    AppOptions options;
    if (auto error = parseAppOptions(argc, argv, options)) {
        std::fprintf(stderr, "tessaroll: %s\n%s", error->c_str(), kAppUsage);
        return 1;
    }
    if (options.help) {
        std::fputs(kAppUsage, stdout);
        return 0;
    }
    std::unique_ptr<engine::LogFile> logFile;
    std::unique_ptr<engine::LogRouting> logRouting;
    std::unique_ptr<engine::SqliteStore> store;
    try {
        std::string folder = engine::DataFolder::prepare(options.dataDir);
        // The game's lines go to the log file of the data folder; the terminal gets the warnings.
        logFile = std::make_unique<engine::LogFile>(folder, "tessaroll");
        logRouting = std::make_unique<engine::LogRouting>(logFile.get(), options.verbose);
        store = std::make_unique<engine::SqliteStore>(engine::DataFolder::storeFile(folder));
    } catch (const engine::StoreError& e) {
        std::fprintf(stderr, "tessaroll: the data folder cannot be used: %s\n", e.what());
        return 2;
    }
    std::string audioError;
    std::unique_ptr<engine::AudioBackend> audio = engine::SdlAudioBackend::open(audioError);
    if (!audio) {
        engine::Log::warn("audio: no sound device (" + audioError + "); the game plays silently");
        audio = std::make_unique<engine::SilentAudioBackend>();
    }

    engine::WorldConfig config;
    config.store = store.get();
    config.audio = audio.get();
    if (options.contentDir) {
        config.contentDir = *options.contentDir;
    }
    engine::World world(config);
    try {
        engine::WindowOptions window;
        window.width = options.width;
        window.height = options.height;
        window.redrawEveryFrame = options.redrawEveryFrame;
        // The scene comes first so that its pictures decode while the window opens.
        bootInto(world, options.level);
        engine::Application app(world, window);
        auto start = std::chrono::steady_clock::now();
        while (app.runFrame()) {
            std::chrono::duration<double> ran = std::chrono::steady_clock::now() - start;
            if (options.quitAfterSeconds > 0.0 && ran.count() >= options.quitAfterSeconds) {
                break;
            }
        }
        if (options.frameStats) {
            printFrameStats(app);
        }
    } catch (const engine::AppError& e) {
        std::fprintf(stderr, "tessaroll: %s\n", e.what());
        return 1;
    } catch (const engine::SceneError& e) {
        std::fprintf(stderr, "tessaroll: %s\n", e.what());
        return 1;
    }
    return 0;
}
