#include "game/progress/ProgressNotice.h"

#include <gtest/gtest.h>

#include "engine/store/MemoryStore.h"
#include "engine/ui/UiElements.h"
#include "game/support/LevelWorld.h"

namespace {

// The notice of a level: hidden while saves work, shown with the reason from the first failed save
// on, and gone again once a save goes through.
TEST(ProgressNotice, ALevelShowsAFailingSaveUntilSavingWorksAgain) {
    testlevel::LevelWorld lw;
    auto& store = dynamic_cast<engine::MemoryStore&>(lw.world().store());
    // The panel starts hidden, where look-ups by name do not reach; its parent finds it.
    engine::GameObject& panel = *lw.obj("Progress Notice").transform().find("Notice Panel");
    auto& text = *panel.transform().find("Notice Text")->getComponent<engine::Text>();
    lw.step();
    EXPECT_FALSE(panel.activeSelf());

    store.failWrites("database or disk is full");
    lw.saveRecord([](SaveState& s) { s.numOfCompLevels = 9; });
    lw.step();
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_EQ(text.text(),
              "Your progress cannot be saved (database or disk is full); the game goes on and "
              "tries again at each change.");

    store.failWrites(std::nullopt);
    lw.saveRecord([](SaveState& s) { s.numOfCompLevels = 10; });
    lw.step();
    EXPECT_FALSE(panel.activeSelf());
}

TEST(ProgressNotice, NoticesAreOneALine) {
    EXPECT_EQ(progressNoticeText({}), "");
    EXPECT_EQ(progressNoticeText({"One.", "Two."}), "One.\nTwo.");
}

}  // namespace
