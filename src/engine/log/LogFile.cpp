/*
 * Keeps a size-limited log file for the current run beside those of earlier runs, and routes log
 * lines to it and to stderr. LogRouting holds only a pointer to the LogFile, so the file must
 * outlive the routing.
 */
#include "engine/log/LogFile.h"

#include <filesystem>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {
std::string runFile(const std::string& folder, const std::string& name, int age) {
    return (fs::path(folder) /
            (age == 0 ? name + ".log" : name + "." + std::to_string(age) + ".log"))
        .string();
}
}  // namespace

LogFile::LogFile(const std::string& folder, const std::string& name)
    : path_(runFile(folder, name, 0)) {
    std::error_code ignored;
    // Renaming starts with the oldest so that no file is overwritten before it has moved:
    // name.1.log goes to name.2.log before name.log goes to name.1.log. Missing files are normal
    // in early runs, so errors are ignored.
    for (int age = kRunsKept - 1; age > 0; --age) {
        fs::rename(runFile(folder, name, age - 1), runFile(folder, name, age), ignored);
    }
    file_ = std::fopen(path_.c_str(), "w");
}

LogFile::~LogFile() {
    if (file_ != nullptr) {
        std::fclose(file_);
    }
}

void LogFile::write(const std::string& line) {
    if (file_ == nullptr || written_ > kMaxBytes) {
        return;
    }
    written_ += line.size() + 1;
    // The line that crosses the limit is replaced by this notice; written_ then stays above
    // kMaxBytes, so later calls return at once.
    if (written_ > kMaxBytes) {
        std::fputs("log: the rest of this run is not kept; the file has reached its size limit\n",
                   file_);
    } else {
        std::fputs(line.c_str(), file_);
        std::fputc('\n', file_);
    }
    // Each line is on disk before the next, so a run that ends abruptly keeps its last words.
    std::fflush(file_);
}

LogRouting::LogRouting(LogFile* file, bool verbose) {
    LogFile* target = file != nullptr && file->isOpen() ? file : nullptr;
    previous_ = Log::setSink([target, verbose](Log::Level level, const std::string& line) {
        if (target != nullptr) {
            target->write(line);
        }
        if (verbose || level == Log::Level::Warning) {
            std::fputs(line.c_str(), stderr);
            std::fputc('\n', stderr);
        }
    });
}

LogRouting::~LogRouting() {
    Log::setSink(std::move(previous_));
}

}  // namespace engine
