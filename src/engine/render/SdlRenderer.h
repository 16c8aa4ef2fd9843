#pragma once

#include <optional>
#include <vector>

#include "engine/render/ChangedAreas.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextRenderer.h"
#include "engine/render/TextureCache.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

// Draws frames with an SDL renderer (accelerated or software) into its current target: the
// window, or a target texture when one is set.
class SdlRenderer final : public Renderer {
  public:
    // The renderer is not owned and must outlive this. A software renderer made over a picture of
    // its own rather than a window's names that picture, so large pictures can be copied into it.
    explicit SdlRenderer(SDL_Renderer* renderer, SDL_Surface* picture = nullptr);
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void render(const World& world) override;
    // Draws the whole frame.
    void draw(const DrawList& list);
    // Draws the frame into the window. Where the window's picture stays as drawn between frames
    // (the software renderer's), only the parts that changed since the last frame are drawn again:
    // true when it drew the whole frame, else boxes holds the parts drawn.
    bool drawChanges(DrawList list, std::vector<PixelBox>& boxes);
    // Whether the list shows anything other than the frame last drawn into the window.
    bool changedSince(const DrawList& list) const { return !last_ || last_->list != list; }
    // Once the picture stood still a while: pictures that were changing size when last drawn are
    // drawn again whole from shaped copies, and their own-size pictures let go. False when there
    // was nothing to settle (and nothing was drawn).
    bool settle(DrawList list);
    // The next frame is drawn whole (the window's picture was lost or drawn over).
    void forgetLastFrame() { last_.reset(); }
    // The pixel size of the current target.
    void outputSize(int& width, int& height) const;
    SDL_Renderer* sdl() const { return renderer_; }
    bool software() const { return software_; }
    TextureCache& textures() { return textures_; }

  private:
    void drawWhole(const DrawList& list);
    void drawInside(const DrawnFrame& frame, const PixelBox& box);
    // The frame's items with the box each covers; keeps every picture they use.
    DrawnFrame measure(DrawList list);
    // How an item is drawn: the box it covers and the picture it comes from.
    DrawnItem areaOf(const DrawItem& item);
    void drawItem(const DrawItem& item);
    // The texture a sprite item is drawn from: a shaped copy where one pays off.
    const TextureCache::Entry* entryFor(const DrawItem& item);
    void clearOutside(const DrawList& list);
    void drawTurned(SDL_Texture* texture, const DrawItem& item, float fill);
    bool copyPixels(const TextureCache::Entry& entry, const DrawItem& item, Color tint, float fill);

    SDL_Renderer* renderer_;
    SDL_Surface* picture_;
    bool software_ = false;  // shapes pictures on the processor, so shaped copies pay off
    TextureCache textures_;
    TextRenderer text_;
    std::optional<DrawnFrame> last_;  // what the window shows
};

}  // namespace engine
