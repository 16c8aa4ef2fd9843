/*
 * Generates a scene file for each level number up to kLevels that the authored content leaves
 * free, and an index of what it wrote. The content folder is scanned first, for the numbers
 * already taken and for the level types its kinds allow. Each level then goes from planLevel
 * through buildLevel to writeLevel, drawing on a generator seeded from the run's seed and the
 * level number. The sets of layouts and figures already used carry over from one level to the
 * next, so levels are built in number order and a later one gives way to an earlier one.
 */
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "ContentIndex.h"
#include "LevelBuilder.h"
#include "LevelWriter.h"
#include "Pictures.h"

namespace fs = std::filesystem;
using namespace levelgen;

namespace {

// Read by the game's scene library: one "FILE<TAB>scene<TAB>NAME" line a level.
constexpr const char* kSceneIndexFile = "scenes.index";

// Filled from the command line. main stops unless content, pictures and out are set; an empty
// contentIndex means that no content index is written.
struct Options {
    std::string content;
    std::string pictures;
    std::string out;
    std::string contentIndex;
    uint64_t seed = 1;
};

// Level numbers that an authored scene file under the content folder already takes.
std::set<int> authoredLevels(const std::string& content) {
    std::set<int> out;
    const std::regex name(R"(Level (\d+)( Boss)?)");
    for (const char* sub : {"/levels", "/scenes"}) {
        // With an error code the iterator does not throw on a missing folder but starts at its
        // end, so either folder may be absent.
        std::error_code ec;
        for (auto& e : fs::recursive_directory_iterator(content + sub, ec)) {
            if (!e.is_regular_file() || e.path().extension() != ".json") {
                continue;
            }
            std::ifstream in(e.path());
            // Exceptions are off, so a file that is not valid JSON gives a discarded value, fails
            // is_object and is skipped.
            auto doc = nlohmann::json::parse(in, nullptr, false);
            std::smatch m;
            if (doc.is_object() && doc.contains("scene") && doc["scene"].is_string()) {
                const std::string scene = doc["scene"].get<std::string>();
                // The whole name has to match: "Level 12 Boss" takes number 12, while "Level 12
                // Bonus" takes none. The match refers into scene, which is why that is a named
                // string and not a temporary.
                if (std::regex_match(scene, m, name)) {
                    out.insert(std::stoi(m[1].str()));
                }
            }
        }
    }
    return out;
}

// The level types whose objects the content defines as kinds: a switch level needs a "switch",
// a boss level a "boss..." kind.
std::vector<std::string> variantsInContent(const std::string& content) {
    // The first of each pair is the start of a kind's name, the second the level type it makes
    // possible.
    const std::pair<const char*, const char*> needs[] = {
        {"switch", "Switch"}, {"diamond", "Diamonds"}, {"boss", "Boss"}};
    std::vector<std::string> out;
    std::error_code ec;
    for (auto& e : fs::recursive_directory_iterator(content + "/scenes", ec)) {
        if (!e.is_regular_file() || e.path().extension() != ".json") {
            continue;
        }
        std::ifstream in(e.path());
        auto doc = nlohmann::json::parse(in, nullptr, false);
        if (!doc.is_object() || !doc.contains("template") || !doc.contains("kinds")) {
            continue;
        }
        for (auto it = doc["kinds"].begin(); it != doc["kinds"].end(); ++it) {
            for (const auto& [kind, type] : needs) {
                // rfind from position 0 tests for a prefix, so a kind "boss_big" adds "Boss". The
                // find after it keeps each type once, however many kinds or files match.
                if (it.key().rfind(kind, 0) == 0 &&
                    std::find(out.begin(), out.end(), type) == out.end()) {
                    out.push_back(type);
                }
            }
        }
    }
    return out;
}

}  // namespace

// Writes every level that no authored file provides, as scene files of the compact level format.
int main(int argc, char** argv) {
    Options o;
    // Arguments are read as name and value pairs, and the bound keeps argv[i + 1] inside the given
    // arguments.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        if (arg == "--content") {
            o.content = argv[i + 1];
        } else if (arg == "--pictures") {
            o.pictures = argv[i + 1];
        } else if (arg == "--out") {
            o.out = argv[i + 1];
        } else if (arg == "--content-index") {
            o.contentIndex = argv[i + 1];
        } else if (arg == "--seed") {
            o.seed = std::stoull(argv[i + 1]);
        } else {
            std::fprintf(stderr, "levelgen: unknown argument %s\n", arg.c_str());
            return 64;
        }
    }
    if (o.content.empty() || o.pictures.empty() || o.out.empty()) {
        std::fprintf(stderr,
                     "usage: levelgen --content DIR --pictures FILE --out DIR [--seed N] "
                     "[--content-index DIR]\n");
        return 64;
    }
    Pictures pictures;
    // Read before the output folder is touched, so a bad picture file leaves the levels of the
    // last run in place.
    try {
        pictures = loadPictures(o.pictures);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "levelgen: %s\n", e.what());
        return 1;
    }
    const auto authored = authoredLevels(o.content);
    const auto variants = variantsInContent(o.content);
    fs::create_directories(o.out);
    for (auto& e : fs::directory_iterator(o.out)) {
        // Levels of an earlier run must go, or one whose number has since been authored would stay
        // behind. Every .json file directly in the folder is removed, so it should hold nothing
        // else of that type.
        if (e.path().extension() == ".json" || e.path().filename() == kSceneIndexFile) {
            fs::remove(e.path());
        }
    }
    // The game lists these levels from this index at start and opens a file only when its level
    // is played.
    std::string index;
    std::set<std::string> layouts;
    std::set<std::string> figuresOfWorld;  // a picture or word shows once per world
    int written = 0;
    for (int n = 1; n <= kLevels; ++n) {
        if (authored.count(n) > 0) {
            continue;
        }
        // Each level has its own stream of numbers, so changing one level leaves the others.
        Random rng(o.seed * 1000003ULL + static_cast<uint64_t>(n));
        const LevelPlan plan = planLevel(n, variants);
        if ((n - 1) % kLevelsPerWorld == 0) {
            figuresOfWorld.clear();
        }
        // Layouts are compared over the whole run. Figures count only when their text starts with
        // "picture " or "letters "; other figures may come back as often as they like.
        auto repeated = [&](const Level& l) {
            const bool named =
                l.figure.rfind("picture ", 0) == 0 || l.figure.rfind("letters ", 0) == 0;
            return layouts.count(l.signature()) > 0 ||
                   (named && figuresOfWorld.count(l.figure) > 0);
        };
        Level level = buildLevel(plan, rng, pictures);
        // Each retry goes on with the same generator, so it draws new numbers and yet the same
        // seed gives the same result. After 50 retries the last level is kept even if it repeats,
        // which keeps the loop finite.
        for (int retry = 0; repeated(level) && retry < 50; ++retry) {
            level = buildLevel(plan, rng, pictures);
        }
        layouts.insert(level.signature());
        figuresOfWorld.insert(level.figure);
        char file[32];
        // The number is padded to three digits, so level 7 becomes level007.json and the files
        // sort in playing order.
        std::snprintf(file, sizeof file, "level%03d.json", n);
        std::ofstream out(fs::path(o.out) / file);
        writeLevel(level, o.seed, out);
        index += std::string(file) + "\tscene\t" + level.plan.sceneName() + "\n";
        ++written;
    }
    // The temporary stream closes at the end of this statement, so the index is written out before
    // the content index is made. Binary mode keeps the line ends the same on every platform.
    std::ofstream(fs::path(o.out) / kSceneIndexFile, std::ios::binary) << index;
    if (!o.contentIndex.empty()) {
        writeContentIndex(o.content, o.contentIndex);
    }
    std::printf("levelgen: %d levels written to %s (%zu authored)\n", written, o.out.c_str(),
                authored.size());
    return 0;
}
