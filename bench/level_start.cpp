// Where the time of a headless level run goes: making the world, booting into the level, and
// auto-playing it to its end, each timed apart (the first run of the process beside the median of
// the later ones), so the fixed cost of a run can be told from the cost of its frames.
//
// usage: level_start [--instructions] [--runs N] [LEVEL]...   (default Levels 1, 2 and 3)
// Under callgrind, --instructions dumps each phase of the first run of each level on its own.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Instructions.h"

#include "engine/log/Log.h"
#include "engine/scene/World.h"
#include "engine/services/MemoryGamesService.h"
#include "engine/services/Services.h"
#include "game/level/Counter.h"
#include "game/playfield/LooseColider.h"
#include "game/scenes/Boot.h"
#include "sim/AutoPlayer.h"

namespace {

constexpr float kFrameTime = 1.0f / 60.0f;

struct PhaseTimes {
    double construct = 0.0;
    double boot = 0.0;
    double play = 0.0;
    double gameSeconds = 0.0;
    double total() const { return construct + boot + play; }
};

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// One run as the level benchmark makes it: a fresh world, booted into the level, played to its end.
PhaseTimes runLevel(const std::string& scene, bool dumpPhases) {
    PhaseTimes times;
    engine::MemoryGamesService games;
    engine::Services services;
    services.games = &games;
    auto start = std::chrono::steady_clock::now();
    std::unique_ptr<engine::World> world;
    {
        std::unique_ptr<bench::MeasuredStretch> measured;
        if (dumpPhases) {
            measured = std::make_unique<bench::MeasuredStretch>("construct");
        }
        world = std::make_unique<engine::World>();
    }
    times.construct = secondsSince(start);
    world->setServices(&services);
    start = std::chrono::steady_clock::now();
    {
        std::unique_ptr<bench::MeasuredStretch> measured;
        if (dumpPhases) {
            measured = std::make_unique<bench::MeasuredStretch>("boot");
        }
        bootInto(*world, scene);
    }
    times.boot = secondsSince(start);
    start = std::chrono::steady_clock::now();
    {
        std::unique_ptr<bench::MeasuredStretch> measured;
        if (dumpPhases) {
            measured = std::make_unique<bench::MeasuredStretch>("play");
        }
        sim::AutoPlayer player(1);
        auto finished = [&world] {
            engine::GameObject* counter = world->find("Counter");
            engine::GameObject* lose = world->find("LoseColider");
            return (counter != nullptr && counter->getComponent<Counter>()->isFinn()) ||
                   (lose != nullptr && lose->getComponent<LooseColider>()->IsFinn());
        };
        while (!finished() && world->time().time() < 600.0) {
            player.beforeFrame(*world);
            world->step(kFrameTime);
        }
        times.gameSeconds = world->time().time();
        world.reset();
    }
    times.play = secondsSince(start);
    return times;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    bool instructions = false;
    int runs = 9;
    std::vector<std::string> levels;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--instructions") == 0) {
            instructions = true;
        } else if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else {
            levels.emplace_back(argv[i]);
        }
    }
    if (levels.empty()) {
        levels = {"Level 1", "Level 2", "Level 3"};
    }
    engine::LogCapture quiet;
    if (instructions) {
        for (const std::string& level : levels) {
            runLevel(level, true);
        }
        return 0;
    }
    std::printf("%-14s %10s %10s %10s %10s %12s\n", "ms", "construct", "boot", "play", "total",
                "game s / s");
    for (const std::string& level : levels) {
        const PhaseTimes first = runLevel(level, false);
        std::vector<double> construct, boot, play, total;
        for (int r = 0; r < runs; ++r) {
            const PhaseTimes t = runLevel(level, false);
            construct.push_back(t.construct);
            boot.push_back(t.boot);
            play.push_back(t.play);
            total.push_back(t.total());
        }
        auto row = [&](const char* what, double c, double b, double p, double t) {
            std::printf("%-14s %10.2f %10.2f %10.2f %10.2f %12.0f\n", what, c * 1e3, b * 1e3,
                        p * 1e3, t * 1e3, first.gameSeconds / t);
        };
        std::printf("%s (%.2f game s)\n", level.c_str(), first.gameSeconds);
        row("  first run", first.construct, first.boot, first.play, first.total());
        row("  median", median(construct), median(boot), median(play), median(total));
    }
    return 0;
}
