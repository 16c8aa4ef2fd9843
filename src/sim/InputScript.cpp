/*
 * Turns a text script of pointer, key and screen commands into input for the world, frame by
 * frame. Parsing files commands by frame number in the newest section, and a "when" line opens
 * another section with its own wait. Playback is a cursor over these sections: current_ is the
 * section, started_ says whether its wait is over, and sectionStart_ is the frame from which its
 * numbers count. Frames are looked up exactly, so the caller has to pass consecutive numbers from
 * 0.
 */
#include "sim/InputScript.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/input/Input.h"
#include "engine/scene/World.h"

namespace sim {

namespace {
float number(const std::string& text, const std::string& where) {
    char* end = nullptr;
    float v = std::strtof(text.c_str(), &end);
    // strtof stops at the first character it cannot use, so "12px" leaves end at the "p" and is
    // refused rather than read as 12.
    if (text.empty() || end == nullptr || *end != '\0') {
        throw InputScript::Error(where + ": \"" + text + "\" is not a number");
    }
    // A pointer at NaN or infinity has no place on the screen; it would only lose the ball.
    if (!std::isfinite(v)) {
        throw InputScript::Error(where + ": \"" + text + "\" is not a finite number");
    }
    return v;
}

// Frame numbers are kept as int; a larger one would wrap round to an early frame.
int frameNumber(const std::string& text, const std::string& where) {
    // strtoll sets errno on overflow but does not clear it on success; an old ERANGE would make a
    // good number fail below.
    errno = 0;
    char* end = nullptr;
    const long long frame = std::strtoll(text.c_str(), &end, 10);
    const bool digitsOnly = !text.empty() && end != nullptr && *end == '\0' &&
                            (text[0] == '+' || std::isdigit(static_cast<unsigned char>(text[0])));
    if (!digitsOnly || frame < 0) {
        throw InputScript::Error(where + ": a line starts with its frame number, not \"" + text +
                                 "\"");
    }
    if (errno == ERANGE || frame > std::numeric_limits<int>::max()) {
        throw InputScript::Error(where + ": frame " + text + " is past the last frame " +
                                 std::to_string(std::numeric_limits<int>::max()));
    }
    return static_cast<int>(frame);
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
        // The cut comes before the words are read, so a comment may follow a command. A '#' inside
        // an awaited name ends that name too.
        if (hash != std::string::npos) {
            line.erase(hash);
        }
        std::istringstream words(line);
        std::string frameText;
        if (!(words >> frameText)) {
            continue;
        }
        if (frameText == "when") {
            Section next;
            words >> next.waitKind;
            // The rest of the line is the name, so "when scene Level 1" keeps its space. Blanks at
            // the end, including the '\r' of Windows line ends, are dropped because the name is
            // compared exactly.
            std::getline(words >> std::ws, next.waitFor);
            while (!next.waitFor.empty() &&
                   std::isspace(static_cast<unsigned char>(next.waitFor.back()))) {
                next.waitFor.pop_back();
            }
            if ((next.waitKind != "scene" && next.waitKind != "shown") || next.waitFor.empty()) {
                throw Error(where + ": \"when\" takes \"scene NAME\" or \"shown OBJECT\"");
            }
            script.sections_.push_back(std::move(next));
            continue;
        }
        const int frame = frameNumber(frameText, where);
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
        // Converted here so that a bad value fails with its file and line before anything plays.
        // run() converts again and can pass an empty place.
        for (const std::string& a : c.args) {
            if (c.verb != "key") {
                number(a, where);
            }
        }
        // back() is valid before the first "when", since sections_ starts with one section that
        // waits for nothing. The map sorts frames, so lines may come in any order; commands of one
        // frame keep their file order.
        script.sections_.back().commands[frame].push_back(std::move(c));
    }
    return script;
}

InputScript InputScript::load(const std::string& path) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        throw Error(path + ": is a folder, not an input script");
    }
    std::ifstream in(path);
    if (!in) {
        throw Error(path + ": cannot be read");
    }
    std::stringstream text;
    text << in.rdbuf();
    return parse(text.str(), path);
}

int InputScript::lastFrame() const {
    // Behind a "when" the frame numbers depend on when the wait ends, so no last frame can be told
    // in advance.
    if (sections_.size() > 1 || sections_.front().commands.empty()) {
        return -1;
    }
    return sections_.front().commands.rbegin()->first;
}

bool InputScript::reached(const Section& section, engine::World& world) const {
    if (section.waitKind == "scene") {
        return world.activeSceneName() == section.waitFor;
    }
    return section.waitKind.empty() || world.find(section.waitFor) != nullptr;
}

void InputScript::apply(int frame, engine::World& world) {
    if (!started_) {
        if (!reached(sections_[current_], world)) {
            return;
        }
        started_ = true;
        sectionStart_ = frame;
    }
    const Section& section = sections_[current_];
    // If the awaited scene is first seen at frame 300, the section's "10 press" runs at frame 310.
    const int at = frame - sectionStart_;
    if (auto it = section.commands.find(at); it != section.commands.end()) {
        for (const Command& c : it->second) {
            run(c, world.input());
        }
    }
    // The section is left in the call that reaches its last command, and the next wait is first
    // tested one call later. Without commands last is 0, so a bare wait is left in the call that
    // meets it.
    const int last = section.commands.empty() ? 0 : section.commands.rbegin()->first;
    if (at >= last && current_ + 1 < sections_.size()) {
        ++current_;
        started_ = false;
    }
}

void InputScript::run(const Command& c, engine::Input& input) {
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

}  // namespace sim
