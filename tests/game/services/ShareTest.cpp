/*
 * Presses the share buttons in a bare world and checks what arrives at a recording share sheet,
 * along with the picture file and the overlay. Sharing a score runs over several frames: the
 * overlay appears, the picture is written, the sheet is called, and the overlay goes once the
 * player has returned. The tests therefore step the world between a press and its outcome.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "RecordingShareSheet.h"
#include "SceneFolder.h"
#include "engine/log/Log.h"
#include "engine/scene/World.h"
#include "engine/services/Services.h"
#include "engine/services/ShareSheet.h"
#include "game/services/NativeShareScript.h"
#include "game/services/ShareAndRate.h"

namespace {

class ShareTest : public testing::Test {
  protected:
    // The data folder is the test's own, so screenshot.png is written there and goes with it. The
    // overlay starts hidden, as a press is expected to show it.
    void SetUp() override {
        services.share = &sheet;
        services.dataFolder = content.path();
        world.setServices(&services);
        world.input().setScreenSize(90, 160);
        overlay = &world.createObject("Share Canvas");
        overlay->setActive(false);
        script = world.createObject("Share").addComponent<NativeShareScript>();
        script->CanvasShareObj = overlay->ref();
        world.step(0.0f);
    }
    // Adding a half rounds to the nearest frame, so a product just under a whole number does not
    // lose one: 2.0 seconds gives 120.5, cut to 120.
    void frames(float seconds) { world.stepFrames(static_cast<int>(seconds * 60.0f + 0.5f)); }

    SceneFolder content;
    RecordingShareSheet sheet;
    engine::Services services;
    // Member initialisers run in order of declaration and before SetUp(), so the content folder
    // must stay declared above the world that reads its path.
    engine::World world{[this] {
        engine::WorldConfig c;
        c.contentDir = content.path();
        return c;
    }()};
    engine::GameObject* overlay = nullptr;
    NativeShareScript* script = nullptr;
};

TEST_F(ShareTest, TwoPressesStartOneShareOfThePngWithItsTexts) {
    engine::LogCapture log;
    script->ShareButtonPress();
    script->ShareButtonPress();
    EXPECT_TRUE(overlay->activeSelf());
    world.step(1.0f / 60.0f);
    // A press in the middle of a running share, a frame after the first, must be ignored just like
    // the immediate second press.
    script->ShareButtonPress();
    frames(2.0f);
    ASSERT_EQ(sheet.requests.size(), 1u);
    EXPECT_EQ(log.count("usao u share"), 1);
    const engine::ShareRequest& r = sheet.requests[0];
    EXPECT_EQ(r.filePath, content.file("screenshot.png"));
    EXPECT_EQ(r.mimeType, "image/png");
    EXPECT_EQ(r.text, "Can you beat my score?");
    EXPECT_EQ(r.title, "Share your new score!");
    EXPECT_TRUE(std::filesystem::exists(r.filePath));
    EXPECT_FALSE(overlay->activeSelf());
    EXPECT_FALSE(script->isProcessing);
}

TEST_F(ShareTest, TheOverlayWaitsUntilThePlayerIsBack) {
    script->ShareButtonPress();
    world.applicationFocus(false);
    // Longer than the two seconds in which the previous test's share finishes, so it is the
    // missing focus that holds the overlay open.
    frames(3.0f);
    EXPECT_TRUE(overlay->activeSelf());
    EXPECT_TRUE(script->isProcessing);
    world.applicationFocus(true);
    frames(0.1f);
    EXPECT_FALSE(overlay->activeSelf());
}

TEST_F(ShareTest, InTheEditorThePictureIsWrittenWithoutASheet) {
    // Set after the world was given the services, which works because the world holds a pointer to
    // this same record.
    services.inEditor = true;
    script->ShareButtonPress();
    frames(1.0f);
    EXPECT_TRUE(sheet.requests.empty());
    EXPECT_TRUE(std::filesystem::exists(content.file("screenshot.png")));
    EXPECT_FALSE(overlay->activeSelf());
}

TEST_F(ShareTest, TheRecommendationSendsTheTitleAndTheStoreLinkWithoutAFile) {
    auto* rate = world.createObject("Rate").addComponent<ShareAndRate>();
    rate->StartShare();
    // Nothing is sent within the call itself; the one step that follows completes it.
    EXPECT_TRUE(sheet.requests.empty()) << "it waits for the end of the frame";
    world.step(1.0f / 60.0f);
    ASSERT_EQ(sheet.requests.size(), 1u);
    const engine::ShareRequest& r = sheet.requests[0];
    EXPECT_EQ(r.subject, "Tessaroll");
    EXPECT_EQ(r.title, "Tessaroll");
    EXPECT_EQ(r.text,
              "Check out this new awesome arcade game : "
              "https://play.google.com/store/apps/details?id=com.tessaroll.game");
    EXPECT_TRUE(r.filePath.empty());
}

}  // namespace
