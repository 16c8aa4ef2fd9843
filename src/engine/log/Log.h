#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

// The engine's log: plain lines. The game's own diagnostic lines are written exactly as given;
// the engine's start with their subsystem ("scene: ...", "physics: ..."). A line is either a
// diagnostic, for the log file and a verbose terminal, or a warning that something went wrong,
// which the terminal always shows.
class Log {
  public:
    enum class Level { Diagnostic, Warning };
    using Sink = std::function<void(Level, const std::string&)>;

    static void write(const std::string& line);
    static void warn(const std::string& line);

    // Replaces where lines go (stderr by default); returns the previous sink.
    static Sink setSink(Sink sink);
};

// Collects every line written while it lives, of both levels, for tests; restores the previous
// sink afterwards.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(const std::string& fragment) const;
    int count(const std::string& fragment) const;
    // How many of the lines were warnings.
    int warnings() const { return warnings_; }
    void clear() {
        lines_.clear();
        warnings_ = 0;
    }

  private:
    std::vector<std::string> lines_;
    int warnings_ = 0;
    Log::Sink previous_;
};

}  // namespace engine
