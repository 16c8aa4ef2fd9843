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
#include "sim/AutoPlayer.h"
#include "sim/InputScript.h"
#include "sim/SimOptions.h"
#include "sim/SimReport.h"

// The headless runner: plays a scene with fixed frame times and prints one JSON line.
int main(int argc, char** argv) {
    std::string error;
    auto options = sim::parseOptions(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "tessaroll-sim: %s\n", error.c_str());
        std::fprintf(
            stderr,
            "usage: tessaroll-sim [--level NAME] [--seed N] [--frames N] [--max-seconds S] "
            "[--frame-time S] [--data-dir DIR] [--content-dir DIR] [--input FILE] "
            "[--no-autoplay] [--verbose]\n");
        return 64;
    }
    std::unique_ptr<engine::LogFile> logFile;
    std::unique_ptr<engine::LogRouting> logRouting;
    std::unique_ptr<engine::SqliteStore> store;
    try {
        if (options->dataDir) {
            std::string folder = engine::DataFolder::prepare(options->dataDir);
            logFile = std::make_unique<engine::LogFile>(folder, "tessaroll-sim");
        }
        logRouting = std::make_unique<engine::LogRouting>(logFile.get(), options->verbose);
        if (options->dataDir) {
            store = std::make_unique<engine::SqliteStore>(
                engine::DataFolder::storeFile(*options->dataDir));
        }
    } catch (const engine::StoreError& e) {
        std::fprintf(stderr, "tessaroll-sim: %s\n", e.what());
        return 2;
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
    engine::World world(config);
    world.setServices(&services);
    sim::AutoPlayer autoPlayer(options->seed);
    std::optional<sim::InputScript> script;
    if (options->inputScript) {
        try {
            script = sim::InputScript::load(*options->inputScript);
        } catch (const sim::InputScript::Error& e) {
            std::fprintf(stderr, "tessaroll-sim: %s\n", e.what());
            return 64;
        }
    }
    try {
        bootInto(world, options->scene);
    } catch (const engine::SceneError& e) {
        std::fprintf(stderr, "tessaroll-sim: %s\n", e.what());
        return 1;
    }
    int frames = 0;
    while (true) {
        if (options->frames >= 0
                ? frames >= options->frames
                : (world.time().time() >= options->maxSeconds || sim::runFinished(world))) {
            break;
        }
        if (script) {
            script->apply(frames, world.input());
        } else if (options->autoPlay) {
            autoPlayer.beforeFrame(world);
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
    std::cout << out.dump() << std::endl;
    // A win that the store did not take is a failure of the run, whatever the game showed.
    return out["won"] == true && out["saved"] == false ? 3 : 0;
}
