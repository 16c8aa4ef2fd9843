/*
 * Measures level names in the title's own font size and compares the widths with the title box and
 * with the left edge of the share button.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/anim/AnimClip.h"
#include "engine/ui/UiElements.h"
#include "game/menus/MenuWorld.h"
#include "game/support/TextWidth.h"

// The result panel names the level in its title beside the share button: the longest name,
// "LEVEL 500", must stay clear of the button and on one line.
namespace {

engine::GameObject& resultPart(menutest::MenuWorld& w, const std::string& path) {
    engine::GameObject* o = engine::findRelative(w.obj("FlowCanvas"), "ResultControls/" + path);
    if (o == nullptr) {
        throw std::runtime_error("the result panel has no " + path);
    }
    return *o;
}

TEST(ResultTitle, TheLongestLevelNameStaysOnOneLineClearOfTheShareButton) {
    menutest::MenuWorld w("Level 1");
    engine::GameObject& title = resultPart(w, "Title");
    const auto& box = *title.getComponent<engine::RectTransform>();
    const auto& share = *resultPart(w, "ShareButton").getComponent<engine::RectTransform>();
    const float fontSize = title.getComponent<engine::Text>()->fontSize_;
    for (const char* name : {"LEVEL 15", "LEVEL 100", "LEVEL 500"}) {
        const int wide = texttest::boldLineWidth(name, fontSize);
        // A negative width means that the font could not be measured, so the test is skipped
        // instead of passing on a meaningless number.
        if (wide < 0) {
            GTEST_SKIP() << "no bold DejaVu Sans (fonts-dejavu-core)";
        }
        EXPECT_LE(static_cast<float>(wide), box.sizeDelta().x) << name << " wraps";
        // Both elements are taken as centred on their anchored x. A 600-wide name at x = 0 ends at
        // 300, and a button 100 wide at x = 400 starts at 350, which leaves 50 clear.
        const float right = box.anchoredPosition().x + static_cast<float>(wide) / 2.0f;
        const float shareLeft = share.anchoredPosition().x - share.sizeDelta().x / 2.0f;
        EXPECT_LT(right, shareLeft) << name << " runs under the share button";
    }
}

}  // namespace
