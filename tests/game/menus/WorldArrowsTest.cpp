/*
 * Pages through the level grid with its arrow buttons and checks that the position of the grid,
 * the header title and the animator flags agree. The first test goes right from the first world to
 * the last and then left again, so a click starts from where the previous slide ended. The second
 * measures the titles against the width of their text boxes and depends on a font being installed.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animator.h"
#include "engine/ui/UiElements.h"
#include "game/menus/MenuWorld.h"
#include "game/menus/WorldHeader.h"
#include "game/support/TextWidth.h"

// A player pages through the worlds of the grid one arrow after another, and back.
namespace {

TEST(WorldArrows, EachArrowPressedInTurnSlidesOneWorldFurtherAndBack) {
    menutest::MenuWorld w("Main Menu");
    w.click("PlayButton");
    w.step();
    ASSERT_EQ(w.scene(), "Level Menu");
    // The world is worked out from the holder's vertical position and not from a flag, so it shows
    // where the slide really ended. It counts from 0.
    auto shownWorld = [&] {
        return WorldHeader::worldAt(
            w.comp<engine::RectTransform>("World Holder").anchoredPosition().y);
    };
    for (int k = 0; k < 9; ++k) {
        w.click("Right" + std::to_string(k));
        // The slide needs time to finish before its end position is read and the next arrow is
        // clicked.
        w.stepSeconds(1.0f);
        // After Right0 the index is 1 and the title reads "WORLD 2", hence k + 1 here and k + 2 in
        // the text.
        ASSERT_EQ(shownWorld(), k + 1) << "after the arrow of world " << k + 1;
        // The title's face and its drop shadow are two texts; both name the world.
        const std::string title = "WORLD " + std::to_string(k + 2);
        engine::GameObject& shadow = *w.obj("Header").transform().find("Title");
        EXPECT_EQ(shadow.getComponent<engine::Text>()->text(), title);
        EXPECT_EQ(shadow.transform().find("Face")->getComponent<engine::Text>()->text(), title);
    }
    // The grid now stands at index 9, so Left8 is the arrow that leads back to index 8.
    for (int k = 8; k >= 0; --k) {
        w.click("Left" + std::to_string(k));
        w.stepSeconds(1.0f);
        ASSERT_EQ(shownWorld(), k) << "after the left arrow of world " << k + 2;
    }
    // With the slides over, no direction flag may still be set for these nine pairs of arrows.
    const auto& animator = w.comp<engine::Animator>("World Holder");
    for (int i = 0; i <= 8; ++i) {
        EXPECT_FALSE(animator.getBool("GoRight" + std::to_string(i))) << i;
        EXPECT_FALSE(animator.getBool("GoLeft" + std::to_string(i))) << i;
    }
}

// "WORLD 10" is the widest title: it must stay on one line of the header, between the arrows.
TEST(WorldArrows, EveryWorldTitleFitsOnOneLineOfTheHeader) {
    menutest::MenuWorld w("Level Menu");
    engine::GameObject& shadow = *w.obj("Header").transform().find("Title");
    for (engine::GameObject* part : {&shadow, shadow.transform().find("Face")}) {
        const auto& text = *part->getComponent<engine::Text>();
        const float width = part->getComponent<engine::RectTransform>()->sizeDelta().x;
        for (int world = 1; world <= WorldHeader::kWorlds; ++world) {
            const std::string title = "WORLD " + std::to_string(world);
            const int wide = texttest::boldLineWidth(title, text.fontSize_);
            // A negative width means the font could not be measured. The skip leaves the whole
            // test, not just this title.
            if (wide < 0) {
                GTEST_SKIP() << "no bold DejaVu Sans (fonts-dejavu-core)";
            }
            EXPECT_LE(static_cast<float>(wide), width) << part->name() << ": " << title;
        }
    }
}

}  // namespace
