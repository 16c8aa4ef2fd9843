#include <gtest/gtest.h>

#include <string>

#include "engine/ui/UiElements.h"
#include "game/menus/MenuWorld.h"
#include "game/support/TextWidth.h"

// The HUD's progress plate counts the broken bricks out of the level's bricks. Level 3 has the
// most of the game's levels (117): its count must stay on one line however far it has gone.
namespace {

TEST(HudProgress, TheLongestBrickCountStaysOnOneLine) {
    menutest::MenuWorld w("Level 3");
    w.step(2);
    engine::GameObject& value =
        *w.obj("HUD").transform().find("Progress")->transform().find("Value");
    const auto& text = *value.getComponent<engine::Text>();
    const std::string shown = text.text();
    const std::string total = shown.substr(shown.find('/') + 1);
    ASSERT_EQ(shown, "0/117");
    const int wide = texttest::boldLineWidth(total + "/" + total, text.fontSize_);
    if (wide < 0) {
        GTEST_SKIP() << "no bold DejaVu Sans (fonts-dejavu-core)";
    }
    EXPECT_LE(static_cast<float>(wide), value.getComponent<engine::RectTransform>()->sizeDelta().x);
}

}  // namespace
