#include "game/progress/ProgressNotice.h"

#include <gtest/gtest.h>

#include "engine/store/MemoryStore.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/UiElements.h"
#include "game/menus/MenuWorld.h"
#include "game/support/LevelWorld.h"

namespace {

// The panel starts hidden, where look-ups by name do not reach; its parent finds it.
engine::GameObject& noticePanel(engine::GameObject& notice) {
    return *notice.transform().find("Notice Panel");
}

engine::Text& noticeText(engine::GameObject& panel) {
    return *panel.transform().find("Notice Text")->getComponent<engine::Text>();
}

constexpr const char* kMended = "The progress file was damaged, so the game keeps it as /data/x.";

// A mended progress file and a save that fails: two notices that stand together.
template <class Game>
void standTwoProblems(Game& game) {
    auto& store = dynamic_cast<engine::MemoryStore&>(game.world().store());
    store.addOpenNote(kMended);
    store.failWrites("database or disk is full");
    game.saveRecord([](SaveState& s) { ++s.numOfCompLevels; });
}

// A press at a point of the 1080 x 1920 canvas (y up from the bottom), in the coming frame.
void pressCanvas(engine::Input& input, float x, float y) {
    input.setPointerPosition(
        {x / 1080.0f * input.screenWidth(), (1.0f - y / 1920.0f) * input.screenHeight()});
    input.pressPointer();
}

// The notice of a level: hidden while saves work, shown with the reason from the first failed save
// on, and gone again once a save goes through.
TEST(ProgressNotice, ALevelShowsAFailingSaveUntilSavingWorksAgain) {
    testlevel::LevelWorld lw;
    auto& store = dynamic_cast<engine::MemoryStore&>(lw.world().store());
    engine::GameObject& panel = noticePanel(lw.obj("Progress Notice"));
    engine::Text& text = noticeText(panel);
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

// In a level the notice lies under the paddle, where the ball is already lost, and goes after
// eight seconds or a press on it; a new notice brings it back, the same one does not.
TEST(ProgressNotice, ALevelsNoticeStaysClearOfThePlayAndGoesAfterAWhileOrATap) {
    testlevel::LevelWorld lw;
    auto& store = dynamic_cast<engine::MemoryStore&>(lw.world().store());
    engine::GameObject& panel = noticePanel(lw.obj("Progress Notice"));
    store.failWrites("database or disk is full");
    lw.saveRecord([](SaveState& s) { s.numOfCompLevels = 9; });
    lw.step();
    ASSERT_TRUE(panel.activeSelf());
    const auto area = engine::canvasRect(panel);
    ASSERT_TRUE(area.has_value());
    const float paddleBottom = (lw.obj("paddle").transform().position().y - 0.175f) / 18.5f * 1920;
    EXPECT_LE(area->y + area->height, paddleBottom) << "the panel's top edge";
    EXPECT_GE(area->y, 0.0f);

    lw.stepSeconds(7.5f);
    EXPECT_TRUE(panel.activeSelf()) << "up long enough to read";
    lw.stepSeconds(1.0f);
    EXPECT_FALSE(panel.activeSelf());
    lw.saveRecord([](SaveState& s) { s.numOfCompLevels = 10; });
    lw.step();
    EXPECT_FALSE(panel.activeSelf()) << "the same problem again is not news";

    store.failWrites("the file is read-only");
    lw.saveRecord([](SaveState& s) { s.numOfCompLevels = 11; });
    lw.step();
    ASSERT_TRUE(panel.activeSelf()) << "a new problem is";
    pressCanvas(lw.input(), 540, 1000);
    lw.step();
    EXPECT_TRUE(panel.activeSelf()) << "a press elsewhere leaves it";
    lw.input().releasePointer();
    lw.step();
    pressCanvas(lw.input(), area->x + 30, area->y + area->height / 2);
    lw.step();
    EXPECT_FALSE(panel.activeSelf()) << "a press on it puts it away";
}

// Notices that stand together come one after the other in a level, so that each fits the strip.
TEST(ProgressNotice, ALevelsNoticesComeOneAtATime) {
    testlevel::LevelWorld lw;
    engine::GameObject& panel = noticePanel(lw.obj("Progress Notice"));
    engine::Text& text = noticeText(panel);
    standTwoProblems(lw);
    lw.step();
    EXPECT_EQ(text.text(), kMended);
    lw.stepSeconds(8.5f);
    ASSERT_TRUE(panel.activeSelf());
    EXPECT_EQ(text.text().rfind("Your progress cannot be saved", 0), 0u) << text.text();
    lw.stepSeconds(8.5f);
    EXPECT_FALSE(panel.activeSelf());
}

// Over a menu nothing is played: every notice stays while its problem lasts.
TEST(ProgressNotice, AMenusNoticesStayUpWhileTheProblemsLast) {
    menutest::MenuWorld w("Main Menu");
    engine::GameObject& panel = noticePanel(w.obj("Progress Notice"));
    engine::Text& text = noticeText(panel);
    standTwoProblems(w);
    w.stepSeconds(20.0f);
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_EQ(text.text().find(kMended), 0u) << text.text();
    EXPECT_NE(text.text().find("\nYour progress cannot be saved"), std::string::npos)
        << text.text();
}

TEST(ProgressNotice, NoticesAreOneALine) {
    EXPECT_EQ(progressNoticeText({}), "");
    EXPECT_EQ(progressNoticeText({"One.", "Two."}), "One.\nTwo.");
}

}  // namespace
