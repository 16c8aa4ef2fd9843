/*
 * Checks input scripts at two levels: parsed in memory and applied frame by frame to a world's
 * input, and handed as files to the headless runner. A script is lines of a frame number, a
 * command and its arguments, with # starting a remark. Errors must name the source and the line,
 * which is why the tests look for fragments such as "test:2" in the message.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "game/e2e/SimRunner.h"
#include "sim/InputScript.h"

#include "engine/input/Input.h"
#include "engine/scene/World.h"

namespace {

// The process id in the name keeps test processes running side by side from overwriting each
// other's scripts. The caller removes the file.
std::string writeScript(const std::string& name, const std::string& text) {
    auto path = std::filesystem::temp_directory_path() /
                ("tessaroll-script-" + std::to_string(::getpid()) + "-" + name);
    // The temporary stream closes at the end of this statement, so the text is written out before
    // the path is handed on.
    std::ofstream(path) << text;
    return path.string();
}

}  // namespace

TEST(InputScript, FeedsEachFramesCommandsToTheInput) {
    sim::InputScript script = sim::InputScript::parse(
        "# launch, then steer\n"
        "0 screen 720 1280\n"
        "0 pointer 360 1200   # bottom middle\n"
        "3 press\n"
        "5 release\n"
        "5 key space\n",
        "test");
    engine::World world;
    engine::Input& input = world.input();
    script.apply(0, world);
    EXPECT_EQ(input.screenWidth(), 720.0f);
    EXPECT_EQ(input.pointerPosition(), (engine::Vec2{360, 1200}));
    script.apply(3, world);
    EXPECT_TRUE(input.pointerPressedThisFrame());
    // Ends the frame of the press, as the game loop would, before the commands of frame 5 are
    // applied.
    input.endFrame();
    script.apply(5, world);
    EXPECT_TRUE(input.pointerReleasedThisFrame());
    EXPECT_TRUE(input.keyPressedThisFrame("space"));
    EXPECT_EQ(script.lastFrame(), 5);
}

TEST(InputScript, NamesTheLineOfWhatItDoesNotUnderstand) {
    // Each pair holds a script and a fragment its error must contain. 4294967297 is 2 to the 32nd
    // plus 1, which would wrap to frame 1 in 32 bits; the longer number does not fit 64 bits
    // either.
    const std::pair<const char*, const char*> cases[] = {
        {"0 press\nten release\n", "test:2"},
        {"0 jump\n", "unknown command \"jump\""},
        {"0 pointer 5\n", "\"pointer\" takes 2"},
        {"0 pointer 5 x\n", "\"x\" is not a number"},
        {"4\n", "frame 4 has no command"},
        {"4294967297 press\n", "test:1: frame 4294967297 is past the last frame"},
        {"99999999999999999999999 press\n", "test:1: frame 99999999999999999999999 is past"},
        {"0 pointer nan 5\n", "test:1: \"nan\" is not a finite number"},
        {"0 press\n1 pointer 5 -inf\n", "test:2: \"-inf\" is not a finite number"},
        {"0 screen 1e50 5\n", "\"1e50\" is not a finite number"},
        {"-1 press\n", "not \"-1\""},
        {"when ready\n", "\"when\" takes"},
    };
    for (const auto& [text, expected] : cases) {
        try {
            sim::InputScript::parse(text, "test");
            ADD_FAILURE() << "accepted: " << text;
        } catch (const sim::InputScript::Error& e) {
            EXPECT_NE(std::string(e.what()).find(expected), std::string::npos) << e.what();
        }
    }
}

TEST(InputScript, TheRunnerPlaysAScriptedLaunchAndRefusesABadScript) {
    // Released after the level's first frames, straight up into the bricks of "Level 1".
    std::string launch = writeScript("launch", "0 pointer 540 1800\n40 press\n42 release\n");
    SimRun played = runSim("--level 'Level 1' --frames 300 --input '" + launch + "'");
    // The same level without input or auto-player is the baseline: its score stays 0, so the
    // points of the other run come from the scripted launch.
    SimRun idle = runSim("--level 'Level 1' --frames 300 --no-autoplay");
    ASSERT_EQ(played.status, 0);
    ASSERT_EQ(idle.status, 0);
    EXPECT_GT(nlohmann::json::parse(played.out)["score"].get<int>(), 0) << played.out;
    EXPECT_EQ(nlohmann::json::parse(idle.out)["score"].get<int>(), 0) << idle.out;

    std::string bad = writeScript("bad", "0 pointer 540 1800\n1 wiggle\n");
    // The message goes to the error output, so this run asks for both streams.
    SimRun refused = runSim("--level 'Level 1' --frames 10 --input '" + bad + "'", true);
    EXPECT_NE(refused.status, 0);
    EXPECT_NE(refused.out.find(":2: unknown command \"wiggle\""), std::string::npos) << refused.out;
    std::filesystem::remove(launch);
    std::filesystem::remove(bad);
}

TEST(InputScript, AFolderIsRefusedByName) {
    const std::string folder = std::filesystem::temp_directory_path().string();
    try {
        sim::InputScript::load(folder);
        ADD_FAILURE() << "accepted the folder " << folder;
    } catch (const sim::InputScript::Error& e) {
        EXPECT_NE(std::string(e.what()).find(folder + ": is a folder"), std::string::npos)
            << e.what();
    }
}
