#pragma once

#include <SDL_ttf.h>

#include <string>

#include "engine/render/TextRenderer.h"

namespace texttest {

// The width in pixels of one line of `text` in the game's bold font at `pixels`, as the window
// draws it; -1 when the machine has no such font.
inline int boldLineWidth(const std::string& text, float pixels) {
    const std::string file = engine::TextRenderer::findFont(true);
    if (file.empty() || TTF_Init() != 0) {
        return -1;
    }
    int wide = -1;
    if (TTF_Font* font = TTF_OpenFont(file.c_str(), static_cast<int>(pixels))) {
        int high = 0;
        if (TTF_SizeUTF8(font, text.c_str(), &wide, &high) != 0) {
            wide = -1;
        }
        TTF_CloseFont(font);
    }
    TTF_Quit();
    return wide;
}

}  // namespace texttest
