#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

#include "engine/anim/AnimClip.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/UiElements.h"
#include "game/menus/MenuWorld.h"
#include "game/support/TextWidth.h"

// Where a level's HUD plates and its pause panel stand on the 1080 x 1920 canvas. The canvas keeps
// its shape in every window (a wide one adds bars at the sides), so these hold at any size.
namespace {

// "Name/child/path": an object found by name, then a path of children below it.
engine::GameObject& elementAt(menutest::MenuWorld& w, const std::string& path) {
    const auto slash = path.find('/');
    engine::GameObject* o = &w.obj(path.substr(0, slash));
    if (slash != std::string::npos) {
        o = engine::findRelative(*o, path.substr(slash + 1));
    }
    if (o == nullptr) {
        throw std::runtime_error("no element " + path);
    }
    return *o;
}

engine::UiRect layoutOf(menutest::MenuWorld& w, const std::string& path) {
    const std::optional<engine::UiRect> rect = engine::canvasRect(elementAt(w, path));
    if (!rect) {
        throw std::runtime_error(path + " is not on a canvas");
    }
    return *rect;
}

// Plates closer than this read as one strip on a phone's 540-pixel-wide screen.
constexpr float kPlateGap = 24.0f;

TEST(LevelLayout, TheHudPlatesStandApartAndHoldTheirLongestFigures) {
    menutest::MenuWorld w("Level 1");
    w.step(2);
    const char* const row[] = {"HUD/Progress", "HUD/Score", "HUD/Lives", "PauseButton"};
    for (int i = 0; i + 1 < 4; ++i) {
        const engine::UiRect left = layoutOf(w, row[i]);
        const engine::UiRect right = layoutOf(w, row[i + 1]);
        EXPECT_GE(right.x - (left.x + left.width), kPlateGap) << row[i] << " and " << row[i + 1];
    }
    struct Figure {
        const char* value;
        const char* longest;
    };
    // Six-figure scores, and a spare life count of two digits.
    for (const Figure f : {Figure{"HUD/Score/Value", "888888"}, Figure{"HUD/Lives/Value", "08"}}) {
        const float size = elementAt(w, f.value).getComponent<engine::Text>()->fontSize_;
        const int wide = texttest::boldLineWidth(f.longest, size);
        if (wide < 0) {
            GTEST_SKIP() << "no bold DejaVu Sans (fonts-dejavu-core)";
        }
        EXPECT_LE(static_cast<float>(wide), layoutOf(w, f.value).width) << f.value;
    }
}

TEST(LevelLayout, ThePausePanelSpacesItsControlsEvenlyInsideIt) {
    menutest::MenuWorld w("Level 1");
    w.step(2);
    const engine::UiRect panel = layoutOf(w, "PauseMenu/Panel");
    const engine::UiRect divider = layoutOf(w, "PauseMenu/Panel/Divider");
    const engine::UiRect resume = layoutOf(w, "PauseMenu/Panel/ResumeButton");
    const engine::UiRect title = layoutOf(w, "PauseMenu/Panel/Title");
    const float aboveResume = divider.y - (resume.y + resume.height);
    for (const char* name : {"OptionsButton", "LevelsButton"}) {
        const engine::UiRect b = layoutOf(w, std::string("PauseMenu/Panel/") + name);
        const float belowResume = resume.y - (b.y + b.height);
        EXPECT_GT(belowResume, 0.0f) << name << " overlaps RESUME";
        EXPECT_LE(aboveResume, 2.0f * belowResume) << "a gap above RESUME";
        // The row under RESUME keeps as much room to the panel's edge as the title to the top.
        const float bottomMargin = b.y - panel.y;
        const float topMargin = panel.y + panel.height - (title.y + title.height);
        EXPECT_GE(bottomMargin, 0.75f * topMargin) << name << " sits on the panel's edge";
    }
}

}  // namespace
