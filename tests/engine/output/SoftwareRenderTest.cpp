#include <gtest/gtest.h>

#include <vector>

#include "OutputFixture.h"
#include "engine/app/ScreenCapture.h"
#include "engine/log/Log.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UiElements.h"

using namespace outputtest;

namespace {

// One output size together with the rectangle the 9:16 view should occupy in it.
struct ProbeCase {
    int width;
    int height;
    ViewBox view;
    float barX;  // a pixel inside a side bar, or below zero when there is none
};

// The probe scene as a player would see it; used by the software and the window tests alike.
void expectProbeScene(const Picture& shot, const ProbeCase& c) {
    const ViewBox& v = c.view;
    auto expectAt = [&](float x, float y, Rgb want, const char* what) {
        Rgb got = shot.at(x, y);
        // The default tolerance of 8 per channel applies, so small rounding differences in
        // blending or scaling do not fail a probe.
        EXPECT_TRUE(got.near(want)) << what << " at (" << x << ", " << y << "): " << describe(got)
                                    << " instead of " << describe(want);
    };
    if (c.barX >= 0) {
        expectAt(c.barX, c.height * 0.5f, kBlack, "bar");
        // The same distance in from the right edge: for a width of 1920 and a barX of 100 this is
        // column 1819, beyond the view's right edge at 1264.
        expectAt(c.width - 1 - c.barX, c.height * 0.3f, kBlack, "other bar");
    }
    expectAt(v.px(0), v.py(0), kBackground, "background where only an inactive sprite lies");
    // In the 1080 x 1920 case a world unit is 192 pixels, so (1, 2) lands on pixel (732, 576). A 2
    // x 1 brick centred there spans x from 0 to 2 and y from 1.5 to 2.5, which is why the next
    // probes at 0.1 and 1.6 are inside and those at 2.2 and 2.7 are outside.
    expectAt(v.px(1), v.py(2), kRed, "red brick");
    expectAt(v.px(0.1f), v.py(1.6f), kRed, "red brick near its corner");
    expectAt(v.px(2.2f), v.py(2), kBackground, "right of the red brick");
    expectAt(v.px(1), v.py(2.7f), kBackground, "above the red brick");
    // The two squares overlap: one probe lies in the shared area and the next where only the lower
    // one reaches, so both the order and the presence of the lower sprite are checked.
    expectAt(v.px(-1.25f), v.py(-2), kBlue, "higher order on top");
    expectAt(v.px(-1.75f), v.py(-2), kGreen, "lower order beside it");
    expectAt(v.px(1.5f), v.py(-2), kMagenta, "nearer on top of farther");
    expectAt(v.canvasX(140), v.canvasYFromTop(90), kGreen, "image anchored to the top left");
    expectAt(v.canvasX(270), v.canvasYFromTop(1870), kWhite, "filled half of the bar");
    expectAt(v.canvasX(810), v.canvasYFromTop(1870), kBackground, "empty half of the bar");
    // Counts near-white pixels instead of probing one, because glyph shapes are not known exactly.
    // The background's brightest channel is 77, far below the threshold of 200, so it adds nothing
    // to the count.
    int bright = shot.brightPixels(int(v.canvasX(140)), int(v.canvasYFromTop(300)),
                                   int(v.canvasX(940)), int(v.canvasYFromTop(450)));
    EXPECT_GT(bright, 100) << "the title text is drawn";
    EXPECT_EQ(shot.brightPixels(int(v.canvasX(140)), int(v.canvasYFromTop(460)),
                                int(v.canvasX(940)), int(v.canvasYFromTop(560))),
              0)
        << "nothing bright below the title";
}

// The view keeps 9:16 at full height and is centred. At 1920 x 1080 the width is 607.5, rounded to
// 608, leaving (1920 - 608) / 2 = 656 on either side; at 1536 x 2048 it is 1152, leaving 192. A
// barX of -1 skips the bar checks.
const ProbeCase kCases[] = {
    {1080, 1920, {0, 0, 1080, 1920}, -1},
    {1920, 1080, {656, 0, 608, 1080}, 100},
    {1536, 2048, {192, 0, 1152, 2048}, 96},
};

TEST(SoftwareRender, DrawsTheProbeSceneWhereItBelongsInEveryWindowShape) {
    engine::World world(probeConfig());
    world.loadSceneNow("Probe Scene");
    world.stepFrames(1);
    for (const ProbeCase& c : kCases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        std::string file = screenshotDir() + "/software-probe-" + std::to_string(c.width) + "x" +
                           std::to_string(c.height) + ".png";
        // The same world is drawn at all three sizes without another step, so the layout has to
        // follow the output size at render time.
        ASSERT_TRUE(engine::renderWorldToPng(world, c.width, c.height, file));
        Picture shot(file);
        ASSERT_TRUE(shot.loaded());
        EXPECT_EQ(shot.width(), c.width);
        EXPECT_EQ(shot.height(), c.height);
        expectProbeScene(shot, c);
    }
}

// Interface elements that reach beyond the canvas, as the rows of a scrolled list do, are cut at
// the edge of the view like the world: the bars stay black.
TEST(SoftwareRender, TheInterfaceIsCutAtTheEdgeOfTheView) {
    engine::World world(probeConfig());
    world.loadSceneNow("Probe Scene");
    world.find("Corner")->getComponent<engine::RectTransform>()->setAnchoredPosition({40, 60});
    world.find("Title")->getComponent<engine::RectTransform>()->setAnchoredPosition({0, 100});
    world.stepFrames(1);
    std::string file = screenshotDir() + "/software-ui-cut.png";
    ASSERT_TRUE(engine::renderWorldToPng(world, 800, 2000, file));
    Picture shot(file);
    ASSERT_TRUE(shot.loaded());
    ViewBox v{0, 289, 800, 1422};
    EXPECT_TRUE(shot.at(v.canvasX(140), v.canvasYFromTop(20)).near(kGreen))
        << "the part inside the view is drawn";
    EXPECT_TRUE(shot.at(v.canvasX(140), v.canvasYFromTop(-30)).near(kBlack))
        << describe(shot.at(v.canvasX(140), v.canvasYFromTop(-30)));
    EXPECT_EQ(shot.brightPixels(0, 0, 800, int(v.y) - 1), 0) << "nothing bright in the top bar";
}

TEST(SoftwareRender, TintsSpritesAndBlendsTransparentOnes) {
    engine::World world(probeConfig());
    world.loadSceneNow("Probe Scene");
    auto* red = world.find("Red")->getComponent<engine::SpriteRenderer>();
    red->setColor({1, 1, 1, 0.5f});
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(sdl, nullptr);
    {
        // The inner scope ends the engine's renderer while the SDL renderer it was given still
        // exists. The surface is freed last, after Picture has taken its own converted copy.
        engine::SdlRenderer renderer(sdl);
        renderer.render(world);
    }
    SDL_DestroyRenderer(sdl);
    Picture shot(surface);
    SDL_FreeSurface(surface);
    ViewBox v{0, 0, 1080, 1920};
    Rgb half = shot.at(v.px(1), v.py(2));
    // Half red over the background (26, 26, 77) gives (140, 13, 38) in whole numbers; the
    // tolerance of 3 allows for how 0.5 is rounded to an 8-bit alpha.
    EXPECT_TRUE(half.near({(255 + kBackground.r) / 2, kBackground.g / 2, kBackground.b / 2}, 3))
        << describe(half);
}

TEST(SoftwareRender, MirrorsAndTurnsPictures) {
    engine::World world(probeConfig());
    world.loadSceneNow("Probe Scene");
    // The picture is 2 x 1 units, so at x = -1.5 it covers -2.5 to -0.5 and the probes at -2 and
    // -1 hit the middle of its halves. Turned by 90 degrees at y = -4 it covers -5 to -3, with the
    // half centres at -4.5 and -3.5.
    auto addHalves = [&](engine::Vec3 at, bool flipX, float degrees) {
        auto& o = world.createObject("Halves");
        o.transform().setPosition(at);
        o.transform().setRotation(engine::Quat::fromEulerZ(degrees));
        auto* r = o.addComponent<engine::SpriteRenderer>();
        r->setSprite(world.resources().sprite("Probe/halves"));
        r->flipX_ = flipX;
    };
    addHalves({-1.5f, 4, 0}, false, 0);
    addHalves({1.5f, 4, 0}, true, 0);
    addHalves({0, -4, 0}, false, 90);  // a quarter turn anticlockwise: red at the bottom
    std::string file = screenshotDir() + "/software-mirrored.png";
    ASSERT_TRUE(engine::renderWorldToPng(world, 1080, 1920, file));
    Picture shot(file);
    ViewBox v{0, 0, 1080, 1920};
    EXPECT_TRUE(shot.at(v.px(-2.0f), v.py(4)).near(kRed));
    EXPECT_TRUE(shot.at(v.px(-1.0f), v.py(4)).near(kBlue));
    EXPECT_TRUE(shot.at(v.px(1.0f), v.py(4)).near(kBlue)) << "mirrored: blue on the left";
    EXPECT_TRUE(shot.at(v.px(2.0f), v.py(4)).near(kRed));
    EXPECT_TRUE(shot.at(v.px(0), v.py(-4.5f)).near(kRed))
        << describe(shot.at(v.px(0), v.py(-4.5f)));
    EXPECT_TRUE(shot.at(v.px(0), v.py(-3.5f)).near(kBlue))
        << describe(shot.at(v.px(0), v.py(-3.5f)));
}

TEST(SoftwareRender, AMissingPictureIsALogLineNotACrash) {
    engine::World world(probeConfig());
    world.loadSceneNow("Probe Scene");
    auto* red = world.find("Red")->getComponent<engine::SpriteRenderer>();
    // Works on a copy, so the new path does not alter the sprite object that others may share.
    auto broken = std::make_shared<engine::Sprite>(*red->sprite());
    broken->file = ProbeAssets::get().dir() + "/nothing-here.png";
    red->setSprite(broken);
    engine::LogCapture log;
    std::string file = screenshotDir() + "/software-missing.png";
    ASSERT_TRUE(engine::renderWorldToPng(world, 540, 960, file));
    ASSERT_TRUE(engine::renderWorldToPng(world, 540, 960, file));
    EXPECT_EQ(log.count("cannot load the picture"), 2);  // once per renderer, not once per frame
    Picture shot(file);
    ViewBox v{0, 0, 540, 960};
    // The background shows where the brick would be: the render succeeded and left out the sprite
    // it could not load.
    EXPECT_TRUE(shot.at(v.px(1), v.py(2)).near(kBackground));
}

// The software renderer draws pictures and texts at their own size straight from their pixels;
// into a target texture it draws them from textures, SDL's own way. Both come out the same.
TEST(SoftwareRender, PicturesCopiedFromTheirPixelsLookAsTheirTexturesDraw) {
    engine::World world(probeConfig());
    world.loadSceneNow("Probe Scene");
    world.find("Red")->getComponent<engine::SpriteRenderer>()->setColor({1, 1, 1, 0.5f});
    world.stepFrames(1);
    auto drawn = [&](bool intoTexture) {
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
        SDL_Texture* target = intoTexture ? SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888,
                                                              SDL_TEXTUREACCESS_TARGET, 1080, 1920)
                                          : nullptr;
        SDL_SetRenderTarget(sdl, target);
        std::vector<Uint32> pixels(1080 * 1920);
        {
            engine::SdlRenderer renderer(sdl, surface);
            renderer.render(world);
            // Twice: the second frame draws from what the first one kept.
            renderer.render(world);
        }
        SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), 1080 * 4);
        if (target != nullptr) {
            SDL_DestroyTexture(target);
        }
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
        return pixels;
    };
    const std::vector<Uint32> copied = drawn(false);
    const std::vector<Uint32> fromTextures = drawn(true);
    size_t differing = 0;
    for (size_t i = 0; i < copied.size(); ++i) {
        differing += copied[i] != fromTextures[i] ? 1 : 0;
    }
    EXPECT_EQ(differing, 0u);
}

}  // namespace
