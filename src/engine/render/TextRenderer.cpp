#include "engine/render/TextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <mutex>

#include "engine/log/Log.h"
#include "engine/render/ColorChannel.h"
#include "engine/render/DirectCopy.h"
#include "engine/render/MappedFile.h"

namespace engine {

namespace {
bool has(const std::vector<Color>& colors, Color c) {
    return std::find(colors.begin(), colors.end(), c) != colors.end();
}
}  // namespace

// Fontconfig picks the closest installed font, so the file may belong to another family when
// DejaVu Sans is missing. An empty string means that nothing was found.
std::string TextRenderer::findFont(bool bold) {
    std::string file;
    if (FcInit() == FcFalse) {
        return file;
    }
    FcPattern* pattern =
        FcNameParse(reinterpret_cast<const FcChar8*>(bold ? "DejaVu Sans:bold" : "DejaVu Sans"));
    if (pattern == nullptr) {
        return file;
    }
    // Both substitutions have to be applied to the pattern before FcFontMatch can match it
    // properly.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    if (match != nullptr) {
        FcChar8* path = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path != nullptr) {
            // The path belongs to the match, so it is copied before the match is destroyed.
            file = reinterpret_cast<const char*>(path);
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return file;
}

std::mutex TextRenderer::earlyFontsMutex_;
std::shared_future<TextRenderer::OpenedFonts> TextRenderer::earlyFonts_;
// A second handle to the same result, used only for waiting: it stays valid after a constructor
// has taken earlyFonts_.
std::shared_future<TextRenderer::OpenedFonts> TextRenderer::earlyFontsSeen_;

// Runs on a worker and reports failure through the result's error text, which takeFonts logs
// later. A successful TTF_Init is recorded in started, because whoever ends up with the fonts owes
// it one TTF_Quit.
TextRenderer::OpenedFonts TextRenderer::openFonts() {
    OpenedFonts opened;
    if (TTF_Init() != 0) {
        opened.error = std::string("render: text is off, SDL_ttf did not start: ") + TTF_GetError();
        return opened;
    }
    opened.started = true;
    // Index 0 is the regular weight and 1 the bold one, the same order that font uses to index
    // fonts_.
    opened.files = {findFont(false), findFont(true)};
    if (opened.files[0].empty() && opened.files[1].empty()) {
        opened.error = "render: text is off, fontconfig finds no DejaVu Sans";
    }
    for (size_t weight = 0; weight < 2; ++weight) {
        // A weight without a file borrows the other's, so with only a regular font found, bold
        // text is still drawn, in the regular face.
        const std::string& file =
            !opened.files[weight].empty() ? opened.files[weight] : opened.files[1 - weight];
        if (file.empty()) {
            continue;
        }
        // Mapped whole: from the file, FreeType's reads of a glyph at a time cost a seek and a read
        // each.
        auto mapped = std::make_shared<MappedFile>(file);
        SDL_RWops* source =
            mapped->ok() ? SDL_RWFromConstMem(mapped->data(), static_cast<int>(mapped->size()))
                         : nullptr;
        // The argument 1 hands the source over to SDL_ttf, which closes it with the font or when
        // opening fails.
        opened.fonts[weight] =
            source != nullptr ? TTF_OpenFontRW(source, 1, kFirstFontPixels) : nullptr;
        if (opened.fonts[weight] == nullptr) {
            opened.error = "render: cannot open the font " + file + ": " +
                           (source != nullptr ? std::string(TTF_GetError()) : mapped->error());
            continue;
        }
        // The open font keeps reading from this mapping without a copy, so the mapping is stored
        // beside it and must outlive it.
        opened.data[weight] = std::move(mapped);
        // The first text measured sets up the font's shaping, a few milliseconds of work.
        int width = 0;
        int height = 0;
        TTF_SizeUTF8(opened.fonts[weight], "0", &width, &height);
    }
    return opened;
}

void TextRenderer::drawEarlyTexts(OpenedFonts& opened, const std::vector<DrawItem>& texts) {
    for (const DrawItem& item : texts) {
        const size_t weight = item.bold ? 1 : 0;
        TTF_Font* f = atSize(opened.fonts[weight], opened.pixels[weight],
                             std::max(1, static_cast<int>(item.fontPixels)));
        if (f == nullptr) {
            continue;
        }
        std::string wKey = widthKey(item);
        auto width = opened.widths.find(wKey);
        if (width == opened.widths.end()) {
            width = opened.widths.emplace(wKey, oneLineWidth(f, item.text)).first;
        }
        const int wrap = wrapWidth(item, width->second);
        // The first frame draws every text in its own colour.
        const SDL_Color ink{channel(item.color.r), channel(item.color.g), channel(item.color.b),
                            channel(item.color.a)};
        std::string key = pictureKey(item, wrap);
        addInk(key, ink);
        if (opened.pictures.count(key) > 0) {
            continue;
        }
        if (SDL_Surface* surface = render(f, item, wrap, ink)) {
            opened.pictures.emplace(key, surface);
        }
    }
}

void TextRenderer::prepareEarlyTexts(const std::vector<DrawItem>& texts) {
    std::vector<DrawItem> wanted;
    for (const DrawItem& item : texts) {
        if (item.kind == DrawItem::Kind::Text && !item.text.empty() && item.fontPixels >= 1.0f) {
            wanted.push_back(item);
        }
    }
    std::lock_guard<std::mutex> lock(earlyFontsMutex_);
    if (!earlyFonts_.valid() || wanted.empty()) {
        return;
    }
    // The texts are drawn once the fonts are open, on a worker of their own: the fonts are used by
    // one thread at a time, and the caller does not wait for them.
    std::shared_future<OpenedFonts> fonts = earlyFonts_;
    earlyFonts_ = std::async(std::launch::async, [fonts, wanted = std::move(wanted)] {
                      OpenedFonts opened = fonts.get();
                      drawEarlyTexts(opened, wanted);
                      return opened;
                  }).share();
    earlyFontsSeen_ = earlyFonts_;
}

// Repeated calls share one lookup until a constructor takes it; a call after that starts a new
// one.
void TextRenderer::openFontsEarly() {
    std::lock_guard<std::mutex> lock(earlyFontsMutex_);
    if (!earlyFonts_.valid()) {
        earlyFonts_ = std::async(std::launch::async, openFonts).share();
        earlyFontsSeen_ = earlyFonts_;
    }
}

// Returns at once if no early lookup was ever started. The wait happens on a copy, outside the
// lock, so a constructor can take the fonts meanwhile.
void TextRenderer::waitForEarlyFonts() {
    std::shared_future<OpenedFonts> early;
    {
        std::lock_guard<std::mutex> lock(earlyFontsMutex_);
        early = earlyFontsSeen_;
    }
    if (early.valid()) {
        early.wait();
    }
}

TextRenderer::TextRenderer(SDL_Renderer* renderer) : renderer_(renderer) {
    {
        std::lock_guard<std::mutex> lock(earlyFontsMutex_);
        // Taken rather than shared: each renderer closes its fonts, so two holding the same result
        // would close them twice.
        lookup_ = std::move(earlyFonts_);
        earlyFonts_ = {};
    }
    // Finding and opening the fonts reads some megabytes; it happens on a worker while the first
    // frame's pictures are made, and nothing else uses SDL_ttf until the first text asks for its
    // font.
    if (!lookup_.valid()) {
        lookup_ = std::async(std::launch::async, openFonts).share();
    }
}

TextRenderer::~TextRenderer() {
    if (!looked_) {
        // No text was drawn: what the worker opened is closed without a word.
        const OpenedFonts& opened = lookup_.get();
        for (const auto& [key, surface] : opened.pictures) {
            SDL_FreeSurface(surface);
        }
        for (TTF_Font* font : opened.fonts) {
            if (font != nullptr) {
                TTF_CloseFont(font);
            }
        }
        if (opened.started) {
            TTF_Quit();
        }
        return;
    }
    for (auto& [key, cached] : pictures_) {
        release(cached);
    }
    for (auto& [key, surface] : early_) {
        SDL_FreeSurface(surface);
    }
    for (SizedFont& sized : fonts_) {
        if (sized.font != nullptr) {
            TTF_CloseFont(sized.font);
        }
    }
    if (ready_) {
        TTF_Quit();
    }
}

void TextRenderer::takeFonts() {
    looked_ = true;
    const OpenedFonts& opened = lookup_.get();
    ready_ = opened.started;
    if (!opened.error.empty()) {
        Log::warn(opened.error);
    }
    for (size_t weight = 0; weight < 2; ++weight) {
        fonts_[weight].font = opened.fonts[weight];
        fonts_[weight].pixels = opened.pixels[weight];
    }
    for (const auto& [key, pixels] : opened.widths) {
        widths_.emplace(key, Width{pixels, false});
    }
    early_ = opened.pictures;
}

TTF_Font* TextRenderer::font(int pixels, bool bold) {
    if (!looked_) {
        takeFonts();
    }
    SizedFont& sized = fonts_[bold ? 1 : 0];
    return atSize(sized.font, sized.pixels, pixels);
}

TTF_Font* TextRenderer::atSize(TTF_Font* font, int& current, int pixels) {
    if (font != nullptr && current != pixels) {
        if (TTF_SetFontSize(font, pixels) != 0) {
            return nullptr;
        }
        current = pixels;
    }
    return font;
}

std::string TextRenderer::widthKey(const DrawItem& item) {
    std::string key = item.text;
    key += '\x1f';
    key += std::to_string(static_cast<int>(item.fontPixels)) + (item.bold ? "b" : "r");
    return key;
}

std::string TextRenderer::pictureKey(const DrawItem& item, int wrapWidth) {
    int pixels = std::max(1, static_cast<int>(item.fontPixels));
    std::string key = item.text;
    key += '\x1f';
    key += std::to_string(pixels) + (item.bold ? "b" : "r") + std::to_string(wrapWidth) + "a" +
           std::to_string(static_cast<int>(item.align));
    return key;
}

void TextRenderer::addInk(std::string& key, const SDL_Color& ink) {
    key += "#" + std::to_string(ink.r) + "," + std::to_string(ink.g) + "," + std::to_string(ink.b) +
           "," + std::to_string(ink.a);
}

int TextRenderer::oneLineWidth(TTF_Font* font, const std::string& text) {
    int width = 0;
    int height = 0;
    TTF_SizeUTF8(font, text.c_str(), &width, &height);
    return width;
}

int TextRenderer::wrapWidth(const DrawItem& item, int oneLine) {
    bool hasBreak = item.text.find('\n') != std::string::npos;
    return (hasBreak || oneLine > item.dst.width) ? std::max(1, static_cast<int>(item.dst.width))
                                                  : 0;
}

SDL_Surface* TextRenderer::render(TTF_Font* font, const DrawItem& item, int wrapWidth,
                                  const SDL_Color& ink) {
    TTF_SetFontWrappedAlign(font, item.align == DrawItem::Align::Left ? TTF_WRAPPED_ALIGN_LEFT
                                  : item.align == DrawItem::Align::Right
                                      ? TTF_WRAPPED_ALIGN_RIGHT
                                      : TTF_WRAPPED_ALIGN_CENTER);
    return TTF_RenderUTF8_Blended_Wrapped(font, item.text.c_str(), ink,
                                          static_cast<Uint32>(wrapWidth));
}

TextRenderer::Cached* TextRenderer::picture(const DrawItem& item, int wrapWidth) {
    int pixels = std::max(1, static_cast<int>(item.fontPixels));
    // A text is drawn in its colour, which spares the software renderer its slow tinting blend,
    // unless that colour is new since the last frame (a fade): then it is drawn white and tinted,
    // rather than making a new picture every frame.
    std::string key = pictureKey(item, wrapWidth);
    Shades& shades = shades_[key];
    bool tinted = shades.before.empty() || has(shades.before, item.color);
    if (!has(shades.now, item.color)) {
        shades.now.push_back(item.color);
    }
    SDL_Color ink{255, 255, 255, 255};
    if (tinted) {
        ink = {channel(item.color.r), channel(item.color.g), channel(item.color.b),
               channel(item.color.a)};
        addInk(key, ink);
    }
    auto it = pictures_.find(key);
    if (it != pictures_.end()) {
        it->second.used = true;
        return &it->second;
    }
    SDL_Surface* surface = nullptr;
    if (auto drawn = early_.find(key); drawn != early_.end()) {
        surface = drawn->second;
        early_.erase(drawn);
        ++takenAhead_;
    } else {
        TTF_Font* f = font(pixels, item.bold);
        if (f == nullptr) {
            return nullptr;
        }
        surface = render(f, item, wrapWidth, ink);
    }
    if (surface == nullptr) {
        return nullptr;
    }
    Cached cached;
    cached.width = surface->w;
    cached.height = surface->h;
    cached.used = true;
    cached.tinted = tinted;
    cached.pixels = surface;
    // Without copies straight into the output, every draw needs the texture: it is made now.
    if (!direct_ && textureOf(cached) == nullptr) {
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return &(pictures_[key] = cached);
}

SDL_Texture* TextRenderer::textureOf(Cached& cached) {
    if (cached.texture != nullptr || cached.pixels == nullptr) {
        return cached.texture;
    }
    cached.texture = SDL_CreateTextureFromSurface(renderer_, cached.pixels);
    if (cached.texture != nullptr) {
        SDL_SetTextureBlendMode(cached.texture, SDL_BLENDMODE_BLEND);
        SDL_FreeSurface(cached.pixels);
        cached.pixels = nullptr;
    }
    return cached.texture;
}

void TextRenderer::release(Cached& cached) {
    if (cached.texture != nullptr) {
        SDL_DestroyTexture(cached.texture);
    }
    if (cached.pixels != nullptr) {
        SDL_FreeSurface(cached.pixels);
    }
    cached = Cached{};
}

TextRenderer::Cached* TextRenderer::place(const DrawItem& item, SDL_FRect& dst) {
    if (item.text.empty()) {
        return nullptr;
    }
    if (!looked_) {
        takeFonts();
    }
    if (!ready_) {
        return nullptr;
    }
    // A text that fits stays on one line; a longer one wraps at the rectangle's width. The font
    // is set to the text's size only to measure or draw a text not seen yet.
    std::string wKey = widthKey(item);
    auto width = widths_.find(wKey);
    if (width == widths_.end()) {
        TTF_Font* f = font(std::max(1, static_cast<int>(item.fontPixels)), item.bold);
        if (f == nullptr) {
            return nullptr;
        }
        width = widths_.emplace(wKey, Width{oneLineWidth(f, item.text), true}).first;
    }
    width->second.used = true;
    Cached* p = picture(item, wrapWidth(item, width->second.pixels));
    if (p == nullptr) {
        return nullptr;
    }
    float x = item.dst.x + (item.dst.width - p->width) * 0.5f;
    if (item.align == DrawItem::Align::Left) {
        x = item.dst.x;
    } else if (item.align == DrawItem::Align::Right) {
        x = item.dst.x + item.dst.width - p->width;
    }
    dst = {std::round(x), std::round(item.dst.y + (item.dst.height - p->height) * 0.5f),
           static_cast<float>(p->width), static_cast<float>(p->height)};
    return p;
}

DrawnItem TextRenderer::area(const DrawItem& item) {
    SDL_FRect dst{};
    Cached* p = place(item, dst);
    if (p == nullptr) {
        return {};
    }
    DrawnItem drawn;
    drawn.picture = p->texture != nullptr ? static_cast<const void*>(p->texture) : p->pixels;
    PixelRect rect{dst.x, dst.y, dst.w, dst.h};
    if (item.angle == 0.0f) {
        drawn.box = coveringBox(rect, 0.0f);
        return drawn;
    }
    // Turned about the item's centre, the picture stays inside the circle through its farthest
    // corner.
    float cx = item.dst.x + item.dst.width * 0.5f;
    float cy = item.dst.y + item.dst.height * 0.5f;
    float dx = std::max(std::fabs(rect.x - cx), std::fabs(rect.x + rect.width - cx));
    float dy = std::max(std::fabs(rect.y - cy), std::fabs(rect.y + rect.height - cy));
    float radius = std::sqrt(dx * dx + dy * dy);
    drawn.box = coveringBox({cx - radius, cy - radius, radius * 2.0f, radius * 2.0f}, 0.0f);
    return drawn;
}

void TextRenderer::draw(const DrawItem& item) {
    SDL_FRect dst{};
    Cached* p = place(item, dst);
    if (p == nullptr) {
        return;
    }
    Color tint = p->tinted ? Color::white() : item.color;
    // The place is whole pixels already, as the software renderer would make it.
    const SDL_Rect at{static_cast<int>(dst.x), static_cast<int>(dst.y), p->width, p->height};
    if (p->pixels != nullptr && item.angle == 0.0f && tint == Color::white() &&
        copyIntoOutput(renderer_, softwareOutput(renderer_, output_), p->pixels, at, true)) {
        return;
    }
    SDL_Texture* texture = textureOf(*p);
    if (texture == nullptr) {
        return;
    }
    SDL_SetTextureColorMod(texture, channel(tint.r), channel(tint.g), channel(tint.b));
    SDL_SetTextureAlphaMod(texture, channel(tint.a));
    if (item.angle == 0.0f) {
        SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
    } else {
        SDL_FPoint centre{item.dst.x + item.dst.width * 0.5f - dst.x,
                          item.dst.y + item.dst.height * 0.5f - dst.y};
        SDL_RenderCopyExF(renderer_, texture, nullptr, &dst, item.angle, &centre, SDL_FLIP_NONE);
    }
}

void TextRenderer::endFrame() {
    // Pictures drawn ahead for texts the first frame did not show after all.
    for (auto& [key, surface] : early_) {
        SDL_FreeSurface(surface);
    }
    early_.clear();
    for (auto it = widths_.begin(); it != widths_.end();) {
        if (!it->second.used) {
            it = widths_.erase(it);
        } else {
            it->second.used = false;
            ++it;
        }
    }
    for (auto it = shades_.begin(); it != shades_.end();) {
        it->second.before.swap(it->second.now);
        it->second.now.clear();
        it = it->second.before.empty() ? shades_.erase(it) : std::next(it);
    }
    for (auto it = pictures_.begin(); it != pictures_.end();) {
        if (!it->second.used) {
            release(it->second);
            it = pictures_.erase(it);
        } else {
            it->second.used = false;
            ++it;
        }
    }
}

}  // namespace engine
