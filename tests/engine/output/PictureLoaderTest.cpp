#include "engine/render/PictureLoader.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "OutputFixture.h"
#include "Xvfb.h"
#include "engine/app/Application.h"

using namespace outputtest;

namespace {

// Pictures asked for together (the first frame's) are each decoded once, in the shape asked for,
// and a missing file comes back with its reason.
TEST(PictureLoader, PicturesAskedForTogetherAreEachDecodedInTheirShape) {
    const std::string dir = ProbeAssets::get().dir();
    engine::PictureShape scaled;
    scaled.width = 20;
    scaled.height = 10;
    const std::vector<std::pair<std::string, engine::PictureShape>> pictures = {
        {dir + "/Probe/halves.png", {}},     {dir + "/Probe/halves.png", scaled},
        {dir + "/Probe/halves.png", scaled},  // asked twice, decoded once
        {dir + "/Probe/red.png", {}},        {dir + "/Probe/nothing-here.png", {}},
    };
    engine::PictureLoader loader;
    loader.request(pictures);
    struct Want {
        std::string file;
        engine::PictureShape shape;
        int width;  // 0: no picture
        int height;
    };
    const Want wants[] = {
        {dir + "/Probe/halves.png", {}, 64, 32},
        {dir + "/Probe/halves.png", scaled, 20, 10},
        {dir + "/Probe/red.png", {}, 64, 32},
        {dir + "/Probe/nothing-here.png", {}, 0, 0},
    };
    for (const Want& want : wants) {
        const std::string key = engine::PictureLoader::key(want.file, want.shape);
        SCOPED_TRACE(key);
        EXPECT_TRUE(loader.requested(key));
        std::optional<engine::PictureLoader::Picture> picture = loader.take(key);
        ASSERT_TRUE(picture.has_value());
        if (want.width == 0) {
            EXPECT_EQ(picture->surface, nullptr);
            EXPECT_FALSE(picture->error.empty());
            continue;
        }
        ASSERT_NE(picture->surface, nullptr) << picture->error;
        EXPECT_EQ(picture->surface->w, want.width);
        EXPECT_EQ(picture->surface->h, want.height);
        SDL_FreeSurface(picture->surface);
        // Taken once: a second take finds nothing.
        EXPECT_FALSE(loader.take(key).has_value());
    }
}

// The first frame's pictures are asked for before the window opens, in the shape the renderer the
// user named will draw them from: the software renderer draws scaled sprites from copies made at
// their drawn size, a GPU renderer scales the picture itself.
TEST(PictureLoader, TheFirstFramesPicturesAreAskedForAsTheNamedRendererDrawsThem) {
    engine::World world(probeConfig());
    world.loadSceneNow("Probe Scene");
    const std::string red = ProbeAssets::get().dir() + "/Probe/red.png";
    struct Case {
        const char* driver;
        bool ownSize;
    };
    for (const Case& c : {Case{"software", false}, Case{"opengl", true}}) {
        SCOPED_TRACE(c.driver);
        EnvironmentValue driver("SDL_RENDER_DRIVER", c.driver);
        std::unique_ptr<engine::PictureLoader> loader =
            engine::Application::preloadPictures(world, 1080, 1920);
        EXPECT_EQ(loader->requested(red), c.ownSize);
    }
}

}  // namespace
