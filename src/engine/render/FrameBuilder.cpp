/*
 * Turns a world into a flat list of pictures, solid rectangles and texts in output pixels, without
 * touching a window. The camera is chosen first, and the layout made from it does every later
 * conversion to pixels. World components append their items to one shared vector, while small
 * records of which run belongs to whom are sorted, so the items themselves move only once.
 * Canvases follow: each outermost one is walked as a tree straight into the interface list, where
 * a later entry lies over an earlier one. Items that cannot show, such as fully transparent ones,
 * are dropped on the way.
 */
#include "engine/render/FrameBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <type_traits>

#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/World.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/UiElements.h"

namespace engine {

namespace {

// These two equal the initial values of a Camera's fields, so a world without a camera is framed
// like one with an unchanged camera at the origin.
constexpr float kDefaultAspect = 0.5625f;
constexpr float kDefaultHalfHeight = 5.0f;
// Unity's look for a button that cannot be pressed: its picture greyed and half transparent.
constexpr Color kDisabledTint{0.78f, 0.78f, 0.78f, 0.5f};
constexpr Color kPressedTint{0.78f, 0.78f, 0.78f, 1.0f};

// The component as a T (a final component class): its stamped type tells at once, without the
// cast a frame would otherwise pay for every component of every object.
template <class T>
const T* as(const Component* c) {
    // A key match is a full answer only while T can have no subclasses: a derived object would
    // carry another key and be missed.
    static_assert(std::is_final_v<T>);
    if (c->exactKey() == exactTypeKey<T>()) {
        return static_cast<const T*>(c);
    }
    // Only a component without a stamped key pays for the cast; any other key already proves it is
    // not a T.
    return c->exactKey() == nullptr ? dynamic_cast<const T*>(c) : nullptr;
}

Color multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Upright rectangles are snapped to whole pixels, so sprites stay crisp and tests can probe edges.
PixelRect centred(Vec2 centre, float width, float height, bool snap) {
    PixelRect r{centre.x - width * 0.5f, centre.y - height * 0.5f, width, height};
    // Rounds both edges, not the width, so rectangles that share an edge still meet. With x 10.4
    // and width 5.2 the edges 10.4 and 15.6 become 10 and 16, giving width 6, where rounding the
    // width alone would give 5.
    if (snap) {
        float x0 = std::round(r.x);
        float y0 = std::round(r.y);
        r = {x0, y0, std::round(r.x + width) - x0, std::round(r.y + height) - y0};
    }
    return r;
}

// Errs towards keeping: an item just outside may pass, but one that shows is not dropped. A 30 x
// 40 rectangle gets radius 25 whatever its angle, so the angle is not needed here.
bool visible(const PixelRect& r, const PixelRect& view) {
    // A rotated rectangle stays inside the circle around its centre.
    float radius = 0.5f * std::sqrt(r.width * r.width + r.height * r.height);
    float cx = r.x + r.width * 0.5f;
    float cy = r.y + r.height * 0.5f;
    return cx + radius >= view.x && cx - radius <= view.x + view.width && cy + radius >= view.y &&
           cy - radius <= view.y + view.height;
}

// One record for each component that yielded items, which are items[first] up to first + count.
// The object id and component index settle ties, because std::sort does not keep equal elements in
// place and overlapping sprites could otherwise swap.
struct Sortable {
    int order;
    float z;
    uint64_t object;
    size_t component;
    size_t first;
    size_t count;
};

void addSprite(const SpriteRenderer& r, const ViewLayout& layout, std::vector<DrawItem>& out) {
    const Sprite* sprite = r.sprite().get();
    if (sprite == nullptr || sprite->pixelsPerUnit <= 0.0f || r.color().a <= 0.0f) {
        return;
    }
    const Transform& t = r.transform();
    Vec3 scale = t.lossyScale();
    float ppu = layout.pixelsPerUnit();
    // Picture pixels become world units, then output pixels: 64 pixels at 32 per unit, scaled by
    // 1.5 and shown at 100 pixels per unit, come out 300 wide. The sign of the scale is dropped
    // here and returns as a flip below.
    float width = sprite->width / sprite->pixelsPerUnit * std::fabs(scale.x) * ppu;
    float height = sprite->height / sprite->pixelsPerUnit * std::fabs(scale.y) * ppu;
    if (width <= 0.0f || height <= 0.0f) {
        return;
    }
    DrawItem item;
    item.kind = DrawItem::Kind::Sprite;
    item.sprite = sprite;
    item.angle = -t.rotation().eulerZ();
    // Snapping is asked for only at exactly zero, so a tiny rounding remainder in the rotation
    // would otherwise leave an upright sprite off the pixel grid.
    if (std::fabs(item.angle) < 0.01f) {
        item.angle = 0.0f;
    }
    item.dst = centred(layout.worldToPixel(t.position().xy()), width, height, item.angle == 0.0f);
    // A negative scale mirrors the picture and so does the flag; with both set they cancel out.
    item.flipX = (scale.x < 0.0f) != r.flipX_;
    item.flipY = scale.y < 0.0f;
    item.steady = true;
    item.color = r.color();
    if (visible(item.dst, layout.view())) {
        out.push_back(std::move(item));
    }
}

void addParticles(const ParticleSystem& ps, const ViewLayout& layout, std::vector<DrawItem>& out) {
    const Sprite* sprite = ps.sprite_.get();
    float ppu = layout.pixelsPerUnit();
    // Particles in world space already hold final positions. For the others the object's position
    // is added, but its rotation and scale are not applied to them.
    Vec2 origin = ps.worldSpace_ ? Vec2{} : ps.transform().position().xy();
    // A particle's size is its height, and the width follows the picture: a 20 x 10 sprite at size
    // 0.5 and 100 pixels per unit covers 100 x 50. The height test avoids a division by zero.
    float aspect = sprite != nullptr && sprite->height > 0
                       ? float(sprite->width) / float(sprite->height)
                       : 1.0f;
    for (const auto& p : ps.particles()) {
        const Color color = ps.colorOf(p);
        const float size = ps.sizeOf(p);
        if (color.a <= 0.0f || size <= 0.0f) {
            continue;
        }
        DrawItem item;
        item.kind = sprite != nullptr ? DrawItem::Kind::Sprite : DrawItem::Kind::Solid;
        item.sprite = sprite;
        // A particle's picture points its top along the particle's heading.
        item.angle = 90.0f - p.rotation * 57.29578f;
        float height = size * ppu;
        // Not snapped even when upright, since rounding would make slow or shrinking particles
        // jump by whole pixels.
        item.dst =
            centred(layout.worldToPixel(origin + p.position), height * aspect, height, false);
        item.color = color;
        if (visible(item.dst, layout.view())) {
            out.push_back(std::move(item));
        }
    }
}

// Any other text, the empty one included, means centred; the comparison is case sensitive.
DrawItem::Align alignOf(const std::string& a) {
    if (a == "left") {
        return DrawItem::Align::Left;
    }
    return a == "right" ? DrawItem::Align::Right : DrawItem::Align::Center;
}

void addUi(GameObject& o, const UiPlacement& placement, const ViewLayout& layout,
           std::vector<DrawItem>& out) {
    UiRect canvasRect = placement.rect();
    // Canvas y grows upwards and pixel y downwards, so the top left corner comes from y + height
    // and the bottom right from y. Swapping them would give a negative height.
    Vec2 a = layout.canvasToPixel({canvasRect.x, canvasRect.y + canvasRect.height});
    Vec2 b = layout.canvasToPixel({canvasRect.x + canvasRect.width, canvasRect.y});
    float rotation = o.transform().rotation().eulerZ();
    float angle = std::fabs(rotation) < 0.01f ? 0.0f : -rotation;
    PixelRect rect{a.x, a.y, b.x - a.x, b.y - a.y};
    if (angle == 0.0f) {
        rect = centred({(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f}, rect.width, rect.height, true);
    }
    if (const auto* image = o.getComponent<Image>()) {
        Color color = image->color();
        // A button shows its state only by tinting the image on the same object. Disabled wins
        // over pressed, and the tint multiplies: an image with alpha 0.8 drops to 0.4 when
        // disabled.
        if (const auto* button = o.getComponent<Button>()) {
            if (!button->interactable()) {
                color = multiply(color, kDisabledTint);
            } else if (button->pressed()) {
                color = multiply(color, kPressedTint);
            }
        }
        if (color.a > 0.0f && image->fillAmount() > 0.0f) {
            DrawItem item;
            item.kind = image->sprite() ? DrawItem::Kind::Sprite : DrawItem::Kind::Solid;
            item.sprite = image->sprite().get();
            item.dst = rect;
            item.fill = image->fillAmount();
            item.angle = angle;
            item.steady = true;
            item.color = color;
            out.push_back(std::move(item));
        }
    }
    // Added after the image, so an object that has both shows its text on top.
    if (const auto* text = o.getComponent<Text>()) {
        if (!text->text().empty() && text->color().a > 0.0f && text->fontSize_ > 0.0f) {
            DrawItem item;
            item.kind = DrawItem::Kind::Text;
            item.dst = rect;
            item.angle = angle;
            item.color = text->color();
            item.text = text->text();
            // Scaling an element scales its text with it, as a panel that pops in shows.
            item.fontPixels =
                std::round(text->fontSize_ * layout.canvasScale() * std::fabs(placement.scale.y));
            item.align = alignOf(text->alignment_);
            item.bold = text->bold_;
            // Text scaled to almost nothing is left out: size 40 at canvas scale 0.5 in a panel
            // scaled to 0.02 gives 0.4 pixels, which rounds to 0.
            if (item.fontPixels >= 1.0f) {
                out.push_back(std::move(item));
            }
        }
    }
}

// Depth first, so children lie over their parent and later siblings over earlier ones.
void addUiTree(GameObject& o, const UiPlacement& placement, const ViewLayout& layout,
               std::vector<DrawItem>& out) {
    addUi(o, placement, layout, out);
    for (GameObject* child : o.transform().children()) {
        // An inactive child hides its whole subtree. Its own flag is enough, because the walk only
        // gets here through active parents.
        if (child->activeSelf()) {
            addUiTree(*child, placeChild(placement, *child), layout, out);
        }
    }
}

// Starts at the parent, so an object's own canvas does not count. A nested canvas is drawn by the
// walk of the outer one; listing it as a root too would draw it twice.
bool underCanvas(const GameObject& o) {
    for (GameObject* p = o.transform().parent(); p != nullptr; p = p->transform().parent()) {
        if (p->getComponent<Canvas>() != nullptr) {
            return true;
        }
    }
    return false;
}

}  // namespace

const Camera* mainCamera(const World& world) {
    for (const auto& o : world.objects()) {
        if (!o->activeInHierarchy()) {
            continue;
        }
        if (const Camera* c = o->getComponent<Camera>()) {
            return c;
        }
    }
    return nullptr;
}

namespace {
ViewLayout layoutThrough(const Camera* camera, float outputWidth, float outputHeight) {
    float aspect = camera != nullptr ? camera->aspect() : kDefaultAspect;
    ViewLayout layout(outputWidth, outputHeight, aspect);
    if (camera != nullptr) {
        float left = 0.0f;
        float bottom = 0.0f;
        float width = 0.0f;
        float height = 0.0f;
        camera->viewRect(left, bottom, width, height);
        layout.setWorldRect(left, bottom, width, height);
    } else {
        float height = kDefaultHalfHeight * 2.0f;
        // Centred on the origin: left -2.8125, bottom -5, width 5.625, height 10.
        layout.setWorldRect(-height * kDefaultAspect * 0.5f, -kDefaultHalfHeight,
                            height * kDefaultAspect, height);
    }
    return layout;
}
}  // namespace

ViewLayout viewLayoutFor(const World& world, float outputWidth, float outputHeight) {
    return layoutThrough(mainCamera(world), outputWidth, outputHeight);
}

DrawList buildDrawList(const World& world, float outputWidth, float outputHeight) {
    DrawList list;
    list.outputWidth = outputWidth;
    list.outputHeight = outputHeight;
    const Camera* camera = mainCamera(world);
    ViewLayout layout = layoutThrough(camera, outputWidth, outputHeight);
    list.view = layout.view();
    list.background = camera != nullptr ? camera->background() : Color{0, 0, 0, 1};

    std::vector<Sortable> keys;
    std::vector<DrawItem> items;
    for (const auto& o : world.objects()) {
        if (!o->activeInHierarchy()) {
            continue;
        }
        const auto& components = o->components();
        for (size_t k = 0; k < components.size(); ++k) {
            const Component* c = components[k].get();
            size_t first = items.size();
            int order = 0;
            if (const auto* sr = as<SpriteRenderer>(c)) {
                addSprite(*sr, layout, items);
                order = sr->order();
            } else if (const auto* ps = as<ParticleSystem>(c)) {
                addParticles(*ps, layout, items);
                order = ps->order_;
            } else {
                continue;
            }
            // A component that added nothing gets no record, so each record stands for a run of at
            // least one item.
            if (items.size() > first) {
                keys.push_back(
                    {order, o->transform().position().z, o->id(), k, first, items.size() - first});
            }
        }
    }
    std::sort(keys.begin(), keys.end(), [](const Sortable& a, const Sortable& b) {
        if (a.order != b.order) {
            return a.order < b.order;
        }
        // Compared exactly on purpose: treating nearly equal depths as equal would break the
        // consistent ordering std::sort relies on.
        if (a.z != b.z) {
            return a.z > b.z;
        }
        return a.object != b.object ? a.object < b.object : a.component < b.component;
    });
    list.world.reserve(items.size());
    // The runs do not overlap, so each item is moved from once, and a system's particles keep
    // their own order. The items vector must not be read after this.
    for (const Sortable& key : keys) {
        for (size_t i = 0; i < key.count; ++i) {
            list.world.push_back(std::move(items[key.first + i]));
        }
    }

    std::vector<std::pair<GameObject*, int>> canvases;
    for (const auto& o : world.objects()) {
        const Canvas* canvas = o->getComponent<Canvas>();
        if (canvas != nullptr && o->activeInHierarchy() && !underCanvas(*o)) {
            canvases.emplace_back(o.get(), canvas->order_);
        }
    }
    // Stable, so canvases of equal order stay in the world's object order and the later one lies
    // on top.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const auto& a, const auto& b) { return a.second < b.second; });
    for (auto& [canvas, order] : canvases) {
        addUiTree(*canvas, canvasPlacement(), layout, list.ui);
    }
    return list;
}

}  // namespace engine
