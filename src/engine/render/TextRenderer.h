#pragma once

#include <array>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/ChangedAreas.h"
#include "engine/render/DrawList.h"

struct SDL_Color;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_FRect;
typedef struct _TTF_Font TTF_Font;

namespace engine {

class MappedFile;

// Draws texts with SDL2_ttf in the system's DejaVu Sans (bold or regular), found through
// fontconfig. A text's picture is made once and kept while the same text shows at the same size.
class TextRenderer {
  public:
    explicit TextRenderer(SDL_Renderer* renderer);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // Draws the text item inside its rectangle: wrapped to its width, centred vertically, aligned
    // horizontally as the item says.
    void draw(const DrawItem& item);
    // How the text item is drawn: the box of output pixels it covers and its picture, which it
    // keeps for this frame.
    DrawnItem area(const DrawItem& item);
    // Lets go of the pictures of texts that were not drawn since the last call.
    void endFrame();

    // For the software renderer: text pictures are kept as pixels and copied straight into its
    // output picture (`given`, or the window's), as it would copy textures of them.
    void copyDirectly(SDL_Surface* given) {
        direct_ = true;
        output_ = given;
    }

    // How many of the pictures drawn so far came ready from the worker (see prepareEarlyTexts).
    size_t takenAhead() const { return takenAhead_; }

    // The font file fontconfig offers for the family; empty when none.
    static std::string findFont(bool bold);
    // Starts finding and opening the fonts on a worker, for the next text renderer made to take
    // over: fontconfig's start reads its caches for some milliseconds, so a program calls this
    // as early as it can.
    static void openFontsEarly();
    // Returns once the fonts openFontsEarly asked for are open (at once if it was not called), even
    // after a text renderer took them over:
    // fontconfig reads the environment as it looks for them.
    static void waitForEarlyFonts();
    // Has the texts the first frame is expected to show drawn ahead on a worker, once the fonts
    // openFontsEarly asked for are open, while the window opens; the next text renderer made takes
    // their pictures over with the fonts. Without such fonts waiting to be taken over (not asked
    // for, or taken already) the texts are ignored.
    static void prepareEarlyTexts(const std::vector<DrawItem>& texts);

  private:
    struct Cached {
        SDL_Texture* texture = nullptr;
        // For the software renderer, the picture itself until a draw needs a texture of it.
        SDL_Surface* pixels = nullptr;
        int width = 0;
        int height = 0;
        bool used = false;
        bool tinted = false;  // drawn in the item's colour already
    };
    // The colours a text showed in last frame and this one.
    struct Shades {
        std::vector<Color> before;
        std::vector<Color> now;
    };

    TTF_Font* font(int pixels, bool bold);
    // The font set to the size (current: the size it is at); null when it cannot be.
    static TTF_Font* atSize(TTF_Font* font, int& current, int pixels);
    // The text's picture and where it goes (before turning about the item's centre).
    Cached* place(const DrawItem& item, SDL_FRect& dst);
    Cached* picture(const DrawItem& item, int wrapWidth);

    // The keys of a text's one-line width and of its picture; a picture drawn in its own colour
    // (ink) has the colour added to its key.
    static std::string widthKey(const DrawItem& item);
    static std::string pictureKey(const DrawItem& item, int wrapWidth);
    static void addInk(std::string& key, const SDL_Color& ink);
    // The text's width in the font at its size, were it on one line.
    static int oneLineWidth(TTF_Font* font, const std::string& text);
    // The width a text wraps at (0: it stays on one line), given its one-line width.
    static int wrapWidth(const DrawItem& item, int oneLine);
    static SDL_Surface* render(TTF_Font* font, const DrawItem& item, int wrapWidth,
                               const SDL_Color& ink);

    // The texture of a picture kept as pixels, made when a draw cannot copy the pixels.
    SDL_Texture* textureOf(Cached& cached);
    static void release(Cached& cached);

    SDL_Renderer* renderer_;
    bool direct_ = false;
    SDL_Surface* output_ = nullptr;
    bool ready_ = false;
    // The fonts as a worker found and opened them, regular then bold; a weight that is missing
    // takes the other's file.
    struct OpenedFonts {
        bool started = false;  // SDL_ttf started (and is to be stopped by the taker)
        std::array<std::string, 2> files;
        std::array<TTF_Font*, 2> fonts{};
        // The files the fonts read from: lookup_ keeps them as long as the fonts are open.
        std::array<std::shared_ptr<const MappedFile>, 2> data;
        std::string error;  // the warning for what was not found or would not open
        // The size each font was left at, and what the worker drew of the texts offered to it:
        // one-line widths and pictures (owned by the taker), by key.
        std::array<int, 2> pixels{kFirstFontPixels, kFirstFontPixels};
        std::map<std::string, int> widths;
        std::map<std::string, SDL_Surface*> pictures;
    };
    static constexpr int kFirstFontPixels = 32;
    static OpenedFonts openFonts();
    // Draws the texts with the fonts opened, on the one thread that holds them.
    static void drawEarlyTexts(OpenedFonts& opened, const std::vector<DrawItem>& texts);
    // Takes over the worker's fonts and reports what it could not find or open.
    void takeFonts();

    static std::mutex earlyFontsMutex_;
    static std::shared_future<OpenedFonts> earlyFonts_;
    // The same lookup, kept after a text renderer took it over, for waitForEarlyFonts.
    static std::shared_future<OpenedFonts> earlyFontsSeen_;
    std::shared_future<OpenedFonts> lookup_;
    bool looked_ = false;
    // One font a weight, regular then bold, set to the size asked for last: each size opened on
    // its own would keep its own copy of the font's tables.
    struct SizedFont {
        TTF_Font* font = nullptr;
        int pixels = 0;
    };
    std::array<SizedFont, 2> fonts_;
    // One-line widths of the texts drawn, by text, size and weight, kept while they are drawn.
    struct Width {
        int pixels = 0;
        bool used = false;
    };
    std::map<std::string, Width> widths_;
    std::map<std::string, Cached> pictures_;
    // Pictures the worker drew ahead, until the first frame takes them or lets them go.
    std::map<std::string, SDL_Surface*> early_;
    size_t takenAhead_ = 0;
    std::map<std::string, Shades> shades_;
};

}  // namespace engine
