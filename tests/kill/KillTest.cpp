// The headless runner killed at a random moment, a thousand times over: after each kill the store
// opens cleanly and holds the progress from before the run, or that progress plus the run's win;
// never less, never a mix. Runs outside the default suite (label "kill"); TESSAROLL_KILL_RUNS
// sets the number of runs.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/log/Log.h"
#include "engine/store/DataFolder.h"
#include "engine/store/SqliteStore.h"
#include "game/progress/Helper.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const char* const kLevels[] = {"Level 1", "Level 2", "Level 3"};

pid_t startSim(const std::string& level, uint64_t seed, const fs::path& data) {
    const std::string sim = std::string(TESSAROLL_BINARY_DIR) + "/src/tessaroll-sim";
    const std::string seedText = std::to_string(seed);
    const std::string dataText = data.string();
    const pid_t pid = fork();
    if (pid == 0) {
        freopen("/dev/null", "w", stdout);
        freopen("/dev/null", "w", stderr);
        execl(sim.c_str(), sim.c_str(), "--level", level.c_str(), "--seed", seedText.c_str(),
              "--data-dir", dataText.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

// The progress part of the stored record (the switches and the last track may change on their
// own during a run), or nothing when there is none.
struct Progress {
    bool present = false;
    SaveState record;
    bool operator==(const Progress& o) const {
        return present == o.present &&
               (!present || (record.numOfCompLevels == o.record.numOfCompLevels &&
                             record.overallScore == o.record.overallScore &&
                             record.scorePerLevel == o.record.scorePerLevel &&
                             record.numOfStarsPerLevel == o.record.numOfStarsPerLevel));
    }
};

// Opens the store as the next start of the game would; a store that had to be mended counts as
// damaged.
std::optional<Progress> progressIn(const fs::path& data) {
    engine::LogCapture quiet;
    engine::SqliteStore store(engine::DataFolder::storeFile(data.string()));
    if (!store.openNotes().empty()) {
        return std::nullopt;
    }
    Progress p;
    if (std::optional<std::string> text = store.get("save")) {
        p.present = true;
        p.record = Helper::Deserialize(*text);
    }
    return p;
}

struct Tally {
    std::atomic<int> runs{0}, keptBefore{0}, keptWin{0}, losses{0}, damaged{0}, finished{0};
};

void worker(int index, int runs, Tally& tally, const fs::path& root) {
    std::mt19937_64 rng(1000 + index);
    const fs::path data = root / ("data-" + std::to_string(index));
    const fs::path reference = root / ("reference-" + std::to_string(index));
    fs::create_directories(data);
    for (int run = 0; run < runs; ++run) {
        const std::string level = kLevels[rng() % 3];
        const uint64_t seed = rng() % 50 + 1;
        // The same run uncut, from a copy of the same store, gives the progress with its win.
        fs::remove_all(reference);
        fs::copy(data, reference, fs::copy_options::recursive);
        const Clock::time_point started = Clock::now();
        int status = 0;
        waitpid(startSim(level, seed, reference), &status, 0);
        const auto took = Clock::now() - started;
        const std::optional<Progress> won = progressIn(reference);
        const std::optional<Progress> before = progressIn(data);
        if (!won || !before) {
            ++tally.damaged;
            continue;
        }

        std::uniform_int_distribution<long> delay(
            0, std::chrono::duration_cast<std::chrono::microseconds>(took).count() * 6 / 5);
        const pid_t pid = startSim(level, seed, data);
        std::this_thread::sleep_for(std::chrono::microseconds(delay(rng)));
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        ++tally.runs;
        if (WIFEXITED(status)) {
            ++tally.finished;
        }
        const std::optional<Progress> after = progressIn(data);
        // A first run may be cut between the new record with the defaults and the win.
        const bool fresh = !before->present && after && after->present &&
                           Progress{true, after->record} == Progress{true, SaveState()};
        if (!after) {
            ++tally.damaged;
        } else if (*after == *won) {
            ++tally.keptWin;
        } else if (*after == *before || fresh) {
            ++tally.keptBefore;
        } else {
            ++tally.losses;
        }
    }
}

TEST(KillTest, EveryKilledRunLeavesTheProgressBeforeItOrWithItsWin) {
    const char* env = std::getenv("TESSAROLL_KILL_RUNS");
    const int total = env != nullptr ? std::atoi(env) : 1000;
    const int workers = 4;
    const fs::path root =
        fs::temp_directory_path() / ("tessaroll-kill-" + std::to_string(getpid()));
    fs::remove_all(root);
    Tally tally;
    std::vector<std::thread> threads;
    for (int w = 0; w < workers; ++w) {
        threads.emplace_back(worker, w, total / workers + (w < total % workers ? 1 : 0),
                             std::ref(tally), root);
    }
    for (std::thread& t : threads) {
        t.join();
    }
    fs::remove_all(root);
    std::printf(
        "kill test: %d runs killed (%d had finished first); store after the kill: %d as before the "
        "run, %d with the win, %d losses, %d damaged\n",
        tally.runs.load(), tally.finished.load(), tally.keptBefore.load(), tally.keptWin.load(),
        tally.losses.load(), tally.damaged.load());
    EXPECT_EQ(tally.runs.load(), total);
    EXPECT_EQ(tally.losses.load(), 0);
    EXPECT_EQ(tally.damaged.load(), 0);
}

}  // namespace
