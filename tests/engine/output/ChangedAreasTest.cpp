/*
 * Checks the comparison of two frames that yields the boxes to redraw, then checks on real pixels
 * that redrawing only those boxes gives the picture a whole redraw gives. The first tests build
 * their frames by hand and look only at the boxes. The fixture draws one shared world through two
 * renderers and counts the pixels that differ. The partial renderer builds on the picture its last
 * call left behind, so each changed frame has to go through both renderers before the next change
 * is made.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "OutputFixture.h"
#include "engine/render/ChangedAreas.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UiElements.h"

using namespace outputtest;
using engine::DrawItem;
using engine::DrawnFrame;
using engine::PixelBox;

namespace {

// The position is the top left corner, so solidAt(50, 50) spans 50 to 60 both ways.
DrawItem solidAt(float x, float y) {
    DrawItem item;
    item.kind = DrawItem::Kind::Solid;
    item.dst = {x, y, 10, 10};
    return item;
}

// A frame of solid squares, each covering the box its rectangle gives.
DrawnFrame frameOf(std::vector<DrawItem> world) {
    DrawnFrame frame;
    frame.list.outputWidth = 200;
    frame.list.outputHeight = 200;
    frame.list.view = {0, 0, 200, 200};
    for (const DrawItem& item : world) {
        // One entry per item, in the same order, so that world[i] describes list.world[i]; the
        // tests index both lists alike.
        frame.world.push_back({engine::coveringBox(item.dst, item.angle), nullptr, false});
    }
    // Moved only now, because the loop above still reads the items.
    frame.list.world = std::move(world);
    return frame;
}

TEST(ChangedAreas, FindsWhatMovedAppearedOrWentAndNothingElse) {
    DrawnFrame before = frameOf({solidAt(0, 0), solidAt(50, 50), solidAt(100, 100)});
    std::vector<PixelBox> boxes;

    ASSERT_TRUE(engine::changedAreas(before, before, boxes));
    EXPECT_TRUE(boxes.empty()) << "an unchanged frame changes nothing";

    // The middle square goes from (50, 50) to (150, 20) while its neighbours stay.
    DrawnFrame moved = frameOf({solidAt(0, 0), solidAt(150, 20), solidAt(100, 100)});
    ASSERT_TRUE(engine::changedAreas(before, moved, boxes));
    ASSERT_EQ(boxes.size(), 2u) << "where it was and where it is now";
    // The test does not rely on which box comes first, so it looks at the two together. They span
    // about 50 to 160 across and 20 to 60 down, which leaves out the untouched square at the
    // origin.
    PixelBox all = boxes[0].united(boxes[1]);
    EXPECT_TRUE(all.overlaps(before.world[1].box));
    EXPECT_TRUE(all.overlaps(moved.world[1].box));
    EXPECT_FALSE(all.overlaps(before.world[0].box));

    // Without the middle square the one at (100, 100) slides from index 2 to index 1. A comparison
    // by index alone would report it as moved, yet just one box is expected.
    DrawnFrame gone = frameOf({solidAt(0, 0), solidAt(100, 100)});
    ASSERT_TRUE(engine::changedAreas(before, gone, boxes));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], before.world[1].box) << "only the square that went";

    DrawnFrame recoloured = before;
    recoloured.list.background = {1, 0, 0, 1};
    // False means that the frame has to be drawn whole, so the boxes are not looked at here.
    EXPECT_FALSE(engine::changedAreas(before, recoloured, boxes)) << "a new background is whole";

    DrawnFrame everywhere = frameOf({DrawItem{}});
    everywhere.list.world[0].kind = DrawItem::Kind::Solid;
    everywhere.list.world[0].dst = {0, 0, 200, 200};
    // frameOf worked out this box from the item's empty rectangle, before the size was set, so it
    // has to be filled in again by hand.
    everywhere.world[0].box = {0, 0, 200, 200};
    EXPECT_FALSE(engine::changedAreas(before, everywhere, boxes)) << "most of it is whole";
}

// The small square moves from the corner to 10 to 20 across, right up against the big item, which
// starts at 20. The big item is marked as stretched in both frames, so the square's place is the
// only thing that differs.
TEST(ChangedAreas, ABoxTakesAStretchedItemWhole) {
    DrawItem big = solidAt(20, 20);
    big.dst = {20, 20, 100, 100};
    DrawnFrame before = frameOf({big, solidAt(0, 0)});
    before.world[0].stretched = true;
    DrawnFrame after = frameOf({big, solidAt(10, 30)});
    after.world[0].stretched = true;
    std::vector<PixelBox> boxes;
    ASSERT_TRUE(engine::changedAreas(before, after, boxes));
    bool whole = false;
    for (const PixelBox& box : boxes) {
        // Uniting a box with something it already contains leaves it as it was, so equality here
        // means that the item lies inside.
        whole = whole || box.united(after.world[0].box) == box;
    }
    EXPECT_TRUE(whole) << "the stretched item lies wholly inside a box";
}

// Two software renderers over window-like pictures: one draws only what changed from frame to
// frame, the other draws every frame whole. After every change both pictures must be the same.
// Only the first knows its picture, so it copies a large opaque backdrop from its pixels where the
// other draws it from a texture.
class PartialRedraw : public ::testing::Test {
  protected:
    static constexpr int kWidth = 1080;
    static constexpr int kHeight = 1920;

    void SetUp() override {
        world_.loadSceneNow("Probe Scene");
        world_.stepFrames(1);
        for (Target* t : {&partial_, &whole_}) {
            // The software renderer draws straight into this surface, which is how the test can
            // read the pixels back. The format has 32 bits per pixel but no alpha.
            t->surface =
                SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGB888);
            t->sdl = SDL_CreateSoftwareRenderer(t->surface);
            ASSERT_NE(t->sdl, nullptr);
            t->renderer = std::make_unique<engine::SdlRenderer>(
                t->sdl, t == &partial_ ? t->surface : nullptr);
        }
    }
    // Taken down in the reverse order of SetUp: each renderer object goes before the SDL renderer
    // it was given, and that goes before the surface it draws into.
    void TearDown() override {
        for (Target* t : {&partial_, &whole_}) {
            t->renderer.reset();
            SDL_DestroyRenderer(t->sdl);
            SDL_FreeSurface(t->surface);
        }
    }

    // Draws the world's frame both ways; true when the partial renderer drew only parts.
    bool drawBoth() {
        std::vector<PixelBox> boxes;
        // The world is not stepped between the two calls, so both renderers get the same list. The
        // boxes are an output this test has no use for.
        bool whole = partial_.renderer->drawChanges(
            engine::buildDrawList(world_, float(kWidth), float(kHeight)), boxes);
        whole_.renderer->draw(engine::buildDrawList(world_, float(kWidth), float(kHeight)));
        // SDL may hold draw calls back in a batch, so they must be flushed before the surfaces are
        // read.
        SDL_RenderFlush(partial_.sdl);
        SDL_RenderFlush(whole_.sdl);
        return !whole;
    }

    // The number of pixels that differ between the two pictures.
    int differences() const {
        int n = 0;
        for (int y = 0; y < kHeight; ++y) {
            // The pitch counts bytes and may exceed the width times four, so the row is found with
            // a byte pointer and only then read as 32-bit pixels.
            const auto* a = reinterpret_cast<const Uint32*>(
                static_cast<const Uint8*>(partial_.surface->pixels) + y * partial_.surface->pitch);
            const auto* b = reinterpret_cast<const Uint32*>(
                static_cast<const Uint8*>(whole_.surface->pixels) + y * whole_.surface->pitch);
            for (int x = 0; x < kWidth; ++x) {
                // The top byte carries no colour in this format, so it is masked off and cannot
                // count as a difference.
                n += (a[x] & 0xffffff) != (b[x] & 0xffffff) ? 1 : 0;
            }
        }
        return n;
    }

    // Red and blue halves drawn four times their size: scaled as they are drawn.
    void addStretched() {
        auto& o = world_.createObject("Stretched");
        o.transform().setPosition({0.3f, 1.2f, 5});
        o.transform().setLocalScale({4, 4, 1});
        auto* r = o.addComponent<engine::SpriteRenderer>();
        r->setSprite(world_.resources().sprite("Probe/halves"));
    }

    // Halves as large as the view, behind everything.
    void addBackdrop() {
        auto& o = world_.createObject("Backdrop");
        o.transform().setPosition({0, 0, 20});
        auto* r = o.addComponent<engine::SpriteRenderer>();
        r->setSprite(world_.resources().sprite("Probe/backdrop"));
        // Order is compared before distance, so this alone puts the backdrop under sprites of
        // order 0, whatever their z.
        r->setOrder(-10);
    }

    // The object must exist and carry a SpriteRenderer, since neither lookup is checked.
    engine::SpriteRenderer& sprite(const char* name) {
        return *world_.find(name)->getComponent<engine::SpriteRenderer>();
    }

    struct Target {
        SDL_Surface* surface = nullptr;
        SDL_Renderer* sdl = nullptr;
        std::unique_ptr<engine::SdlRenderer> renderer;
    };
    // Both targets show this one world, so a difference between the pictures can only come from
    // how they were drawn.
    engine::World world_{probeConfig()};
    Target partial_;
    Target whole_;
};

TEST_F(PartialRedraw, EveryChangedFrameLooksAsAWholeRedrawWouldDrawIt) {
    // There is no earlier frame to compare with yet.
    ASSERT_FALSE(drawBoth()) << "the first frame is drawn whole";
    ASSERT_EQ(differences(), 0);

    struct Change {
        const char* what;
        std::function<void()> make;
    };
    // Moves add up over the table. Red starts at (1, 2), goes to (1.37, 1.79), then to (0.47,
    // 1.29) beside the stretched picture at (0.3, 1.2), and ends at (1.07, 2.09).
    auto move = [&](const char* name, engine::Vec3 by) {
        auto& t = world_.find(name)->transform();
        t.setPosition(t.position() + by);
    };
    // The order matters: the changes build on each other, and "Stretched" and "Backdrop" have to
    // be added before later entries look them up by name.
    const Change changes[] = {
        {"a sprite moves",
         [&] {
             move("Red", {0.37f, -0.21f, 0});
         }},
        {"a sprite is tinted see-through",
         [&] {
             sprite("Near").setColor({0.5f, 1, 0.5f, 0.6f});
         }},
        {"a sprite turns",
         [&] { world_.find("Over")->transform().setRotation(engine::Quat::fromEulerZ(33)); }},
        {"a picture is stretched far beyond its size", [&] { addStretched(); }},
        {"a sprite moves across the stretched one",
         [&] {
             move("Red", {-0.9f, -0.5f, 0});
         }},
        {"the stretched picture is tinted",
         [&] {
             sprite("Stretched").setColor({1, 0.6f, 0.3f, 1});
         }},
        {"a text changes",
         [&] {
             world_.find("Title")->getComponent<engine::Text>()->setText(
                 "a longer title that has to wrap onto lines");
         }},
        {"a bar fills",
         [&] { world_.find("Bar")->getComponent<engine::Image>()->setFillAmount(0.8f); }},
        {"a sprite goes", [&] { world_.find("Under")->setActive(false); }},
        {"an opaque backdrop fills the view", [&] { addBackdrop(); }},
        {"a sprite moves over the backdrop",
         [&] {
             move("Red", {0.6f, 0.8f, 0});
         }},
        {"the backdrop is tinted",
         [&] {
             sprite("Backdrop").setColor({1, 0.5f, 0.8f, 1});
         }},
    };
    int partly = 0;
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.make();
        world_.stepFrames(1);
        partly += drawBoth() ? 1 : 0;
        // Checked after every change, because a stale pixel stays in the partial picture until
        // something draws over it, and the trace then names the change that left it.
        EXPECT_EQ(differences(), 0);
        // True from the tenth change on, when the backdrop has been added. It has to stay kept as
        // pixels even after it is tinted.
        if (world_.find("Backdrop") != nullptr) {
            EXPECT_GE(partial_.renderer->textures().keptAsPixels(), 1u)
                << "the backdrop is copied from its pixels";
        }
    }
    // Without this, a renderer that drew all twelve frames whole would pass with no differences at
    // all.
    EXPECT_GE(partly, 5) << "most changes are drawn in part";
}

}  // namespace
