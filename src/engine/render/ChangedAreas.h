#pragma once

#include <cstddef>
#include <vector>

#include "engine/render/DrawList.h"

namespace engine {

// A box of whole output pixels: [x, x + width) across, [y, y + height) down.
struct PixelBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool empty() const { return width <= 0 || height <= 0; }
    long area() const { return empty() ? 0 : static_cast<long>(width) * height; }
    bool overlaps(const PixelBox& o) const;
    PixelBox united(const PixelBox& o) const;
    PixelBox intersected(const PixelBox& o) const;
    bool operator==(const PixelBox& o) const {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
    bool operator!=(const PixelBox& o) const { return !(*this == o); }
};

// The box that holds everything a rectangle turned by angle degrees about its centre can cover,
// widened by a pixel on each side for rounding and smoothing at its edges.
PixelBox coveringBox(const PixelRect& rect, float angle);

// How an item was drawn: the box it covered, the picture it was drawn from, and whether that
// picture was scaled as it was drawn (clipping a stretched picture samples it a little
// differently, so a part of it would not match the whole).
struct DrawnItem {
    PixelBox box;
    const void* picture = nullptr;
    bool stretched = false;

    bool operator==(const DrawnItem& o) const {
        return box == o.box && picture == o.picture && stretched == o.stretched;
    }
};

// A frame as drawn: its items and how each one was drawn, in the list's order.
struct DrawnFrame {
    DrawList list;
    std::vector<DrawnItem> world;
    std::vector<DrawnItem> ui;
};

// The parts of the output that differ between the frame drawn last and the next one, as at most
// maxBoxes boxes. False when the whole output is to be drawn again: its size, view or background
// changed, or the changes cover most of it anyway. A box that reaches into a stretched item takes
// all of it, so the item is drawn whole and looks as it does in a whole frame.
bool changedAreas(const DrawnFrame& before, const DrawnFrame& now, std::vector<PixelBox>& out,
                  size_t maxBoxes = 4);

}  // namespace engine
