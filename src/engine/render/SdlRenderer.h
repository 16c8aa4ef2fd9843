#pragma once

#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextRenderer.h"
#include "engine/render/TextureCache.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

// Draws frames with an SDL renderer (accelerated or software) into its current target: the
// window, or a target texture when one is set.
class SdlRenderer final : public Renderer {
  public:
    explicit SdlRenderer(SDL_Renderer* renderer);  // not owned; must outlive this
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void render(const World& world) override;
    void draw(const DrawList& list);
    // The pixel size of the current target.
    void outputSize(int& width, int& height) const;
    SDL_Renderer* sdl() const { return renderer_; }
    TextureCache& textures() { return textures_; }

  private:
    void drawItem(const DrawItem& item);
    // The texture a sprite item is drawn from; mirrored tells that it is already flipped.
    const TextureCache::Entry* entryFor(const DrawItem& item, bool& mirrored);
    void clearOutside(const DrawList& list);
    void drawTurned(SDL_Texture* texture, const DrawItem& item, float fill);

    SDL_Renderer* renderer_;
    bool software_ = false;  // scales pictures on the processor, so scaled copies pay off
    TextureCache textures_;
    TextRenderer text_;
};

}  // namespace engine
