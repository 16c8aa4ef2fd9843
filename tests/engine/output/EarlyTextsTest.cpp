#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/TextRenderer.h"

namespace {

engine::DrawItem text(const char* words, float pixels, float width, bool bold,
                      engine::DrawItem::Align align, engine::Color color) {
    engine::DrawItem item;
    item.kind = engine::DrawItem::Kind::Text;
    item.text = words;
    item.fontPixels = pixels;
    item.dst = {40, 0, width, pixels * 3};
    item.bold = bold;
    item.align = align;
    item.color = color;
    return item;
}

// Texts of every kind the first frame may show: one line, wrapped, broken, left and right, light,
// see-through, and the same words in two colours.
std::vector<engine::DrawItem> firstFrameTexts() {
    using Align = engine::DrawItem::Align;
    std::vector<engine::DrawItem> texts = {
        text("TESSAROLL", 96, 900, true, Align::Center, {1, 0.9f, 0.3f, 1}),
        text("TESSAROLL", 96, 900, true, Align::Center, {0, 0, 0, 0.5f}),
        text("slide to aim, let go to launch, then break every brick", 40, 500, false,
             Align::Center, {0.7f, 0.8f, 1, 1}),
        text("Save\nLoad", 30, 400, true, Align::Left, {1, 1, 1, 1}),
        text("0/16", 48, 300, true, Align::Right, {1, 1, 1, 0.75f}),
    };
    float y = 0;
    for (engine::DrawItem& item : texts) {
        item.dst.y = y;
        y += item.dst.height;
    }
    return texts;
}

// The pixels of the texts as one text renderer draws them, and how many it took ready.
struct Drawn {
    std::vector<Uint32> pixels;
    size_t takenAhead = 0;
};

Drawn draw(const std::vector<engine::DrawItem>& texts, const std::vector<engine::DrawItem>* offered,
           bool offerAfterwards = false) {
    if (offered != nullptr) {
        engine::TextRenderer::openFontsEarly();
        if (!offerAfterwards) {
            engine::TextRenderer::prepareEarlyTexts(*offered);
        }
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, 1000, 1200, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    Drawn drawn;
    {
        engine::TextRenderer renderer(sdl);
        if (offered != nullptr && offerAfterwards) {
            engine::TextRenderer::prepareEarlyTexts(*offered);
        }
        for (const engine::DrawItem& item : texts) {
            renderer.draw(item);
        }
        SDL_RenderFlush(sdl);
        renderer.endFrame();
        drawn.takenAhead = renderer.takenAhead();
    }
    SDL_DestroyRenderer(sdl);
    const auto* first = static_cast<const Uint32*>(surface->pixels);
    drawn.pixels.assign(first, first + surface->w * surface->h);
    SDL_FreeSurface(surface);
    return drawn;
}

size_t brightPixels(const Drawn& drawn) {
    size_t n = 0;
    for (Uint32 p : drawn.pixels) {
        n += (p & 0xffffffu) != 0 ? 1 : 0;
    }
    return n;
}

TEST(EarlyTexts, TextsDrawnAheadLookExactlyLikeTextsDrawnOnTheSpot) {
    const std::vector<engine::DrawItem> texts = firstFrameTexts();
    Drawn onTheSpot = draw(texts, nullptr);
    ASSERT_GT(brightPixels(onTheSpot), 1000u) << "the texts show";
    Drawn ahead = draw(texts, &texts);
    EXPECT_EQ(ahead.takenAhead, texts.size());
    EXPECT_TRUE(ahead.pixels == onTheSpot.pixels);
}

TEST(EarlyTexts, TextsThatCameOutOtherwiseAreDrawnOnTheSpot) {
    const std::vector<engine::DrawItem> texts = firstFrameTexts();
    Drawn onTheSpot = draw(texts, nullptr);
    struct Case {
        const char* what;
        void (*change)(engine::DrawItem&);
    };
    const Case cases[] = {
        {"another size", [](engine::DrawItem& item) { item.fontPixels += 6; }},
        {"another colour", [](engine::DrawItem& item) { item.color.a *= 0.5f; }},
        {"narrower, so wrapped", [](engine::DrawItem& item) { item.dst.width = 60; }},
        {"other words", [](engine::DrawItem& item) { item.text += "!"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<engine::DrawItem> offered = texts;
        for (engine::DrawItem& item : offered) {
            c.change(item);
        }
        Drawn drawn = draw(texts, &offered);
        EXPECT_EQ(drawn.takenAhead, 0u);
        EXPECT_TRUE(drawn.pixels == onTheSpot.pixels);
    }
}

TEST(EarlyTexts, TextsOfferedAfterARendererTookTheFontsAreIgnored) {
    const std::vector<engine::DrawItem> texts = firstFrameTexts();
    Drawn onTheSpot = draw(texts, nullptr);
    Drawn late = draw(texts, &texts, true);
    EXPECT_EQ(late.takenAhead, 0u);
    EXPECT_TRUE(late.pixels == onTheSpot.pixels);
}

TEST(EarlyTexts, ARendererThatDrawsNothingLetsTheTextsDrawnAheadGo) {
    const std::vector<engine::DrawItem> texts = firstFrameTexts();
    // Under the leak checker, pictures drawn ahead and never drawn would show here.
    Drawn none = draw({}, &texts);
    EXPECT_EQ(brightPixels(none), 0u);
    engine::TextRenderer::waitForEarlyFonts();
}

}  // namespace
