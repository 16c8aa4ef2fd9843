#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

struct Case {
    const char* program;
    const char* arguments;
    int exitCode;
    const char* firstLine;  // the start of the first line of all the output
};

// Runs the command and gives all it printed, standard error included.
std::string runOutput(const std::string& command, int& exitCode) {
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    std::string out;
    std::array<char, 4096> buffer{};
    size_t n = 0;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        out.append(buffer.data(), n);
    }
    int status = pclose(pipe);
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

std::string runFirstLine(const std::string& command, int& exitCode) {
    const std::string out = runOutput(command, exitCode);
    return out.substr(0, out.find('\n'));
}

// Both programs answer the same way: the exit code says what went wrong and the first line says
// it in words, without opening a window.
TEST(CommandLine, ArgumentsGiveTheirExitCodeAndFirstLine) {
    const Case cases[] = {
        {"tessaroll", "--help", 0, "usage: tessaroll [OPTION]..."},
        {"tessaroll", "--version", 0, "tessaroll 0."},
        {"tessaroll", "--bogus", 1, "tessaroll: unknown argument \"--bogus\""},
        {"tessaroll", "--windowed 540", 1, "tessaroll: --windowed wants WIDTHxHEIGHT"},
        {"tessaroll", "--level", 1, "tessaroll: --level needs a value"},
        {"tessaroll", "--fullscreen --windowed 540x960", 1,
         "tessaroll: --fullscreen and --windowed ask for different things"},
        {"tessaroll", "--level 'Level 9999'", 1,
         "tessaroll: there is no level or scene named \"Level 9999\"; these exist: Level 1 to "},
        {"tessaroll", "--data-dir /dev/null/tessaroll", 2,
         "tessaroll: the data folder cannot be used"},
        {"tessaroll-sim", "--help", 0, "usage: tessaroll-sim [OPTION]..."},
        {"tessaroll-sim", "--version", 0, "tessaroll-sim 0."},
        {"tessaroll-sim", "--bogus", 1, "tessaroll-sim: unknown argument \"--bogus\""},
        {"tessaroll-sim", "--seed many", 1, "tessaroll-sim: --seed needs a number"},
        {"tessaroll-sim", "--input /nonexistent/script", 1, "tessaroll-sim: "},
        {"tessaroll-sim", "--level 'Level 9999'", 1,
         "tessaroll-sim: there is no level or scene named \"Level 9999\"; these exist: Level 1 "
         "to "},
        {"tessaroll-sim", "--level Boot", 1,
         "tessaroll-sim: there is no level or scene named \"Boot\""},
        {"tessaroll-sim", "--data-dir /dev/null/tessaroll", 2,
         "tessaroll-sim: the data folder cannot be used"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " " + c.arguments);
        int exitCode = -1;
        const std::string line = runFirstLine(
            std::string("'") + TESSAROLL_BINARY_DIR + "/src/" + c.program + "' " + c.arguments,
            exitCode);
        EXPECT_EQ(exitCode, c.exitCode) << line;
        EXPECT_EQ(line.rfind(c.firstLine, 0), 0u) << line;
    }
}

// A bad level name is answered before any sound device opens, so a machine without sound shows the
// answer alone, without the sound system's complaints in front of it. SDL's disk audio driver
// creates its file when the device opens.
TEST(CommandLine, AnUnknownLevelIsReportedBeforeTheSoundDeviceOpens) {
    const std::filesystem::path device = std::filesystem::temp_directory_path() /
                                         ("tessaroll-no-sound-" + std::to_string(::getpid()));
    std::filesystem::remove(device);
    int exitCode = -1;
    const std::string line = runFirstLine(
        "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='" + device.string() + "' SDL_VIDEODRIVER=dummy '" +
            TESSAROLL_BINARY_DIR + "/src/tessaroll' --level 'Level 9999'",
        exitCode);
    EXPECT_EQ(exitCode, 1) << line;
    EXPECT_EQ(line.rfind("tessaroll: there is no level or scene named \"Level 9999\"", 0), 0u)
        << line;
    EXPECT_FALSE(std::filesystem::exists(device)) << "the sound device was opened";
    std::filesystem::remove(device);
}

// With no window system to reach, SDL would fall back to a driver that shows nothing and the game
// would run on unseen; it stops instead and says why, unless such a driver is asked for by name.
TEST(CommandLine, NoWindowSystemStopsTheGameWithItsReason) {
    const std::filesystem::path data = std::filesystem::temp_directory_path() /
                                       ("tessaroll-no-display-" + std::to_string(::getpid()));
    int exitCode = -1;
    const std::string out = runOutput(
        "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy "
        "timeout 30 '" +
            std::string(TESSAROLL_BINARY_DIR) + "/src/tessaroll' --data-dir '" + data.string() +
            "'",
        exitCode);
    std::filesystem::remove_all(data);
    EXPECT_EQ(exitCode, 3) << out;
    EXPECT_NE(out.find("tessaroll: app: no video: no window system could be reached"),
              std::string::npos)
        << out;
}

}  // namespace
