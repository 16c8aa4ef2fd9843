/*
 * Walks the scenes and levels folders, reads each JSON file for its name and writes one
 * tab-separated line per usable file into an index for its folder. The output folders mirror the
 * content's, and a folder that yields no line gets no index.
 */
#include "ContentIndex.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

#include <nlohmann/json.hpp>

namespace levelgen {

namespace fs = std::filesystem;

namespace {
// The index line of one file, or an empty text when the file names no scene or template.
std::string indexLine(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    // With exceptions off, a malformed file gives a value that is not an object, so it is left out
    // rather than ending the run.
    const auto doc = nlohmann::json::parse(in, nullptr, false);
    if (!doc.is_object()) {
        return "";
    }
    // The game takes "scene" first when a file names both.
    for (const char* kind : {"scene", "template"}) {
        auto it = doc.find(kind);
        if (it != doc.end() && it->is_string()) {
            const auto name = it->get<std::string>();
            // These characters separate fields and lines in the index.
            if (name.find_first_of("\t\n\r") != std::string::npos) {
                return "";
            }
            return file.filename().string() + "\t" + kind + "\t" + name + "\n";
        }
    }
    return "";
}
}  // namespace

void writeContentIndex(const std::string& content, const std::string& out) {
    // Clears old indexes, so that one for a folder since removed cannot linger. Everything under
    // out goes, so it must hold nothing else.
    fs::remove_all(out);
    for (const char* sub : {"scenes", "levels"}) {
        const fs::path root = fs::path(content) / sub;
        std::map<fs::path, std::vector<std::string>> lines;  // folder -> its files' lines
        std::error_code ec;
        // A missing root sets ec and leaves the loop empty.
        for (auto& e : fs::recursive_directory_iterator(root, ec)) {
            if (e.is_regular_file() && e.path().extension() == ".json") {
                const std::string line = indexLine(e.path());
                if (!line.empty()) {
                    lines[e.path().parent_path().lexically_relative(root)].push_back(line);
                }
            }
        }
        for (auto& [folder, folderLines] : lines) {
            // Directory order is unspecified; sorting keeps the output the same from run to run.
            std::sort(folderLines.begin(), folderLines.end());
            const fs::path dir = fs::path(out) / sub / folder;
            fs::create_directories(dir);
            std::ofstream index(dir / "scenes.index", std::ios::binary);
            for (const auto& line : folderLines) {
                index << line;
            }
        }
    }
}

}  // namespace levelgen
