#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animator.h"
#include "engine/ui/UiElements.h"
#include "game/menus/MenuWorld.h"
#include "game/menus/WorldHeader.h"

// A player pages through the worlds of the grid one arrow after another, and back.
namespace {

TEST(WorldArrows, EachArrowPressedInTurnSlidesOneWorldFurtherAndBack) {
    menutest::MenuWorld w("Main Menu");
    w.click("PlayButton");
    w.step();
    ASSERT_EQ(w.scene(), "Level Menu");
    auto shownWorld = [&] {
        return WorldHeader::worldAt(
            w.comp<engine::RectTransform>("World Holder").anchoredPosition().y);
    };
    for (int k = 0; k < 9; ++k) {
        w.click("Right" + std::to_string(k));
        w.stepSeconds(1.0f);
        ASSERT_EQ(shownWorld(), k + 1) << "after the arrow of world " << k + 1;
    }
    for (int k = 8; k >= 0; --k) {
        w.click("Left" + std::to_string(k));
        w.stepSeconds(1.0f);
        ASSERT_EQ(shownWorld(), k) << "after the left arrow of world " << k + 2;
    }
    const auto& animator = w.comp<engine::Animator>("World Holder");
    for (int i = 0; i <= 8; ++i) {
        EXPECT_FALSE(animator.getBool("GoRight" + std::to_string(i))) << i;
        EXPECT_FALSE(animator.getBool("GoLeft" + std::to_string(i))) << i;
    }
}

}  // namespace
