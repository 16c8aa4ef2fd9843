#include <chrono>
#include <cstdio>
#include <memory>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "AppOptions.h"
#include "DesktopServices.h"
#include "engine/app/Application.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/log/Log.h"
#include "engine/log/LogFile.h"
#include "engine/scene/SceneLibrary.h"
#include "engine/scene/World.h"
#include "engine/store/DataFolder.h"
#include "engine/store/SqliteStore.h"
#include "game/scenes/Boot.h"
#include "shell/ExitCodes.h"
#include "shell/SceneChoice.h"
#include "shell/Version.h"

namespace {
// The store key of the player's last choice of fullscreen or window.
constexpr const char* kFullscreenKey = "window.fullscreen";

void rememberFullscreen(engine::KeyValueStore& store, bool on) {
    try {
        store.set(kFullscreenKey, on ? "1" : "0");
    } catch (const engine::StoreError& e) {
        engine::Log::write(std::string("app: the fullscreen choice is not remembered: ") +
                           e.what());
    }
}

// The sound device opens once the first picture is on the screen, so its start-up does not hold the
// window back, and a machine without sound complains only after the arguments were found good.
void openSoundDevice(engine::SdlAudioBackend& audio) {
    std::string error;
    if (!audio.openDevice(error)) {
        engine::Log::warn("audio: no sound device (" + error + "); the game plays silently");
    }
}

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
        return shell::kExitBadArguments;
    }
    if (options.help) {
        std::fputs(appHelp(options.dataDir).c_str(), stdout);
        return shell::kExitDone;
    }
    if (options.version) {
        std::printf("tessaroll %s\n", shell::kVersion);
        return shell::kExitDone;
    }
    std::unique_ptr<engine::LogFile> logFile;
    std::unique_ptr<engine::LogRouting> logRouting;
    std::unique_ptr<engine::SqliteStore> store;
    std::string folder;
    try {
        folder = engine::DataFolder::prepare(options.dataDir);
        // The game's lines go to the log file of the data folder; the terminal gets the warnings.
        logFile = std::make_unique<engine::LogFile>(folder, "tessaroll");
        logRouting = std::make_unique<engine::LogRouting>(logFile.get(), options.verbose);
        store = std::make_unique<engine::SqliteStore>(engine::DataFolder::storeFile(folder));
    } catch (const engine::StoreError& e) {
        std::fprintf(stderr, "tessaroll: the data folder cannot be used: %s\n", e.what());
        return shell::kExitUnusableStore;
    }
    // No sound device yet: sources start as usual and sound once it opens after the first frame.
    engine::SdlAudioBackend audio;

    engine::WorldConfig config;
    config.store = store.get();
    config.audio = &audio;
    if (options.contentDir) {
        config.contentDir = *options.contentDir;
    }
    std::unique_ptr<DesktopServices> platform;
    try {
        platform =
            std::make_unique<DesktopServices>(*store, folder, config.contentDir, config.assetDir);
    } catch (const std::runtime_error& e) {
        // The games-service settings are content: bad ones are broken content.
        std::fprintf(stderr, "tessaroll: %s\n", e.what());
        return shell::kExitCannotRun;
    }
    engine::World world(config);
    if (auto unknown = shell::unknownSceneMessage(world.scenes(), options.level)) {
        std::fprintf(stderr, "tessaroll: %s\n", unknown->c_str());
        return shell::kExitBadArguments;
    }
    platform->install(world);
    try {
        engine::WindowOptions window;
        window.width = options.width.value_or(0);
        window.height = options.height.value_or(0);
        window.fullscreen =
            options.fullscreen.value_or(store->get(kFullscreenKey).value_or("0") == "1");
        window.onFullscreenChanged = [&store](bool on) { rememberFullscreen(*store, on); };
        if (options.fullscreen) {
            rememberFullscreen(*store, *options.fullscreen);
        }
        window.redrawEveryFrame = options.redrawEveryFrame;
        // The scene comes first so that its pictures decode while the window opens.
        bootInto(world, options.level);
        engine::Application app(world, window);
        auto start = std::chrono::steady_clock::now();
        bool soundOpened = false;
        while (app.runFrame()) {
            if (!soundOpened) {
                openSoundDevice(audio);
                soundOpened = true;
            }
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
        return shell::kExitCannotRun;
    } catch (const engine::SceneError& e) {
        std::fprintf(stderr, "tessaroll: %s\n", e.what());
        return shell::kExitCannotRun;
    }
    return shell::kExitDone;
}
