#include "engine/render/ChangedAreas.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Changes over more of the output than this are drawn as a whole frame: drawing in parts would
// save little and pay for every box's pass over the items.
constexpr double kMostOfTheOutput = 0.6;
// Past this many changed items the boxes are not worth sorting out one by one.
constexpr size_t kManyBoxes = 48;

void add(std::vector<PixelBox>& out, const PixelBox& box) {
    if (!box.empty()) {
        out.push_back(box);
    }
}

// Items the two lists share at their start and end are unchanged; in between, items at the same
// place that differ (a moved ball) give their old and new boxes, and where the count changed (a
// brick gone) every item in between does.
// An item drawn from another picture than before (its shaped copy came) counts as changed.
void compare(const std::vector<DrawItem>& before, const std::vector<DrawnItem>& beforeBoxes,
             const std::vector<DrawItem>& now, const std::vector<DrawnItem>& nowBoxes,
             std::vector<PixelBox>& out) {
    auto same = [&](size_t i, size_t j) {
        return before[i] == now[j] && beforeBoxes[i] == nowBoxes[j];
    };
    size_t shorter = std::min(before.size(), now.size());
    size_t head = 0;
    while (head < shorter && same(head, head)) {
        ++head;
    }
    size_t tail = 0;
    while (tail < shorter - head && same(before.size() - 1 - tail, now.size() - 1 - tail)) {
        ++tail;
    }
    size_t beforeCount = before.size() - head - tail;
    size_t nowCount = now.size() - head - tail;
    if (beforeCount == nowCount) {
        for (size_t i = head; i < head + nowCount; ++i) {
            if (!same(i, i)) {
                add(out, beforeBoxes[i].box);
                add(out, nowBoxes[i].box);
            }
        }
        return;
    }
    for (size_t i = head; i < head + beforeCount; ++i) {
        add(out, beforeBoxes[i].box);
    }
    for (size_t j = head; j < head + nowCount; ++j) {
        add(out, nowBoxes[j].box);
    }
}

// Joins overlapping boxes, then the pairs whose union wastes least, until maxBoxes remain.
void merge(std::vector<PixelBox>& boxes, size_t maxBoxes) {
    if (boxes.size() > kManyBoxes) {
        PixelBox all = boxes.front();
        for (const PixelBox& b : boxes) {
            all = all.united(b);
        }
        boxes.assign(1, all);
        return;
    }
    while (boxes.size() > 1) {
        size_t bestA = 0;
        size_t bestB = 0;
        long bestWaste = -1;
        for (size_t a = 0; a < boxes.size(); ++a) {
            for (size_t b = a + 1; b < boxes.size(); ++b) {
                long waste = boxes[a].overlaps(boxes[b]) ? 0
                                                         : boxes[a].united(boxes[b]).area() -
                                                               boxes[a].area() - boxes[b].area();
                if (bestWaste < 0 || waste < bestWaste) {
                    bestWaste = waste;
                    bestA = a;
                    bestB = b;
                }
            }
        }
        if (bestWaste > 0 && boxes.size() <= maxBoxes) {
            return;
        }
        boxes[bestA] = boxes[bestA].united(boxes[bestB]);
        boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(bestB));
    }
}
// Grows the boxes over every stretched item they only partly hold, until none is left.
void takeStretchedWhole(const DrawnFrame& now, std::vector<PixelBox>& boxes) {
    bool grew = true;
    while (grew) {
        grew = false;
        for (PixelBox& box : boxes) {
            for (const auto* items : {&now.world, &now.ui}) {
                for (const DrawnItem& item : *items) {
                    if (item.stretched && box.overlaps(item.box) && box.united(item.box) != box) {
                        box = box.united(item.box);
                        grew = true;
                    }
                }
            }
        }
    }
}
}  // namespace

bool PixelBox::overlaps(const PixelBox& o) const {
    return !empty() && !o.empty() && x < o.x + o.width && o.x < x + width && y < o.y + o.height &&
           o.y < y + height;
}

PixelBox PixelBox::united(const PixelBox& o) const {
    if (empty()) {
        return o;
    }
    if (o.empty()) {
        return *this;
    }
    int left = std::min(x, o.x);
    int top = std::min(y, o.y);
    int right = std::max(x + width, o.x + o.width);
    int bottom = std::max(y + height, o.y + o.height);
    return {left, top, right - left, bottom - top};
}

PixelBox PixelBox::intersected(const PixelBox& o) const {
    int left = std::max(x, o.x);
    int top = std::max(y, o.y);
    int right = std::min(x + width, o.x + o.width);
    int bottom = std::min(y + height, o.y + o.height);
    if (right <= left || bottom <= top) {
        return {};
    }
    return {left, top, right - left, bottom - top};
}

PixelBox coveringBox(const PixelRect& rect, float angle) {
    float halfWidth = rect.width * 0.5f;
    float halfHeight = rect.height * 0.5f;
    if (angle != 0.0f) {
        float radians = angle * 0.017453292f;
        float c = std::fabs(std::cos(radians));
        float s = std::fabs(std::sin(radians));
        float w = halfWidth * c + halfHeight * s;
        halfHeight = halfWidth * s + halfHeight * c;
        halfWidth = w;
    }
    float cx = rect.x + rect.width * 0.5f;
    float cy = rect.y + rect.height * 0.5f;
    int left = static_cast<int>(std::floor(cx - halfWidth)) - 1;
    int top = static_cast<int>(std::floor(cy - halfHeight)) - 1;
    int right = static_cast<int>(std::ceil(cx + halfWidth)) + 1;
    int bottom = static_cast<int>(std::ceil(cy + halfHeight)) + 1;
    return {left, top, right - left, bottom - top};
}

bool changedAreas(const DrawnFrame& before, const DrawnFrame& now, std::vector<PixelBox>& out,
                  size_t maxBoxes) {
    out.clear();
    const DrawList& a = before.list;
    const DrawList& b = now.list;
    if (a.outputWidth != b.outputWidth || a.outputHeight != b.outputHeight || !(a.view == b.view) ||
        a.background != b.background) {
        return false;
    }
    compare(a.world, before.world, b.world, now.world, out);
    compare(a.ui, before.ui, b.ui, now.ui, out);
    PixelBox output{0, 0, static_cast<int>(std::lround(b.outputWidth)),
                    static_cast<int>(std::lround(b.outputHeight))};
    for (PixelBox& box : out) {
        box = box.intersected(output);
    }
    out.erase(std::remove_if(out.begin(), out.end(), [](const PixelBox& x) { return x.empty(); }),
              out.end());
    merge(out, std::max<size_t>(1, maxBoxes));
    takeStretchedWhole(now, out);
    for (PixelBox& box : out) {
        box = box.intersected(output);
    }
    merge(out, std::max<size_t>(1, maxBoxes));
    long changed = 0;
    for (const PixelBox& box : out) {
        changed += box.area();
    }
    if (static_cast<double>(changed) > kMostOfTheOutput * static_cast<double>(output.area())) {
        out.clear();
        return false;
    }
    return true;
}

}  // namespace engine
