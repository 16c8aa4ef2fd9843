#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/scene/FieldValues.h"
#include "engine/scene/World.h"
#include "engine/ui/UiElements.h"

using engine::GameObject;
using engine::Vec2;
using engine::World;

namespace {

// What the scene's handlers were called with.
class UiProbe : public engine::Component {
  public:
    void clicked(const std::string& which) { clicks.push_back(which); }
    void volume(const std::string& value) { volumes.push_back(std::stof(value)); }
    std::vector<std::string> clicks;
    std::vector<float> volumes;
};

// Plays the game's part: what of the pointer reaches per-frame rules.
class GameTouchProbe : public engine::Component {
  public:
    void update() override {
        const engine::Input& input = world().input();
        presses += input.pointerPressedThisFrame() ? 1 : 0;
        releases += input.pointerReleasedThisFrame() ? 1 : 0;
        pointer = input.pointerPosition();
    }
    int presses = 0;
    int releases = 0;
    Vec2 pointer;
};

}  // namespace

TESS_REGISTER_COMPONENT(UiProbe, "UiProbe",
                        b.method("clicked", &UiProbe::clicked).method("volume", &UiProbe::volume))
TESS_REGISTER_COMPONENT(GameTouchProbe, "GameTouchProbe", (void)b)

namespace {

engine::WorldConfig uiConfig() {
    engine::WorldConfig c;
    c.contentDir = std::string(TESSAROLL_TEST_FIXTURES) + "/anim";
    c.assetDir = c.contentDir;
    return c;
}

// The view is half the canvas's size, so a canvas point is twice the pointer pixel, with y turned
// over (pointers count from the top, the canvas from the bottom).
Vec2 pixelsFor(Vec2 canvas) {
    return {canvas.x / 2.0f, (1920.0f - canvas.y) / 2.0f};
}

class UiDispatch : public ::testing::Test {
  protected:
    void SetUp() override {
        world.loadSceneNow("Ui");
        world.input().setScreenSize(540, 960);
        probe = world.find("Probe")->getComponent<UiProbe>();
        game = world.find("Probe")->getComponent<GameTouchProbe>();
        world.step(kFrame);
    }
    void pressAt(Vec2 canvas) {
        world.input().setPointerPosition(pixelsFor(canvas));
        world.input().pressPointer();
        world.step(kFrame);
    }
    void moveTo(Vec2 canvas) {
        world.input().setPointerPosition(pixelsFor(canvas));
        world.step(kFrame);
    }
    void releaseAt(Vec2 canvas) {
        world.input().setPointerPosition(pixelsFor(canvas));
        world.input().releasePointer();
        world.step(kFrame);
    }
    void tap(Vec2 canvas) {
        pressAt(canvas);
        releaseAt(canvas);
    }

    static constexpr float kFrame = 1.0f / 60.0f;
    World world{uiConfig()};
    UiProbe* probe = nullptr;
    GameTouchProbe* game = nullptr;
};

constexpr Vec2 kPlay{540, 960};
constexpr Vec2 kEmpty{100, 1000};
constexpr Vec2 kOverlap{540, 560};
constexpr Vec2 kLocked{540, 1360};
constexpr Vec2 kBackdrop{100, 1700};

}  // namespace

TEST_F(UiDispatch, TapOnAButtonCallsItsHandlerAndTheGameSeesNoTouch) {
    moveTo({900, 1000});
    Vec2 before = game->pointer;
    tap(kPlay);
    EXPECT_EQ(probe->clicks, std::vector<std::string>{"play"});
    EXPECT_EQ(game->presses, 0);
    EXPECT_EQ(game->releases, 0);
    // The paddle must not jump to the button: the game keeps the pointer where it was...
    EXPECT_EQ(game->pointer, before);
    world.step(kFrame);
    EXPECT_EQ(game->pointer, before);
    // ...until the pointer moves again.
    moveTo(kEmpty);
    EXPECT_EQ(game->pointer, pixelsFor(kEmpty));
}

TEST_F(UiDispatch, TapOutsideEveryControlReachesTheGame) {
    tap(kEmpty);
    EXPECT_TRUE(probe->clicks.empty());
    EXPECT_EQ(game->presses, 1);
    EXPECT_EQ(game->releases, 1);
    EXPECT_EQ(game->pointer, pixelsFor(kEmpty));
}

// A button that reaches past the top of the canvas, as a scrolled list's row does, can be pressed
// only on its part inside the view: beyond lie the bars, which show none of it.
TEST_F(UiDispatch, ATapInTheBarsBeyondTheCanvasPressesNothing) {
    world.find("Play")->getComponent<engine::RectTransform>()->setAnchoredPosition({0, 960});
    tap({540, 1980});
    EXPECT_TRUE(probe->clicks.empty());
    EXPECT_EQ(game->presses, 1) << "the touch goes to the game instead";
    tap({540, 1880});
    EXPECT_EQ(probe->clicks, std::vector<std::string>{"play"});
}

TEST_F(UiDispatch, PressAndReleaseTogetherInOneFrameStillClick) {
    world.input().setPointerPosition(pixelsFor(kPlay));
    world.input().pressPointer();
    world.input().releasePointer();
    world.step(kFrame);
    EXPECT_EQ(probe->clicks, std::vector<std::string>{"play"});
    EXPECT_EQ(game->presses + game->releases, 0);
}

TEST_F(UiDispatch, AGestureBelongsToWhereItsPressLanded) {
    struct Case {
        const char* name;
        Vec2 press;
        Vec2 release;
        bool clicked;
        int gamePresses;
        int gameReleases;
    };
    const Case cases[] = {
        {"press on the button, slide off", kPlay, kEmpty, false, 0, 0},
        {"press outside, release on the button", kEmpty, kPlay, false, 1, 1},
        {"press on one button, release on another", kLocked, kPlay, false, 0, 0},
        {"press on the label inside the button", {400, 900}, {700, 1050}, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        probe->clicks.clear();
        game->presses = game->releases = 0;
        pressAt(c.press);
        moveTo({(c.press.x + c.release.x) / 2, (c.press.y + c.release.y) / 2});
        releaseAt(c.release);
        EXPECT_EQ(!probe->clicks.empty(), c.clicked);
        EXPECT_EQ(game->presses, c.gamePresses);
        EXPECT_EQ(game->releases, c.gameReleases);
    }
}

TEST_F(UiDispatch, TheTopmostElementTakesTheTouch) {
    // Of two siblings in the same place, the later one lies on top.
    tap(kOverlap);
    EXPECT_EQ(probe->clicks, std::vector<std::string>{"over"});
    // An inactive element takes nothing; what lies under it does.
    world.find("Canvas")->transform().find("Over")->setActive(false);
    tap(kOverlap);
    EXPECT_EQ(probe->clicks.back(), "under");
    // A canvas of a higher order lies on top of one made later.
    tap({960, 120});
    EXPECT_EQ(probe->clicks.back(), "overlay");
    tap({700, 300});
    EXPECT_EQ(probe->clicks.back(), "big corner");
    // A picture that is a raycast target blocks, without doing anything.
    size_t clicks = probe->clicks.size();
    tap(kBackdrop);
    EXPECT_EQ(probe->clicks.size(), clicks);
    EXPECT_EQ(game->presses + game->releases, 0);
}

TEST_F(UiDispatch, ANonInteractableButtonDoesNothingButStillShieldsTheGame) {
    tap(kLocked);
    EXPECT_TRUE(probe->clicks.empty());
    EXPECT_EQ(game->presses + game->releases, 0);
    // A button that becomes interactable works from then on.
    world.find("Canvas")
        ->transform()
        .find("Locked")
        ->getComponent<engine::Button>()
        ->setInteractable(true);
    tap(kLocked);
    EXPECT_EQ(probe->clicks, std::vector<std::string>{"locked"});
}

TEST_F(UiDispatch, AButtonShowsItsPressWhileHeld) {
    auto* play = world.find("Canvas")->transform().find("Play")->getComponent<engine::Button>();
    pressAt(kPlay);
    EXPECT_TRUE(play->pressed());
    releaseAt(kEmpty);
    EXPECT_FALSE(play->pressed());
}

TEST_F(UiDispatch, DraggingASliderFollowsThePointerAndReportsEachNewValue) {
    // The slider spans canvas x 140 to 940 at y 700 to 760.
    auto* slider = world.find("Canvas")->transform().find("Volume")->getComponent<engine::Slider>();
    pressAt({340, 730});
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
    moveTo({740, 900});  // leaving the slider's height keeps the drag
    EXPECT_FLOAT_EQ(slider->value(), 0.75f);
    moveTo({2000, 730});
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
    releaseAt({940, 730});
    ASSERT_EQ(probe->volumes.size(), 3u);
    EXPECT_FLOAT_EQ(probe->volumes[0], 0.25f);
    EXPECT_FLOAT_EQ(probe->volumes[1], 0.75f);
    EXPECT_FLOAT_EQ(probe->volumes[2], 1.0f);
    EXPECT_EQ(game->presses + game->releases, 0);
    // Once released, moving the pointer no longer drags.
    moveTo({140, 730});
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
}

TEST(UiCopy, ACopiedButtonWhoseHandlerPointsInsideTheCopyCallsTheCopy) {
    World world(uiConfig());
    GameObject& original = world.createObject("Level button");
    auto* probe = original.addComponent<UiProbe>();
    auto* button = original.addComponent<engine::Button>();
    button->onClick_ = {original.ref(), "UiProbe", "clicked", "mine", true};
    GameObject& copy = world.instantiate(original);
    copy.getComponent<engine::Button>()->click();
    EXPECT_TRUE(probe->clicks.empty());
    EXPECT_EQ(copy.getComponent<UiProbe>()->clicks, std::vector<std::string>{"mine"});
}
