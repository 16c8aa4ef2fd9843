#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

struct SimRun {
    int status = -1;
    std::string out;
};

// Runs the headless runner as a player would start it, and gives back its standard output (and
// its error output too when asked).
SimRun runSim(const std::string& arguments, bool withErrors = false) {
    const std::string sim = std::string(TESSAROLL_BINARY_DIR) + "/src/tessaroll-sim";
    if (!std::filesystem::exists(sim)) {
        ADD_FAILURE() << "build tessaroll-sim first: " << sim;
        return {};
    }
    SimRun run;
    const std::string command =
        "'" + sim + "' " + arguments + (withErrors ? " 2>&1" : " 2>/dev/null");
    FILE* pipe = popen(command.c_str(), "r");
    std::array<char, 4096> buffer{};
    size_t n = 0;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        run.out.append(buffer.data(), n);
    }
    run.status = pclose(pipe);
    return run;
}

}  // namespace
