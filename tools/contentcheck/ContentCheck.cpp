#include "ContentCheck.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "BossCheck.h"
#include "LevelObjectCheck.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/scene/SceneLibrary.h"
#include "engine/scene/World.h"

namespace contentcheck {

namespace fs = std::filesystem;

namespace {

struct SourceText {
    std::string file;
    std::string text;
};

std::vector<SourceText> readSources(const std::string& dir) {
    std::vector<SourceText> out;
    for (auto& entry : fs::recursive_directory_iterator(dir)) {
        auto ext = entry.path().extension();
        if (entry.is_regular_file() && (ext == ".cpp" || ext == ".h")) {
            std::ifstream in(entry.path());
            std::stringstream ss;
            ss << in.rdbuf();
            out.push_back({entry.path().string(), ss.str()});
        }
    }
    return out;
}

// A text that code extends before use ("Level " + n) ends in this mark; it only has to begin
// something that exists.
constexpr char kPrefixMark = '*';

bool isPrefix(const std::string& value) {
    return !value.empty() && value.back() == kPrefixMark;
}

std::string withoutMark(const std::string& value) {
    return isPrefix(value) ? value.substr(0, value.size() - 1) : value;
}

// Every first capture of the pattern in the sources, with the file it came from; a capture that
// the code continues with " + ..." comes back marked as a prefix.
std::vector<std::pair<std::string, std::string>> matches(const std::vector<SourceText>& sources,
                                                         const std::string& pattern) {
    std::vector<std::pair<std::string, std::string>> out;
    std::regex re(pattern);
    for (const auto& s : sources) {
        for (auto it = std::sregex_iterator(s.text.begin(), s.text.end(), re);
             it != std::sregex_iterator(); ++it) {
            std::string value = (*it)[1].str();
            size_t after = static_cast<size_t>((*it).position(1) + (*it).length(1)) + 1;
            while (after < s.text.size() &&
                   std::isspace(static_cast<unsigned char>(s.text[after]))) {
                ++after;
            }
            if (after < s.text.size() && s.text[after] == '+') {
                value += kPrefixMark;
            }
            out.emplace_back(value, s.file);
        }
    }
    return out;
}

bool anyBeginsWith(const std::set<std::string>& values, const std::string& prefix) {
    auto it = values.lower_bound(prefix);
    return it != values.end() && it->rfind(prefix, 0) == 0;
}

// Whether a name the code uses exists: exactly, or as the start of one when code extends it.
bool present(const std::set<std::string>& values, const std::string& used) {
    return isPrefix(used) ? anyBeginsWith(values, withoutMark(used)) : values.count(used) > 0;
}

// Names and tags of every object of every scene and template file, children included.
void collectNames(const nlohmann::json& objects, const nlohmann::json& kinds,
                  std::set<std::string>& names, std::set<std::string>& tags) {
    for (const auto& o : objects) {
        nlohmann::json spec = o;
        if (o.contains("kind") && kinds.contains(o["kind"].get<std::string>())) {
            spec = kinds[o["kind"].get<std::string>()];
            for (auto it = o.begin(); it != o.end(); ++it) {
                spec[it.key()] = it.value();
            }
        }
        if (spec.contains("name")) {
            names.insert(spec["name"].get<std::string>());
        }
        if (spec.contains("tag")) {
            tags.insert(spec["tag"].get<std::string>());
        }
        if (spec.contains("children")) {
            collectNames(spec["children"], kinds, names, tags);
        }
    }
}

// What the player sees of a level: where its targets and bricks stand, and of which kind.
std::string levelLayout(const engine::World& built) {
    static const std::set<std::string> placed = {"Brick",  "Brick2", "Brick3",  "Brick4",
                                                 "BrickU", "Switch", "Diamond", "Boss"};
    std::vector<std::string> items;
    for (const auto& o : built.objects()) {
        if (placed.count(o->tag()) == 0) {
            continue;
        }
        const engine::Vec3 p = o->transform().position();
        char buf[96];
        std::snprintf(buf, sizeof buf, "%s@%.2f,%.2f", o->tag().c_str(), static_cast<double>(p.x),
                      static_cast<double>(p.y));
        items.push_back(buf);
    }
    std::sort(items.begin(), items.end());
    std::string out;
    for (const auto& i : items) {
        out += i + ";";
    }
    return out;
}

}  // namespace

std::vector<std::string> run(const Options& options) {
    std::vector<std::string> problems;
    engine::LogCapture quiet;
    engine::WorldConfig config;
    config.contentDir = options.contentDir;
    config.assetDir = options.assetDir;
    engine::World world(config);
    // Every file, even one that nothing includes, so that a broken one is reported.
    world.scenes().readAll();

    // 1. Every scene builds, and no two levels look the same. Names and tags of the built objects
    // count as present in content.
    std::set<std::string> names;
    std::set<std::string> tags;
    std::map<std::string, std::string> layouts;  // layout -> the first level that has it
    for (const auto& scene : world.scenes().sceneNames()) {
        try {
            world.scenes().validate(scene, [&](engine::World& built) {
                checkLevelObjects(built, scene, problems);
                if (auto problem = bossProblem(built, scene)) {
                    problems.push_back(*problem);
                }
                for (const auto& o : built.objects()) {
                    names.insert(o->name());
                    tags.insert(o->tag());
                }
                if (scene.rfind("Level ", 0) != 0) {
                    return;
                }
                auto [it, fresh] = layouts.emplace(levelLayout(built), scene);
                if (!fresh) {
                    problems.push_back("levels \"" + it->second + "\" and \"" + scene +
                                       "\" have the same layout");
                }
            });
        } catch (const std::exception& e) {
            problems.push_back(std::string("scene \"") + scene + "\" does not load: " + e.what());
        }
    }

    for (auto& entry : fs::recursive_directory_iterator(options.contentDir)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") {
            continue;
        }
        std::ifstream in(entry.path());
        nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
        if (doc.is_object() && doc.contains("objects")) {
            collectNames(doc["objects"], doc.value("kinds", nlohmann::json::object()), names, tags);
        }
        if (doc.is_object() && doc.contains("attach") && doc["attach"].is_array()) {
            for (const auto& block : doc["attach"]) {
                if (block.is_object() && block.contains("objects")) {
                    collectNames(block["objects"], doc.value("kinds", nlohmann::json::object()),
                                 names, tags);
                }
            }
        }
    }

    auto sources = readSources(options.sourceDir);
    for (const auto& [tag, file] : matches(sources, R"(setTag\(\s*"([^"]+)\")")) {
        (void)file;
        tags.insert(tag);
    }

    // 2. Resource paths.
    std::set<std::string> seen;
    for (const auto& [path, file] : matches(
             sources,
             R"re("((?:Sounds|LevelObjects|Buttons|UI|Backgrounds|Particles)/[^"]*[^/"])")re")) {
        if (!seen.insert(path).second) {
            continue;
        }
        bool sound = path.rfind("Sounds/", 0) == 0;
        auto exists = [&](const std::string& p) {
            return sound ? world.resources().audioClipExists(p) : world.resources().spriteExists(p);
        };
        // An extended path ("Buttons/levelButton" + stars) is followed by a number.
        bool found = exists(withoutMark(path));
        for (int digit = 0; !found && isPrefix(path) && digit <= 9; ++digit) {
            found = exists(withoutMark(path) + std::to_string(digit));
        }
        if (!found) {
            problems.push_back(file + ": " + (sound ? "sound" : "sprite") + " \"" +
                               withoutMark(path) + "\"" + (isPrefix(path) ? " (and more)" : "") +
                               " is not in the content");
        }
    }

    // 3. Object names and tags that code looks up.
    const char* namePatterns[] = {
        R"(\bfind\(\s*"([^"]+)\")", R"(requireObject\([^,]+,\s*"([^"]+)\")",
        R"(requireOn<[^>]+>\([^,]+,\s*"([^"]+)\")", R"(requireChild\([^,]+,\s*"([^"]+)\")"};
    for (const char* pattern : namePatterns) {
        for (const auto& [name, file] : matches(sources, pattern)) {
            if (!present(names, name)) {
                problems.push_back(file + ": object \"" + withoutMark(name) + "\"" +
                                   (isPrefix(name) ? " (and more)" : "") + " is in no scene");
            }
        }
    }
    // Tags are declared for the whole game, as scene editors keep a project-wide tag list; code and
    // scenes may use declared tags only, and every declared tag is one the game knows.
    std::set<std::string> declared{"Untagged"};
    {
        std::ifstream in(options.contentDir + "/settings/tags.json");
        nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
        if (!doc.is_object() || !doc.contains("tags")) {
            problems.push_back("settings/tags.json is missing or has no \"tags\" list");
        } else {
            for (const auto& t : doc["tags"]) {
                declared.insert(t.get<std::string>());
            }
        }
    }
    for (const auto& tag : tags) {
        if (declared.count(tag) == 0) {
            problems.push_back(
                "tag \"" + tag +
                "\" is used in a scene or set by code but not declared in settings/tags.json");
        }
    }
    const char* tagPatterns[] = {R"(WithTag\(\s*"([^"]+)\")", R"(compareTag\(\s*"([^"]+)\")",
                                 R"(requireTagged\([^,]+,\s*"([^"]+)\")",
                                 R"(requireOnTagged<[^>]+>\([^,]+,\s*"([^"]+)\")"};
    for (const char* pattern : tagPatterns) {
        for (const auto& [tag, file] : matches(sources, pattern)) {
            if (declared.count(tag) == 0) {
                problems.push_back(file + ": tag \"" + tag +
                                   "\" is not declared in settings/tags.json");
            }
        }
    }

    // 4. Scene names that code loads.
    for (const auto& [scene, file] : matches(sources, R"(loadScene\(\s*"([^"]+)\")")) {
        const auto& names = world.scenes().sceneNames();
        bool found = isPrefix(scene)
                         ? anyBeginsWith({names.begin(), names.end()}, withoutMark(scene))
                         : world.scenes().has(scene);
        if (!found) {
            problems.push_back(file + ": scene \"" + scene + "\" is not in the build");
        }
    }
    return problems;
}

}  // namespace contentcheck
