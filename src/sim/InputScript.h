#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
class Input;
class World;
}  // namespace engine

namespace sim {

// A recorded input script for the headless runner: what a finger and a keyboard did, frame by
// frame. One command a line, '#' starts a comment:
//   <frame> pointer <x> <y>     the pointer moves to pixel (x, y) of the view
//   <frame> press               the primary pointer goes down
//   <frame> release             and comes up
//   <frame> key <name>          a key goes down ("space", "escape")
//   <frame> screen <w> <h>      the view's size in pixels (1080 x 1920 unless set)
// Frames count from 0, the first frame the runner steps. A script that plays through menus and
// levels waits for what it clicks next:
//   when scene <name>           the following frames count from the first frame that scene is open
//   when shown <object name>    ... from the first frame an active object of that name exists
// Each "when" waits only after the commands before it have run.
class InputScript {
  public:
    class Error : public std::runtime_error {
      public:
        using std::runtime_error::runtime_error;
    };

    // Throws Error naming the line of a command it does not understand.
    static InputScript parse(const std::string& text, const std::string& sourceName);
    static InputScript load(const std::string& path);

    // Feeds the commands of this frame to the world's input, before the frame is stepped.
    void apply(int frame, engine::World& world);
    // The last frame of a script without "when" lines; -1 when it has none or waits.
    int lastFrame() const;

  private:
    struct Command {
        std::string verb;
        std::vector<std::string> args;
    };
    struct Section {
        std::string waitKind;  // "", "scene" or "shown"
        std::string waitFor;
        std::map<int, std::vector<Command>> commands;
    };
    bool reached(const Section& section, engine::World& world) const;
    static void run(const Command& c, engine::Input& input);

    std::vector<Section> sections_{Section{}};
    size_t current_ = 0;
    int sectionStart_ = 0;
    bool started_ = true;
};

}  // namespace sim
