/*
 * Runs the tessaroll-sim program through the shell, on the fixture content, and judges it by what
 * it prints and how it exits. Its path is made from the build folder, so it has to be built before
 * these tests run.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

namespace {
struct SimRun {
    std::string output;
    int status = 0;
};

// The shell splits the arguments, so a level name with spaces needs its own quotes. Error output
// is merged into the normal output, and status is what pclose returns: 0 for a clean exit,
// otherwise a wait status and not the plain exit code.
SimRun runSim(const std::string& args) {
    std::string command = std::string(TESSAROLL_BINARY_DIR) + "/src/tessaroll-sim --content-dir " +
                          TESSAROLL_TEST_FIXTURES + "/content " + args + " 2>&1";
    SimRun run;
    FILE* pipe = popen(command.c_str(), "r");
    std::array<char, 4096> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe) != nullptr) {
        run.output += buffer.data();
    }
    run.status = pclose(pipe);
    return run;
}
}  // namespace

TEST(SimRunner, TheSameSeedPrintsTheSameLineBitForBit) {
    SimRun first = runSim("--level \"Bouncing Balls\" --seed 3 --frames 600 --no-autoplay");
    SimRun second = runSim("--level \"Bouncing Balls\" --seed 3 --frames 600 --no-autoplay");
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_NE(first.output.find("\"scene\":\"Bouncing Balls\""), std::string::npos) << first.output;
    EXPECT_NE(first.output.find("\"frames\":600"), std::string::npos) << first.output;
    EXPECT_EQ(first.output, second.output);
    // The balls do move: a shorter run ends elsewhere.
    SimRun shorter = runSim("--level \"Bouncing Balls\" --seed 3 --frames 599 --no-autoplay");
    // Comparing from the digest onwards keeps a difference earlier in the line from passing this
    // check.
    EXPECT_NE(first.output.substr(first.output.find("digest")),
              shorter.output.substr(shorter.output.find("digest")));
}

TEST(SimRunner, BadContentExitsNonZeroWithTheContentError) {
    SimRun bad = runSim("--level \"Bad Field\" --frames 1");
    EXPECT_NE(bad.status, 0);
    EXPECT_NE(bad.output.find("badfield.json"), std::string::npos) << bad.output;
    SimRun unknown = runSim("--level \"No Such Scene\" --frames 1");
    EXPECT_NE(unknown.status, 0);
    EXPECT_NE(unknown.output.find("No Such Scene"), std::string::npos) << unknown.output;
}
