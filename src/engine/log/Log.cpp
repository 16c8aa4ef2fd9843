#include "engine/log/Log.h"

#include <cstdio>
#include <utility>

namespace engine {

namespace {
Log::Sink& currentSink() {
    static Log::Sink sink = [](const std::string& line) {
        std::fputs(line.c_str(), stderr);
        std::fputc('\n', stderr);
    };
    return sink;
}
}  // namespace

void Log::write(const std::string& line) {
    if (currentSink()) {
        currentSink()(line);
    }
}

Log::Sink Log::setSink(Sink sink) {
    return std::exchange(currentSink(), std::move(sink));
}

LogCapture::LogCapture() {
    previous_ = Log::setSink([this](const std::string& line) { lines_.push_back(line); });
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
