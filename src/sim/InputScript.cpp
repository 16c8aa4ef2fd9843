#include "sim/InputScript.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/input/Input.h"

namespace sim {

namespace {
float number(const std::string& text, const std::string& where) {
    char* end = nullptr;
    float v = std::strtof(text.c_str(), &end);
    if (text.empty() || end == nullptr || *end != '\0') {
        throw InputScript::Error(where + ": \"" + text + "\" is not a number");
    }
    return v;
}
}  // namespace

InputScript InputScript::parse(const std::string& text, const std::string& sourceName) {
    InputScript script;
    std::istringstream lines(text);
    std::string line;
    int lineNumber = 0;
    while (std::getline(lines, line)) {
        ++lineNumber;
        std::string where = sourceName + ":" + std::to_string(lineNumber);
        auto hash = line.find('#');
        if (hash != std::string::npos) {
            line.erase(hash);
        }
        std::istringstream words(line);
        std::string frameText;
        if (!(words >> frameText)) {
            continue;
        }
        char* end = nullptr;
        long frame = std::strtol(frameText.c_str(), &end, 10);
        if (end == nullptr || *end != '\0' || frame < 0) {
            throw Error(where + ": a line starts with its frame number, not \"" + frameText + "\"");
        }
        Command c;
        if (!(words >> c.verb)) {
            throw Error(where + ": frame " + frameText + " has no command");
        }
        for (std::string w; words >> w;) {
            c.args.push_back(w);
        }
        size_t wanted = c.verb == "pointer" || c.verb == "screen"  ? 2
                        : c.verb == "key"                          ? 1
                        : c.verb == "press" || c.verb == "release" ? 0
                                                                   : SIZE_MAX;
        if (wanted == SIZE_MAX) {
            throw Error(where + ": unknown command \"" + c.verb + "\"");
        }
        if (c.args.size() != wanted) {
            throw Error(where + ": \"" + c.verb + "\" takes " + std::to_string(wanted) +
                        " value(s)");
        }
        for (const std::string& a : c.args) {
            if (c.verb != "key") {
                number(a, where);
            }
        }
        script.commands_[static_cast<int>(frame)].push_back(std::move(c));
    }
    return script;
}

InputScript InputScript::load(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        throw Error(path + ": cannot be read");
    }
    std::stringstream text;
    text << in.rdbuf();
    return parse(text.str(), path);
}

void InputScript::apply(int frame, engine::Input& input) const {
    auto it = commands_.find(frame);
    if (it == commands_.end()) {
        return;
    }
    for (const Command& c : it->second) {
        if (c.verb == "pointer") {
            input.setPointerPosition({number(c.args[0], ""), number(c.args[1], "")});
        } else if (c.verb == "screen") {
            input.setScreenSize(number(c.args[0], ""), number(c.args[1], ""));
        } else if (c.verb == "press") {
            input.pressPointer();
        } else if (c.verb == "release") {
            input.releasePointer();
        } else if (c.verb == "key") {
            input.pressKey(c.args[0]);
        }
    }
}

}  // namespace sim
