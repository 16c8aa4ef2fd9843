/*
 * Plays shipped levels in a test window and checks them from two sides: the state of the game's
 * objects and the pixels of the pictures taken. A test opens a level, changes it by calling a
 * collision or trigger handler directly, runs some frames and takes a picture to measure. The
 * frame counts matter, since each picture has to fall inside the effect it is meant to show, or
 * after its end. Pixel checks use loose bounds or compare two places or two pictures, not exact
 * colours.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animator.h"
#include "engine/output/OutputFixture.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/UiElements.h"
#include "game/level/Counter.h"
#include "game/playfield/LooseColider.h"
#include "game/support/GameWindowTest.h"
#include "game/variants/Diamonds.h"
#include "game/variants/Switch.h"

using namespace outputtest;
using namespace gamewindow;

namespace {

// The shipped switch and diamond levels, what a player sees of them, of the HUD and of the panels.
class LevelLookTest : public GameWindowTest {
  protected:
    // Hides the base fixture's open, so that the tests here begin 40 frames into a level instead
    // of at its first frame.
    void open(const std::string& level) {
        GameWindowTest::open(level);
        frames(40);
    }
    // A strike of the ball on a target, as the physics would report it.
    template <class Target>
    void strike(const std::string& target) {
        // Only the other object is filled in, so the ball need not be anywhere near the target and
        // no physics step has to bring them together.
        engine::Collision hit;
        hit.gameObject = &obj("ball3");
        obj(target).getComponent<Target>()->onCollisionEnter(hit);
    }
    std::string hudText(const std::string& plate) {
        return engine::findRelative(obj("HUD"), plate + "/Value")
            ->getComponent<engine::Text>()
            ->text();
    }
};

TEST_F(LevelLookTest, ASwitchLevelShowsALitSwitchBesideDarkOnesAndItsProgress) {
    open("Level 4");
    strike<Switch>("Switch A");
    frames(30);
    EXPECT_EQ(hudText("Progress"), "1/3");
    Picture p = shot("look-level4-switches");
    engine::Vec3 a = obj("Switch A").transform().position();
    engine::Vec3 b = obj("Switch B").transform().position();
    // Picture rows count downwards, so + 6 samples a point six pixels below the switch's centre.
    // Lit and dark are told apart by which of green and red is stronger, not by a fixed colour.
    Rgb lit = p.at(px(a.x), py(a.y) + 6);
    Rgb dark = p.at(px(b.x), py(b.y) + 6);
    EXPECT_GT(lit.g, lit.r) << describe(lit);
    EXPECT_GT(dark.r, dark.g) << describe(dark);
    EXPECT_GT(p.brightPixels(0, 0, kWidth, 60), 100) << "the HUD's figures along the top";
}

TEST_F(LevelLookTest, ADiamondLevelMidPlayFlashesTheStruckDiamondAndShowsTheHud) {
    open("Level 5");
    obj("Counter").getComponent<Counter>()->increaseHighScore(1250);
    strike<Diamonds>("Diamond A");
    // Three frames are enough for the HUD to take up the hit while the flash is still bright.
    frames(3);
    EXPECT_EQ(hudText("Progress"), "1/8");
    EXPECT_EQ(hudText("Score"), "1250");
    EXPECT_EQ(hudText("Lives"), "01");
    Picture p = shot("look-level5-diamonds-hud");
    // Counts near-white pixels, threshold 245, in a 60 by 60 square around the diamond. Diamond B,
    // not struck, gives the level that A has to exceed twofold.
    auto glare = [&](const std::string& diamond) {
        engine::Vec3 at = obj(diamond).transform().position();
        int x = static_cast<int>(px(at.x));
        int y = static_cast<int>(py(at.y));
        return p.brightPixels(x - 30, y - 30, x + 30, y + 30, 245);
    };
    EXPECT_GT(glare("Diamond A"), 2 * glare("Diamond B")) << "the struck diamond's flash";
}

TEST_F(LevelLookTest, TheLastCountedHitBlowsUpEveryDiamond) {
    open("Level 5");
    auto gemAt = [&](Picture& p, const std::string& diamond) {
        engine::Vec3 at = obj(diamond).transform().position();
        int x = static_cast<int>(px(at.x));
        int y = static_cast<int>(py(at.y));
        return p.brightPixels(x - 20, y - 20, x + 20, y + 20, 200);
    };
    Picture before = shot("look-level5-start");
    // Four rounds on two diamonds make the 8 hits of "8/8". The first three rounds are followed by
    // 64 frames, the last by only 8, so that the next picture catches the explosion.
    for (int i = 0; i < 4; ++i) {
        strike<Diamonds>("Diamond A");
        strike<Diamonds>("Diamond B");
        frames(i < 3 ? 64 : 8);
    }
    EXPECT_EQ(hudText("Progress"), "8/8");
    shot("look-level5-final-explosion");
    frames(60);
    Picture after = shot("look-level5-won");
    for (const char* d : {"Diamond A", "Diamond B"}) {
        EXPECT_GT(gemAt(before, d), 100) << d;
        EXPECT_LT(gemAt(after, d), gemAt(before, d) / 10) << d << " is gone";
    }
}

TEST_F(LevelLookTest, LosingTheLastLifeBringsUpTheGameOverPanel) {
    open("Level 4");
    auto& area = *obj("LoseColider").getComponent<LooseColider>();
    // The first loss leaves the game running; the second, 100 frames later, takes the lives to
    // "00" and brings up the panel.
    area.onTriggerEnter(obj("ball3"));
    frames(100);
    area.onTriggerEnter(obj("ball3"));
    frames(90);
    EXPECT_TRUE(obj("GameOver").getComponent<engine::Animator>()->isInState("Shown"));
    EXPECT_EQ(hudText("Lives"), "00");
    Picture p = shot("look-gameover");
    Rgb dimmed = p.at(30, kHeight - 30);
    EXPECT_LT(dimmed.r + dimmed.g + dimmed.b, 90) << describe(dimmed);
    EXPECT_GT(p.brightPixels(kWidth / 4, kHeight / 2 + 60, kWidth * 3 / 4, kHeight / 2 + 120, 150),
              200)
        << "the panel's message";
}

TEST_F(LevelLookTest, TheLastSwitchLitPlaysTheClearBannerOverTheLevel) {
    open("Level 4");
    for (const char* name : {"Switch A", "Switch B", "Switch C"}) {
        strike<Switch>(name);
    }
    // The banner is checked twice: after 30 frames it must be playing, and after 120 more, 150 in
    // all, it must have finished.
    frames(30);
    auto& banner = *obj("Clear").getComponent<engine::Animator>();
    EXPECT_TRUE(banner.isInState("Banner"));
    Picture p = shot("look-clear");
    Rgb ribbon = p.at(kWidth / 2 - 190, kHeight / 2 - 135);
    EXPECT_GT(ribbon.r, 110) << describe(ribbon);
    EXPECT_LT(ribbon.g, 60) << describe(ribbon);
    frames(120);
    EXPECT_TRUE(banner.isInState("Done"));
}

// A mended progress file is told in the strip under the paddle: the bricks, the ball and the
// paddle look as they do without it, and after eight seconds the strip is clear again.
TEST_F(LevelLookTest, TheProgressNoticeSitsUnderThePaddleAndGoesAfterAWhile) {
    // The note goes into the store before the level opens. The reference cast throws if the
    // fixture's world uses another kind of store.
    dynamic_cast<engine::MemoryStore&>(world.store())
        .addOpenNote(
            "The progress file was damaged, so the game keeps it as "
            "/home/player/.local/share/tessaroll/progress.sqlite3.damaged-20260101T120000Z "
            "and starts afresh.");
    open("Level 1");
    Picture told = shot("look-progress-notice");
    frames(8 * 60);
    Picture clear = shot("look-progress-notice-gone");
    const int paddleBottom = static_cast<int>(py(1.6f - 0.175f));
    const int strip = kHeight - 72;
    // Without this check a paddle edge at or above row 0 would leave the loop below nothing to
    // compare, and the test would pass emptily.
    EXPECT_GT(paddleBottom, 0);
    EXPECT_LE(paddleBottom, strip) << "the strip lies under the paddle";
    // Counts samples, not pixels: with steps of 2 both ways, one pixel in four is compared.
    int changed = 0;
    for (int y = 0; y < paddleBottom; y += 2) {
        for (int x = 0; x < kWidth; x += 2) {
            changed += told.at(x, y).near(clear.at(x, y), 24) ? 0 : 1;
        }
    }
    EXPECT_LT(changed, 40) << "pixels above the paddle that the notice changed";
    for (engine::GameObject* brick : world.findAllWithTag("Brick")) {
        const engine::Vec3 at = brick->transform().position();
        const Rgb c = told.at(px(at.x), py(at.y));
        EXPECT_GT(c.r + c.g + c.b, 300) << brick->name() << " shows in full " << describe(c);
    }
    // Counts pixels of the notice's pale yellow in the bottom 70 rows. For example 240, 220, 180
    // counts, while pure white does not, because its blue is not more than 30 below its red.
    auto text = [](const Picture& p) {
        int n = 0;
        for (int y = kHeight - 70; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                Rgb c = p.at(x, y);
                n += c.r > 200 && c.g > 180 && c.b > 100 && c.b < c.r - 30 ? 1 : 0;
            }
        }
        return n;
    };
    EXPECT_GT(text(told), 800) << "the notice's words";
    EXPECT_LT(text(clear), 20);
}

}  // namespace
