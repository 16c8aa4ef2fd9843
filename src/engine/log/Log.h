#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

// The engine's log: plain lines without levels. The game's own lines are written exactly as given;
// the engine's diagnostics start with their subsystem ("scene: ...", "physics: ...").
class Log {
  public:
    using Sink = std::function<void(const std::string&)>;

    static void write(const std::string& line);

    // Replaces where lines go (stderr by default); returns the previous sink.
    static Sink setSink(Sink sink);
};

// Collects every line written while it lives, for tests; restores the previous sink afterwards.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(const std::string& fragment) const;
    int count(const std::string& fragment) const;
    void clear() { lines_.clear(); }

  private:
    std::vector<std::string> lines_;
    Log::Sink previous_;
};

}  // namespace engine
