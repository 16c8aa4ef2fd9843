#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
class Input;
}

namespace sim {

// A recorded input script for the headless runner: what a finger and a keyboard did, frame by
// frame. One command a line, '#' starts a comment:
//   <frame> pointer <x> <y>     the pointer moves to pixel (x, y) of the view
//   <frame> press               the primary pointer goes down
//   <frame> release             and comes up
//   <frame> key <name>          a key goes down ("space", "escape")
//   <frame> screen <w> <h>      the view's size in pixels (1080 x 1920 unless set)
// Frames count from 0, the first frame the runner steps.
class InputScript {
  public:
    class Error : public std::runtime_error {
      public:
        using std::runtime_error::runtime_error;
    };

    // Throws Error naming the line of a command it does not understand.
    static InputScript parse(const std::string& text, const std::string& sourceName);
    static InputScript load(const std::string& path);

    // Feeds the commands of this frame to the input, before the frame is stepped.
    void apply(int frame, engine::Input& input) const;
    int lastFrame() const { return commands_.empty() ? -1 : commands_.rbegin()->first; }

  private:
    struct Command {
        std::string verb;
        std::vector<std::string> args;
    };
    std::map<int, std::vector<Command>> commands_;
};

}  // namespace sim
