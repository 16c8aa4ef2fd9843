#pragma once

#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextRenderer.h"
#include "engine/render/TextureCache.h"

struct SDL_Renderer;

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

    SDL_Renderer* renderer_;
    TextureCache textures_;
    TextRenderer text_;
};

}  // namespace engine
