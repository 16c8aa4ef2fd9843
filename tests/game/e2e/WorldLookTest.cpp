#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/output/OutputFixture.h"
#include "game/menus/MenuWorld.h"
#include "game/support/GameWindowTest.h"

using namespace outputtest;
using namespace gamewindow;

namespace {

// Built levels of every world and three boss levels, each in a world and a window of its own.
class WorldLookTest : public GameWindowTest {
  protected:
    // Opens the level, lets it settle and takes its picture.
    std::unique_ptr<Picture> look(const std::string& level, const std::string& name) {
        menutest::MenuWorld game(level);
        openWindow(game.world());
        frames(40);
        shot(name);
        closeWindow();
        return std::make_unique<Picture>(screenshotDir() + "/" + name + ".png");
    }
};

// The mean colour of a band of the backdrop between the paddle and the bricks.
Rgb backdrop(const Picture& p) {
    long r = 0, g = 0, b = 0, n = 0;
    for (int y = static_cast<int>(py(8.5f)); y < static_cast<int>(py(4.5f)); y += 3) {
        for (int x = static_cast<int>(px(-0.4f)); x < static_cast<int>(px(8.8f)); x += 3) {
            Rgb c = p.at(static_cast<float>(x), static_cast<float>(y));
            r += c.r;
            g += c.g;
            b += c.b;
            ++n;
        }
    }
    return {static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(b / n)};
}

// Pixels of a world rectangle that stand out from the backdrop.
int standingOut(const Picture& p, Rgb back, float x0, float y0, float x1, float y1) {
    int n = 0;
    for (int y = static_cast<int>(py(y1)); y < static_cast<int>(py(y0)); ++y) {
        for (int x = static_cast<int>(px(x0)); x < static_cast<int>(px(x1)); ++x) {
            Rgb c = p.at(static_cast<float>(x), static_cast<float>(y));
            n += std::abs(c.r - back.r) + std::abs(c.g - back.g) + std::abs(c.b - back.b) > 120;
        }
    }
    return n;
}

}  // namespace

TEST_F(WorldLookTest, EveryWorldHasABackdropOfItsOwnBehindItsBricks) {
    const char* const levels[] = {"Level 7",   "Level 63",  "Level 121", "Level 172", "Level 222",
                                  "Level 277", "Level 333", "Level 389", "Level 443", "Level 497"};
    std::vector<Rgb> backs;
    for (int w = 0; w < 10; ++w) {
        SCOPED_TRACE(levels[w]);
        auto p = look(levels[w], "look-world" + std::to_string(w + 1));
        ASSERT_TRUE(p->loaded());
        backs.push_back(backdrop(*p));
        // The bricks stand in the upper rows, from y = 11 to the top row at 16.5.
        EXPECT_GT(standingOut(*p, backs.back(), -0.5f, 10.8f, 8.9f, 16.8f), 2000);
    }
    for (int a = 0; a < 10; ++a) {
        for (int b = a + 1; b < 10; ++b) {
            EXPECT_FALSE(backs[a].near(backs[b], 4))
                << "worlds " << a + 1 << " and " << b + 1 << " share a backdrop colour "
                << describe(backs[a]);
        }
    }
}

TEST_F(WorldLookTest, BossLevelsShowTheirBossesAboveTheShield) {
    struct Case {
        const char* level;
        const char* picture;
    };
    const Case cases[] = {{"Level 50 Boss", "look-boss-50"},
                          {"Level 300 Boss", "look-boss-300-two"},
                          {"Level 500 Boss", "look-boss-500-two"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        auto p = look(c.level, c.picture);
        ASSERT_TRUE(p->loaded());
        // The bosses fill much of the band above the shield rows.
        EXPECT_GT(standingOut(*p, backdrop(*p), -0.5f, 12.5f, 8.9f, 16.5f), 3000);
    }
}
