#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animator.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneLibrary.h"
#include "engine/ui/UiElements.h"
#include "engine/ui/UiRaycast.h"
#include "game/menus/MenuWorld.h"
#include "game/menus/WorldHeader.h"

// The real "Level Menu": which buttons open, the stars on each, the scroll, the world arrows.
namespace {

// The grid as it opens from the main menu over a record with `completed` levels done.
void openGrid(menutest::MenuWorld& w, int completed) {
    w.saveRecord([&](SaveState& s) {
        s.numOfCompLevels = completed;
        for (int n = 1; n <= completed; ++n) {
            s.numOfStarsPerLevel[n - 1] = 1 + n % 3;
        }
        if (completed >= 3) {
            // A lower level without stars does not lower the next one's.
            s.numOfStarsPerLevel[1] = 0;
            s.numOfStarsPerLevel[2] = 2;
        }
    });
    w.click("PlayButton");
    w.step();
    ASSERT_EQ(w.scene(), "Level Menu");
}

// A finger's drag of `up` canvas units upwards from `from` (pixels from the top of a window the
// canvas's size), in ten moves, then the release.
void dragGrid(menutest::MenuWorld& w, engine::Vec2 from, float up) {
    engine::Input& input = w.world().input();
    input.setScreenSize(engine::Canvas::kReferenceWidth, engine::Canvas::kReferenceHeight);
    input.setPointerPosition(from);
    input.pressPointer();
    w.step();
    for (int i = 1; i <= 10; ++i) {
        input.setPointerPosition({from.x, from.y - up * static_cast<float>(i) / 10.0f});
        w.step();
    }
    input.releasePointer();
    w.step();
}

struct GridCase {
    int completed;
    int lastOpen;
    float scroll;
};

class LevelGridTest : public ::testing::TestWithParam<GridCase> {};

TEST_P(LevelGridTest, OpensEveryReachedLevelShowsItsStarsAndScrolls) {
    const GridCase c = GetParam();
    menutest::MenuWorld w("Main Menu");
    openGrid(w, c.completed);
    const SaveState& record = w.record();
    for (int n = 1; n <= 500; ++n) {
        const std::string name = "Level " + std::to_string(n);
        EXPECT_EQ(w.comp<engine::Button>(name).interactable(), n <= c.lastOpen) << name;
        const int stars = n <= c.completed ? record.numOfStarsPerLevel[n - 1] : 0;
        const bool open = n <= c.lastOpen;
        ASSERT_NE(w.comp<engine::Image>(name).sprite(), nullptr) << name;
        EXPECT_EQ(w.comp<engine::Image>(name).sprite()->path,
                  open ? "Buttons/levelButton" + std::to_string(stars) : "Buttons/levelLocked")
            << name;
        EXPECT_EQ(w.obj(name).transform().find("Number")->activeSelf(), open) << name;
    }
    if (c.completed >= 3) {
        EXPECT_EQ(w.comp<engine::Image>("Level 3").sprite()->path, "Buttons/levelButton2");
    }
    const engine::Vec2 at = w.comp<engine::RectTransform>("World Holder").anchoredPosition();
    EXPECT_FLOAT_EQ(at.y, c.scroll);
    EXPECT_FLOAT_EQ(at.x, 0.0f) << "the grid is never moved sideways";
}

INSTANTIATE_TEST_SUITE_P(Completed, LevelGridTest,
                         ::testing::Values(GridCase{0, 1, 0.0f}, GridCase{5, 6, 233.0f},
                                           GridCase{499, 500, 28892.0f},
                                           GridCase{500, 500, 29125.0f}),
                         [](const ::testing::TestParamInfo<GridCase>& info) {
                             return std::to_string(info.param.completed) + "done";
                         });

TEST(LevelGrid, ALockedLevelDoesNothingWhenPressed) {
    menutest::MenuWorld w("Main Menu");
    openGrid(w, 5);
    w.click("Level 9");
    w.step();
    EXPECT_EQ(w.scene(), "Level Menu");
    w.click("Level 1");
    EXPECT_EQ(w.scene(), "Level 1");
}

TEST(LevelGrid, AWorldArrowSlidesOnceAndTheFlagsAreClearedInTheRestingState) {
    menutest::MenuWorld w("Main Menu");
    openGrid(w, 0);
    auto& animator = w.comp<engine::Animator>("World Holder");
    w.click("Right0");
    EXPECT_TRUE(animator.getBool("GoRight0")) << "the flag stays while the grid slides";
    for (int i = 0; i < 120 && animator.currentState() != "temp_state"; ++i) {
        w.step();
    }
    ASSERT_EQ(animator.currentState(), "temp_state");
    // Flags raised in the resting state are all cleared in the next frame.
    for (int i = 0; i <= 8; ++i) {
        animator.setBool("GoRight" + std::to_string(i), true);
        animator.setBool("GoLeft" + std::to_string(i), true);
    }
    w.step();
    for (int i = 0; i <= 8; ++i) {
        EXPECT_FALSE(animator.getBool("GoRight" + std::to_string(i))) << i;
        EXPECT_FALSE(animator.getBool("GoLeft" + std::to_string(i))) << i;
    }
    w.stepSeconds(1.0f);
    EXPECT_EQ(animator.currentState(), "Rest");
    const float top = w.comp<engine::RectTransform>("World Holder").anchoredPosition().y;
    EXPECT_FLOAT_EQ(top, 12 * 233.0f) << "one slide to the top of world 2, not more";
    EXPECT_EQ(WorldHeader::worldAt(top), 1);
    EXPECT_TRUE(w.obj("Left0").activeSelf());
    EXPECT_TRUE(w.obj("Right1").activeSelf());
    EXPECT_FALSE(w.obj("Right0").activeSelf());
}

// The header hides the row above the top one; a tap on the header must not open one of its levels.
TEST(LevelGrid, ATapOnTheHeaderOpensNoLevelHiddenUnderIt) {
    menutest::MenuWorld w("Main Menu");
    openGrid(w, 15);  // levels 13 to 16 at the top, the open levels 9 to 12 under the header
    auto tapped = [&w](float x, float yFromTop) -> std::string {
        engine::GameObject* control = engine::controlOf(
            engine::raycastUi(w.world(), {x, engine::Canvas::kReferenceHeight - yFromTop}));
        return control != nullptr ? control->name() : "";
    };
    ASSERT_EQ(tapped(540.0f - 349.5f, 330.0f + 116.0f), "Level 13");
    for (float y = 0.0f; y < 340.0f; y += 10.0f) {
        for (float x = 20.0f; x < 1080.0f; x += 40.0f) {
            const std::string hit = tapped(x, y);
            EXPECT_EQ(hit.rfind("Level ", 0), std::string::npos) << hit << " at " << x << ", " << y;
        }
    }
}

// A world is taller than the screen: a drag scrolls the grid, within its rows, and opens nothing,
// while a tap still opens the level under it.
TEST(LevelGrid, ADragScrollsTheGridWithoutOpeningALevelAndATapStillOpensOne) {
    menutest::MenuWorld w("Main Menu");
    openGrid(w, 0);
    const auto& panel = w.comp<engine::RectTransform>("World Holder");
    // Level 1's tile, in pixels from the top of a window the canvas's size.
    const engine::Vec2 levelOne{540.0f - 349.5f, 330.0f + 116.0f};
    dragGrid(w, levelOne, 900.0f);
    EXPECT_EQ(w.scene(), "Level Menu") << "the drag opened the level it began on";
    EXPECT_FLOAT_EQ(panel.anchoredPosition().y, 900.0f);
    dragGrid(w, {773.0f, 1500.0f}, -2000.0f);  // between two tiles, down past the first row
    EXPECT_FLOAT_EQ(panel.anchoredPosition().y, 0.0f) << "the first row stays at the top";

    engine::Input& input = w.world().input();
    input.setPointerPosition(levelOne);
    input.pressPointer();
    w.step();
    input.releasePointer();
    w.step();
    EXPECT_EQ(w.scene(), "Level 1");
}

// A world arrow pressed after a drag slides the grid on from where the drag left it: it never
// first jumps back (or ahead) to a world's top, whichever way the drag went.
TEST(LevelGrid, AWorldArrowAfterADragSlidesOnFromWhereTheGridStands) {
    struct Case {
        const char* before;  // an arrow pressed first, to start in world 2; or none
        float up;            // the drag then, upwards
        const char* arrow;   // pressed after the drag
        float top;           // where the slide ends
    };
    const Case cases[] = {
        {nullptr, 900.0f, "Right0", 12 * 233.0f},    // dragged down world 1, then on to world 2
        {"Right0", -300.0f, "Right0", 12 * 233.0f},  // back into world 1, then to world 2 again
        {"Right0", 600.0f, "Right1", 25 * 233.0f},   // dragged down world 2, then to world 3
        {"Right0", -90.0f, "Left0", 0.0f},           // just above world 2's top, back to world 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.before != nullptr ? c.before : "") + " drag " +
                     std::to_string(c.up) + " " + c.arrow);
        menutest::MenuWorld w("Main Menu");
        openGrid(w, 0);
        const auto& panel = w.comp<engine::RectTransform>("World Holder");
        if (c.before != nullptr) {
            w.click(c.before);
            w.stepSeconds(1.0f);
        }
        dragGrid(w, {773.0f, 1000.0f}, c.up);
        const float dragged = panel.anchoredPosition().y;
        ASSERT_TRUE(w.obj(c.arrow).activeSelf()) << "the header shows the arrow at " << dragged;
        const bool up = c.top > dragged;
        w.click(c.arrow);
        for (int frame = 0; frame < 60; ++frame) {
            const float y = panel.anchoredPosition().y;
            // The slide may overshoot its end a little, but never starts behind the drag.
            EXPECT_TRUE(up ? y >= dragged : y <= dragged)
                << "frame " << frame << ": at " << y << ", dragged to " << dragged;
            w.step();
        }
        EXPECT_FLOAT_EQ(panel.anchoredPosition().y, c.top);
    }
}

// The grid opens scrolled to the player's row of levels; once all 500 are done that is the row
// after the last, which must show something rather than an empty screen.
TEST(LevelGrid, OpensOnSomethingToSeeWhateverTheProgress) {
    for (int completed : {0, 497, 499, 500}) {
        SCOPED_TRACE("completed levels: " + std::to_string(completed));
        menutest::MenuWorld w("Main Menu");
        openGrid(w, completed);
        const auto& panel = w.comp<engine::RectTransform>("World Holder");
        const float scroll = panel.anchoredPosition().y;
        // The part of the panel under the header, in the canvas's 1920 units of height.
        int shown = 0;
        for (engine::GameObject* child : w.obj("World Holder").transform().children()) {
            const auto* rect = child->getComponent<engine::RectTransform>();
            const float y = rect->anchoredPosition().y + scroll;
            if (child->activeSelf() && y < -300.0f && y > -1920.0f) {
                ++shown;
            }
        }
        EXPECT_GT(shown, 0);
    }
}

TEST(LevelGrid, EveryWorldHasItsArrowsAndTheLastLevelIsTheBoss) {
    for (int world = 0; world < 10; ++world) {
        EXPECT_EQ(WorldHeader::worldAt(static_cast<float>((world * 50 / 4) * 233)), world);
    }
    menutest::MenuWorld w("Main Menu");
    openGrid(w, 0);
    auto& last = w.comp<engine::Button>("Level 500");
    EXPECT_EQ(last.onClick_.argument, "500 Boss");
    EXPECT_EQ(w.comp<engine::Button>("Level 15").onClick_.argument, "15 Boss");
    EXPECT_EQ(w.comp<engine::Button>("Level 16").onClick_.argument, "16");
    for (int n = 1; n <= 500; ++n) {
        const std::string k =
            w.comp<engine::Button>("Level " + std::to_string(n)).onClick_.argument;
        EXPECT_TRUE(w.world().scenes().has("Level " + k)) << "the grid's button opens " << k;
    }
}

}  // namespace
