#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

#include "engine/log/Log.h"

namespace engine {

// The log of one run in the data folder. The last runs are kept: <name>.log is this run,
// <name>.1.log the one before, up to kRunsKept files; each stops at kMaxBytes with a last line
// saying so, so the folder stays small however long the game runs.
class LogFile {
  public:
    static constexpr int kRunsKept = 3;
    static constexpr size_t kMaxBytes = 512 * 1024;

    // Moves the earlier runs' files along and starts this run's; isOpen() is false when the file
    // cannot be written, and the game goes on without it.
    LogFile(const std::string& folder, const std::string& name);
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    bool isOpen() const { return file_ != nullptr; }
    const std::string& path() const { return path_; }
    void write(const std::string& line);

  private:
    std::string path_;
    std::FILE* file_ = nullptr;
    size_t written_ = 0;
};

// Where the lines of a program's run go while it lives: every line to the log file, and to the
// terminal the warnings, or every line when verbose. Restores the previous sink when it goes.
class LogRouting {
  public:
    LogRouting(LogFile* file, bool verbose);
    ~LogRouting();
    LogRouting(const LogRouting&) = delete;
    LogRouting& operator=(const LogRouting&) = delete;

  private:
    Log::Sink previous_;
};

}  // namespace engine
