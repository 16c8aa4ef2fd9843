/*
 * Runs in one of two modes, chosen by the first argument. The play mode runs the auto-player on
 * the wanted levels, reads each scene for its type and bricks, and writes one rows file; the
 * report mode merges a folder of such files, prints figures and can draw the curve. The options
 * are collected in a map, and the required ones are checked before either mode reads them. Both
 * modes return 0 only when they counted no failure, so a lost level shows in the exit status.
 */
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "LevelRun.h"
#include "Report.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/scene/SceneLibrary.h"
#include "engine/scene/World.h"

using namespace levelcheck;

namespace {

const char* const kUsage =
    "usage: levelcheck play --sim FILE --content DIR --assets DIR --out FILE\n"
    "                       (--first N --last N | --levels N,N,...) [--seeds 3] [--max-seconds S]\n"
    "       levelcheck report --rows DIR --report FILE --plot FILE [--gnuplot FILE] [--expect N]\n";

// A set drops duplicates and sorts, so "7,3,7" plays 3 and then 7. An item that is no number makes
// std::stoi throw, which main catches.
std::set<int> numberList(const std::string& text) {
    std::set<int> out;
    std::stringstream ss(text);
    std::string item;
    while (std::getline(ss, item, ',')) {
        out.insert(std::stoi(item));
    }
    return out;
}

// What a level holds, read from the built scene: its type by the targets in it, and its bricks.
void describe(engine::World& world, LevelRow& row) {
    std::map<std::string, int> tags;
    world.scenes().validate(row.scene, [&](engine::World& built) {
        for (const auto& o : built.objects()) {
            ++tags[o->tag()];
        }
    });
    // operator[] adds a missing tag with 0, so absent kinds need no test.
    row.bricks = tags["Brick"] + tags["Brick2"] + tags["Brick3"] + tags["Brick4"];
    // The first match wins: a scene with both a boss and switches is a "Boss" level.
    row.type = tags["Boss"] > 0      ? "Boss"
               : tags["Switch"] > 0  ? "Switch"
               : tags["Diamond"] > 0 ? "Diamonds"
                                     : "Brick";
}

int play(std::map<std::string, std::string>& a) {
    std::set<int> wanted;
    // A list takes precedence over --first and --last.
    if (a.count("levels")) {
        wanted = numberList(a["levels"]);
    } else {
        for (int n = std::stoi(a["first"]); n <= std::stoi(a["last"]); ++n) {
            wanted.insert(n);
        }
    }
    const int seeds = a.count("seeds") ? std::stoi(a["seeds"]) : 3;
    const double maxSeconds = a.count("max-seconds") ? std::stod(a["max-seconds"]) : 900.0;
    engine::LogCapture quiet;
    engine::WorldConfig config;
    config.contentDir = a["content"];
    config.assetDir = a["assets"];
    engine::World world(config);
    std::map<int, std::string> scenes;
    for (const auto& name : world.scenes().sceneNames()) {
        const int n = levelNumber(name);
        // Scenes that are not levels have the number 0, which a range starting at 1 leaves out.
        if (wanted.count(n) > 0) {
            scenes[n] = name;
        }
    }
    std::vector<LevelRow> rows;
    int failures = 0;
    for (int n : wanted) {
        if (scenes.count(n) == 0) {
            // A missing level counts as a failure but gets no row, so the closing line can show
            // more failures than there are lost rows.
            std::printf("level %d: no scene \"Level %d\" or \"Level %d Boss\" in the build\n", n, n,
                        n);
            ++failures;
            continue;
        }
        LevelRow row = playLevel(a["sim"], scenes[n], seeds, maxSeconds);
        // Type and bricks come from building the scene here, apart from the run; if that throws,
        // the row keeps its result with an empty type and 0 bricks.
        try {
            describe(world, row);
        } catch (const std::exception& e) {
            row.error = e.what();
        }
        if (!row.won) {
            std::printf("%s: not won on %d seed(s) within %.0f game seconds%s%s\n",
                        row.scene.c_str(), row.tries, maxSeconds, row.error.empty() ? "" : ": ",
                        row.error.c_str());
            ++failures;
        }
        rows.push_back(row);
    }
    // Rows of lost levels are written too. readRows picks up only names that start with "block"
    // and end in ".tsv", so the file needs such a name to be merged by the report mode.
    writeRows(rows, a["out"]);
    std::printf("levelcheck: %zu level(s) played, %d not won\n", rows.size(), failures);
    return failures == 0 ? 0 : 1;
}

int report(std::map<std::string, std::string>& a) {
    std::vector<LevelRow> rows;
    try {
        rows = readRows(a["rows"]);
    } catch (const std::exception& e) {
        std::printf("levelcheck: %s\n", e.what());
        return 1;
    }
    writeRows(rows, a["report"]);
    for (const auto& line : summary(rows)) {
        std::printf("%s\n", line.c_str());
    }
    int problems = 0;
    const size_t expect = a.count("expect") ? std::stoul(a["expect"]) : 0;
    // Notices levels that never reached the folder, which the loop below cannot see. Without
    // --expect the number is 0 and the test is off.
    if (expect > 0 && rows.size() != expect) {
        std::printf("levelcheck: %zu levels in the report, expected %zu\n", rows.size(), expect);
        ++problems;
    }
    for (const auto& r : rows) {
        if (!r.won) {
            std::printf("%s: not won\n", r.scene.c_str());
            ++problems;
        }
    }
    // Drawing is optional: without --gnuplot the curve is left out and no problem is counted.
    if (a.count("gnuplot") && !a["gnuplot"].empty()) {
        if (!plotCurve(rows, a["gnuplot"], a["plot"])) {
            std::printf("levelcheck: gnuplot could not draw %s\n", a["plot"].c_str());
            ++problems;
        } else {
            std::printf("levelcheck: report %s, curve %s\n", a["report"].c_str(),
                        a["plot"].c_str());
        }
    }
    return problems == 0 ? 0 : 1;
}

}  // namespace

// Proves that every level can be won by the auto-player, and writes the report of how it went.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs(kUsage, stderr);
        return 64;
    }
    const std::string mode = argv[1];
    std::map<std::string, std::string> a;
    // Options come in pairs from argument 2 on; a last key without a value is ignored.
    for (int i = 2; i + 1 < argc; i += 2) {
        std::string key = argv[i];
        if (key.rfind("--", 0) != 0) {
            std::fprintf(stderr, "levelcheck: unexpected %s\n%s", key.c_str(), kUsage);
            return 64;
        }
        // The dashes are stripped, so --max-seconds is stored as "max-seconds". A repeated option
        // keeps its last value, and unknown names are stored without a message.
        a[key.substr(2)] = argv[i + 1];
    }
    // Both modes read the map with operator[], which gives empty text for a missing key, so the
    // required keys are tested here.
    const bool playing = mode == "play" && a.count("sim") && a.count("content") &&
                         a.count("assets") && a.count("out") &&
                         (a.count("levels") || (a.count("first") && a.count("last")));
    const bool reporting =
        mode == "report" && a.count("rows") && a.count("report") && a.count("plot");
    if (!playing && !reporting) {
        std::fputs(kUsage, stderr);
        return 64;
    }
    // Covers what escapes the modes, such as std::stoi on a value that is no number. The status is
    // then 1, while 64 means a wrong command line.
    try {
        return playing ? play(a) : report(a);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "levelcheck: %s\n", e.what());
        return 1;
    }
}
