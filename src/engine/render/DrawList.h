#pragma once

#include <string>
#include <vector>

#include "engine/math/Vec.h"
#include "engine/render/ViewLayout.h"
#include "engine/resources/Resources.h"

namespace engine {

// One thing to draw, already placed in output pixels. Kept as plain data so a frame can be built
// and checked without a window, and compared with the last one to skip drawing a still screen.
struct DrawItem {
    enum class Kind : unsigned char { Sprite, Solid, Text };
    enum class Align : signed char { Left = -1, Center = 0, Right = 1 };

    Kind kind = Kind::Sprite;
    const Sprite* sprite = nullptr;  // resources keep sprites alive for the world's lifetime
    PixelRect dst;                   // before rotation, which turns about the rectangle's centre
    float fill = 1.0f;               // the left part of the picture that shows, 0..1
    float angle = 0.0f;              // degrees clockwise on screen
    bool flipX = false;
    bool flipY = false;
    bool steady = false;  // drawn at the same size frame after frame (not a particle)
    Color color;
    std::string text;
    float fontPixels = 0.0f;
    Align align = Align::Center;
    bool bold = true;

    bool operator==(const DrawItem& o) const {
        return kind == o.kind && sprite == o.sprite && dst == o.dst && fill == o.fill &&
               angle == o.angle && flipX == o.flipX && flipY == o.flipY && steady == o.steady &&
               color == o.color && text == o.text && fontPixels == o.fontPixels &&
               align == o.align && bold == o.bold;
    }
    bool operator!=(const DrawItem& o) const { return !(*this == o); }
};

// A whole frame: black bars, the camera's background over the view, world items clipped to the
// view, then the user interface on top.
struct DrawList {
    float outputWidth = 0.0f;
    float outputHeight = 0.0f;
    PixelRect view;
    Color background{0, 0, 0, 1};
    std::vector<DrawItem> world;
    std::vector<DrawItem> ui;

    bool operator==(const DrawList& o) const {
        return outputWidth == o.outputWidth && outputHeight == o.outputHeight && view == o.view &&
               background == o.background && world == o.world && ui == o.ui;
    }
    bool operator!=(const DrawList& o) const { return !(*this == o); }
};

}  // namespace engine
