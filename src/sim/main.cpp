/*
 * Runs one simulation from the command line to the JSON line and the exit code. The set-up goes
 * from options to log and store, then services, world, script and scene, and a failure on the way
 * prints to stderr and returns its own code. After that a loop lets the auto-player and the script
 * set the input, then steps the world by a fixed time. The result is read from the world and the
 * games service while both are still alive.
 */
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "engine/log/LogFile.h"
#include "engine/scene/SceneLibrary.h"
#include "engine/scene/World.h"
#include "engine/services/MemoryGamesService.h"
#include "engine/services/Services.h"
#include "engine/store/DataFolder.h"
#include "engine/store/SqliteStore.h"
#include "engine/store/StoreError.h"
#include "game/scenes/Boot.h"
#include "game/services/DesktopAdverts.h"
#include "shell/ExitCodes.h"
#include "shell/SceneChoice.h"
#include "shell/Version.h"
#include "sim/AutoPlayer.h"
#include "sim/InputScript.h"
#include "sim/SimOptions.h"
#include "sim/SimReport.h"

// The headless runner: plays a scene with fixed frame times and prints one JSON line.
int main(int argc, char** argv) {
    std::string error;
    auto options = sim::parseOptions(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "tessaroll-sim: %s\n%s", error.c_str(), sim::kSimUsage);
        return shell::kExitBadArguments;
    }
    if (options->help) {
        std::fputs(sim::simHelp().c_str(), stdout);
        return shell::kExitDone;
    }
    if (options->version) {
        std::printf("tessaroll-sim %s\n", shell::kVersion);
        return shell::kExitDone;
    }
    // Locals are destroyed in reverse order: the routing goes before the log file it was given,
    // and the world, declared later, before the store it points to. Moving these declarations
    // would leave dangling pointers at exit.
    std::unique_ptr<engine::LogFile> logFile;
    std::unique_ptr<engine::LogRouting> logRouting;
    std::unique_ptr<engine::SqliteStore> store;
    try {
        if (options->dataDir) {
            std::string folder = engine::DataFolder::prepare(options->dataDir);
            logFile = std::make_unique<engine::LogFile>(folder, "tessaroll-sim");
        }
        logRouting = std::make_unique<engine::LogRouting>(logFile.get(), options->verbose);
        // Without --data-dir the store stays null, and so does the log file above.
        if (options->dataDir) {
            store = std::make_unique<engine::SqliteStore>(
                engine::DataFolder::storeFile(*options->dataDir));
        }
    } catch (const engine::StoreError& e) {
        std::fprintf(stderr, "tessaroll-sim: the data folder cannot be used: %s\n", e.what());
        return shell::kExitUnusableStore;
    }
    engine::WorldConfig config;
    config.seed = options->seed;
    config.store = store.get();
    if (options->contentDir) {
        config.contentDir = *options->contentDir;
    }
    // The services outlive the world, whose objects may still reach them while it closes.
    engine::MemoryGamesService games;
    engine::Services services;
    services.games = &games;
    // Declared before the world so that it outlives it, but filled afterwards because making the
    // adverts needs the world.
    std::unique_ptr<engine::LocalAdvertService> adverts;
    engine::World world(config);
    std::string advertWarning;
    adverts = makeDesktopAdverts(world, advertWarning);
    if (!advertWarning.empty()) {
        std::fprintf(stderr, "tessaroll-sim: %s\n", advertWarning.c_str());
    }
    services.adverts = adverts.get();
    world.setServices(&services);
    sim::AutoPlayer autoPlayer(options->seed);
    std::optional<sim::InputScript> script;
    // Loaded before the scene boots, so a script with a mistake ends the run as a bad argument
    // before a frame is played.
    if (options->inputScript) {
        try {
            script = sim::InputScript::load(*options->inputScript);
        } catch (const sim::InputScript::Error& e) {
            std::fprintf(stderr, "tessaroll-sim: %s\n", e.what());
            return shell::kExitBadArguments;
        }
    }
    if (auto unknown = shell::unknownSceneMessage(world.scenes(), options->scene)) {
        std::fprintf(stderr, "tessaroll-sim: %s\n", unknown->c_str());
        return shell::kExitBadArguments;
    }
    try {
        bootInto(world, options->scene);
    } catch (const engine::SceneError& e) {
        std::fprintf(stderr, "tessaroll-sim: %s\n", e.what());
        return shell::kExitCannotRun;
    }
    int frames = 0;
    while (true) {
        // A frame count overrides both the time limit and the end of the level: "--frames 600"
        // plays 600 frames even if the level is lost at 200, and "--frames 0" goes straight to the
        // report.
        if (options->frames >= 0
                ? frames >= options->frames
                : (world.time().time() >= options->maxSeconds || sim::runFinished(world))) {
            break;
        }
        // A script plays alone unless --autoplay asks the auto-player to play the levels it
        // opens; once a level is over the auto-player lets go, and the script presses the panels.
        if (options->autoPlay || options->autoPlayWithScript) {
            if (script && sim::runFinished(world)) {
                autoPlayer.letGo(world);
            } else {
                autoPlayer.beforeFrame(world);
            }
        }
        // Input has to be set before the step that uses it. frames starts at 0 and grows by one
        // per call, as the script's frame lookup needs.
        if (script) {
            script->apply(frames, world);
        }
        world.step(options->frameTime);
        ++frames;
    }
    nlohmann::json out;
    out["scene"] = world.activeSceneName();
    out["frames"] = frames;
    out["seconds"] = world.time().time();
    out["digest"] = sim::worldDigest(world);
    sim::addOutcome(world, out);
    sim::addReports(games, out);
    // dump() without an indent writes no line breaks, so the report stays on one line.
    std::cout << out.dump() << std::endl;
    // A win that the store did not take is a failure of the run, whatever the game showed.
    return out["won"] == true && out["saved"] == false ? shell::kExitUnusableStore
                                                       : shell::kExitDone;
}
