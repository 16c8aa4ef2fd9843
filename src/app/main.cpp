#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "AppOptions.h"
#include "DesktopServices.h"
#include "engine/app/Application.h"
#include "engine/app/VideoStart.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/log/Log.h"
#include "engine/log/LogFile.h"
#include "engine/render/TextRenderer.h"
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
// Whether the window opens fullscreen: as asked, else as the player left it last time.
bool opensFullscreen(const AppOptions& options, engine::KeyValueStore& store) {
    return options.fullscreen.value_or(store.get(kFullscreenKey).value_or("0") == "1");
}

// The sizes the window may open at when none is asked for, known once the video has started.
struct ScreenSizes {
    std::optional<engine::WindowSize> windowed;
    std::optional<engine::WindowSize> fullscreen;
};

// Everything the game holds for the run, made before its window opens.
struct StartedGame {
    std::unique_ptr<engine::LogFile> logFile;
    std::unique_ptr<engine::LogRouting> logRouting;
    std::unique_ptr<engine::SqliteStore> store;
    std::string folder;
    // No sound device yet: sources start as usual and sound once it opens after the first frame.
    engine::SdlAudioBackend audio;
    std::unique_ptr<DesktopServices> platform;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::PictureLoader> pictures;
    // Whether the window opens fullscreen, decided once for the pictures and the window.
    bool fullscreen = false;
};

// Opens the data folder, makes the world and boots it into the first scene, then asks for that
// scene's pictures at the size the window opens at (from screen when none was asked for); prints
// the reason and gives the exit code when the game cannot start. It runs on a worker while the
// main thread starts the video, so it touches nothing of the window; it calls argumentsGood once
// the data folder and the level asked for are known to be fine.
std::optional<int> startGame(const AppOptions& options, StartedGame& game,
                             const std::function<void()>& argumentsGood,
                             const std::shared_future<ScreenSizes>& screen) {
    try {
        game.folder = engine::DataFolder::prepare(options.dataDir);
        // The game's lines go to the log file of the data folder; the terminal gets the warnings.
        game.logFile = std::make_unique<engine::LogFile>(game.folder, "tessaroll");
        game.logRouting = std::make_unique<engine::LogRouting>(game.logFile.get(), options.verbose);
        game.store =
            std::make_unique<engine::SqliteStore>(engine::DataFolder::storeFile(game.folder));
    } catch (const engine::StoreError& e) {
        std::fprintf(stderr, "tessaroll: the data folder cannot be used: %s\n", e.what());
        return shell::kExitUnusableStore;
    }
    engine::WorldConfig config;
    config.store = game.store.get();
    config.audio = &game.audio;
    if (options.contentDir) {
        config.contentDir = *options.contentDir;
    }
    try {
        game.platform = std::make_unique<DesktopServices>(*game.store, game.folder,
                                                          config.contentDir, config.assetDir);
    } catch (const std::runtime_error& e) {
        // The games-service settings are content: bad ones are broken content.
        std::fprintf(stderr, "tessaroll: %s\n", e.what());
        return shell::kExitCannotRun;
    }
    game.world = std::make_unique<engine::World>(config);
    if (auto unknown = shell::unknownSceneMessage(game.world->scenes(), options.level)) {
        std::fprintf(stderr, "tessaroll: %s\n", unknown->c_str());
        return shell::kExitBadArguments;
    }
    argumentsGood();
    game.platform->install(*game.world);
    try {
        bootInto(*game.world, options.level);
    } catch (const engine::SceneError& e) {
        std::fprintf(stderr, "tessaroll: %s\n", e.what());
        return shell::kExitCannotRun;
    }
    // The scene's pictures decode while the window opens, made at the size they are drawn at.
    game.fullscreen = opensFullscreen(options, *game.store);
    int width = options.width.value_or(0);
    int height = options.height.value_or(0);
    if (width <= 0 || height <= 0) {
        const ScreenSizes& sizes = screen.get();
        const auto& size = game.fullscreen ? sizes.fullscreen : sizes.windowed;
        if (size) {
            width = size->width;
            height = size->height;
        }
    }
    game.pictures = engine::Application::preloadPictures(*game.world, width, height);
    return std::nullopt;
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
    // Before any other thread runs: the video's start sets variables of the environment.
    engine::VideoStart video;
    // The fonts open, and the game loads, on workers while this thread starts the video.
    engine::TextRenderer::openFontsEarly();
    StartedGame game;
    std::promise<bool> checked;
    std::promise<ScreenSizes> screen;
    const std::shared_future<ScreenSizes> screenSizes = screen.get_future().share();
    auto starting = std::async(std::launch::async, [&] {
        bool told = false;
        auto tell = [&](bool good) {
            if (!told) {
                told = true;
                checked.set_value(good);
            }
        };
        try {
            std::optional<int> failed = startGame(
                options, game, [&] { tell(true); }, screenSizes);
            tell(false);
            return failed;
        } catch (...) {
            tell(false);
            throw;
        }
    });
    // Where a display is named the video starts at once. Elsewhere it waits until the arguments
    // are found good, so that bad ones are answered alone, without the video's complaint that
    // there is no display in front of the answer.
    std::string videoError;
    bool videoStarted = false;
    const bool displayNamed =
        std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
    if (displayNamed || checked.get_future().get()) {
        videoStarted = video.start(videoError);
    }
    // Always answered, so the worker never waits for nothing.
    ScreenSizes sizes;
    if (videoStarted && (!options.width || !options.height)) {
        sizes.windowed = engine::defaultWindowSize(false);
        sizes.fullscreen = engine::defaultWindowSize(true);
    }
    screen.set_value(sizes);
    if (std::optional<int> failed = starting.get()) {
        return *failed;
    }
    if (!videoStarted) {
        std::fprintf(stderr, "tessaroll: app: no video: %s\n", videoError.c_str());
        return shell::kExitCannotRun;
    }
    engine::KeyValueStore& store = *game.store;
    try {
        engine::WindowOptions window;
        window.width = options.width.value_or(sizes.windowed ? sizes.windowed->width : 0);
        window.height = options.height.value_or(sizes.windowed ? sizes.windowed->height : 0);
        window.fullscreen = game.fullscreen;
        window.onFullscreenChanged = [&store](bool on) { rememberFullscreen(store, on); };
        if (options.fullscreen) {
            rememberFullscreen(store, *options.fullscreen);
        }
        window.redrawEveryFrame = options.redrawEveryFrame;
        engine::Application app(*game.world, window, std::move(game.pictures));
        auto start = std::chrono::steady_clock::now();
        bool soundOpened = false;
        while (app.runFrame()) {
            if (!soundOpened) {
                openSoundDevice(game.audio);
                soundOpened = true;
                // The user's variables come back once the fonts are found, as fontconfig reads
                // the environment on its worker; by the first frame's end that has long happened.
                engine::TextRenderer::waitForEarlyFonts();
                video.restoreEnvironment();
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
