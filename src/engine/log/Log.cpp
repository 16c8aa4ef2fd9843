/*
 * Sends each line with its level to a single sink shared by the whole process, created on first
 * use so that logging works even during static initialisation. An empty sink discards lines.
 * LogCapture puts its own sink in place and hands back the earlier one when destroyed, so nested
 * captures must end in reverse order.
 */
#include "engine/log/Log.h"

#include <cstdio>
#include <utility>

namespace engine {

namespace {
Log::Sink& currentSink() {
    static Log::Sink sink = [](Log::Level, const std::string& line) {
        std::fputs(line.c_str(), stderr);
        std::fputc('\n', stderr);
    };
    return sink;
}

void emit(Log::Level level, const std::string& line) {
    if (currentSink()) {
        currentSink()(level, line);
    }
}
}  // namespace

void Log::write(const std::string& line) {
    emit(Level::Diagnostic, line);
}

void Log::warn(const std::string& line) {
    emit(Level::Warning, line);
}

Log::Sink Log::setSink(Sink sink) {
    return std::exchange(currentSink(), std::move(sink));
}

LogCapture::LogCapture() {
    // The sink holds this pointer, so the capture must stay at one address while installed.
    previous_ = Log::setSink([this](Log::Level level, const std::string& line) {
        lines_.push_back(line);
        warnings_ += level == Log::Level::Warning ? 1 : 0;
    });
}

LogCapture::~LogCapture() {
    Log::setSink(std::move(previous_));
}

bool LogCapture::contains(const std::string& fragment) const {
    return count(fragment) > 0;
}

int LogCapture::count(const std::string& fragment) const {
    int n = 0;
    for (const auto& line : lines_) {
        if (line.find(fragment) != std::string::npos) {
            ++n;
        }
    }
    return n;
}

}  // namespace engine
