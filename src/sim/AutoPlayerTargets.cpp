/*
 * Gathers what a ball can strike in a level and keeps it cheap to query while many shots are
 * traced in a frame. A rebuild measures each tagged object's collider once and files it as still
 * or moving; after that, still targets have only their positions read again, while movers also get
 * a velocity from successive frames. The still ones are sorted into height bands, cached by frame
 * number, and hold pointers into the target list, so whatever changes that list must also void the
 * cache. A separate small cache keeps the objects of one tag and checks the world's look-up epoch
 * before doing any work.
 */
#include "sim/AutoPlayerTargets.h"

#include <algorithm>

#include "engine/physics/Collider2D.h"
#include "engine/scene/World.h"
#include "game/core/LevelTargets.h"
#include "game/core/Tags.h"
#include "game/variants/MovingBrick.h"

namespace sim {

namespace {

// The collider's extent in the object's local units, before its scale.
bool localExtent(const engine::GameObject& o, engine::Vec2& half, engine::Vec2& offset,
                 const engine::Collider2D*& collider) {
    // The first kind found wins: an object with both a box and a circle is measured by its box
    // alone.
    if (auto* box = o.getComponent<engine::BoxCollider2D>()) {
        half = box->size() * 0.5f;
        offset = box->offset();
        collider = box;
        return true;
    }
    if (auto* circle = o.getComponent<engine::CircleCollider2D>()) {
        half = {circle->radius(), circle->radius()};
        offset = circle->offset();
        collider = circle;
        return true;
    }
    if (auto* polygon = o.getComponent<engine::PolygonCollider2D>()) {
        if (polygon->points().empty()) {
            return false;
        }
        // A polygon is reduced to its bounding box. Points spanning (0,0) to (2,1) give a half
        // size of (1,0.5), and the offset moves by (1,0.5) to the middle of that span.
        engine::Vec2 lo = polygon->points().front();
        engine::Vec2 hi = lo;
        for (engine::Vec2 p : polygon->points()) {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        }
        half = (hi - lo) * 0.5f;
        offset = polygon->offset() + (hi + lo) * 0.5f;
        collider = polygon;
        return true;
    }
    return false;
}

template <class Interface>
const Interface* findInterface(const engine::GameObject& o) {
    for (const auto& c : o.components()) {
        if (auto* i = dynamic_cast<const Interface*>(c.get())) {
            return i;
        }
    }
    return nullptr;
}

}  // namespace

// The handle is tested first because it goes null once the object is gone. A switch with no lamp
// found counts as wanted.
bool Target::wanted() const {
    const engine::GameObject* o = object.get();
    if (o == nullptr || o->isBeingRemoved() || kind == Kind::Unbreakable) {
        return false;
    }
    return kind != Kind::Switch || lamp == nullptr || lamp->getOnOff() == 0;
}

bool Target::passable() const {
    return collider != nullptr && collider->isTrigger();
}

void TargetCache::rebuild(engine::World& world) {
    still_.clear();
    moving_.clear();
    world_ = &world;
    // The old boxes point into the lists just cleared, so the layout must be measured again even
    // within the same frame.
    boxesFrame_ = -1;
    auto add = [&](const char* tag, Target::Kind kind) {
        for (engine::GameObject* o : world.findAllWithTag(tag)) {
            Target t;
            engine::Vec2 half;
            engine::Vec2 offset;
            if (!localExtent(*o, half, offset, t.collider)) {
                continue;
            }
            const engine::Vec3 scale = o->transform().lossyScale();
            t.object = o->ref();
            t.kind = kind;
            // A mirrored object has a negative scale: the size takes its absolute value, but the
            // offset keeps the sign. With scale x at -2, a half width of 0.5 becomes 1 and an
            // offset of 0.25 becomes -0.5.
            t.half = {half.x * std::abs(scale.x), half.y * std::abs(scale.y)};
            t.offset = {offset.x * scale.x, offset.y * scale.y};
            t.lamp = kind == Target::Kind::Switch ? findInterface<SwitchTarget>(*o) : nullptr;
            t.moves = kind == Target::Kind::Boss || o->getComponent<MovingBrick>() != nullptr;
            (t.moves ? moving_ : still_).push_back(t);
        }
    };
    for (const char* tag : core::kBrickTags) {
        add(tag, Target::Kind::Brick);
    }
    add("BrickU", Target::Kind::Unbreakable);
    add("Switch", Target::Kind::Switch);
    add("Diamond", Target::Kind::Diamond);
    add("Boss", Target::Kind::Boss);
}

void TargetCache::prune() {
    auto gone = [](const Target& t) {
        const engine::GameObject* o = t.object.get();
        return o == nullptr || o->isBeingRemoved();
    };
    still_.erase(std::remove_if(still_.begin(), still_.end(), gone), still_.end());
    // Erasing shifts the remaining targets in memory, which would leave the layout's pointers on
    // the wrong ones.
    boxesFrame_ = -1;
    moving_.erase(std::remove_if(moving_.begin(), moving_.end(), gone), moving_.end());
}

void TargetCache::trackMovers(float frameSeconds) {
    if (frameSeconds <= 0.0f) {
        return;
    }
    for (Target& t : moving_) {
        const engine::GameObject* o = t.object.get();
        if (o == nullptr) {
            continue;
        }
        const engine::Vec3 p = o->transform().position();
        const engine::Vec2 now{p.x, p.y};
        // The first sighting only records a position, so velocity stays zero until the second.
        // Moving from x 3.0 to 3.1 in 0.05 seconds gives 2 per second.
        if (t.seen) {
            t.velocity = (now - t.lastSeen) / frameSeconds;
        }
        t.lastSeen = now;
        t.seen = true;
    }
}

const TargetCache::StillLayout& TargetCache::stillLayout() const {
    const int64_t frame = world_ != nullptr ? world_->time().frameCount() : 0;
    if (boxesFrame_ == frame) {
        return layout_;
    }
    std::vector<StillBox>& boxes = layout_.boxes;
    boxes.clear();
    layout_.bands.clear();
    layout_.anyPassable = false;
    for (const Target& t : still_) {
        const engine::GameObject* o = t.object.get();
        if (o == nullptr || o->isBeingRemoved()) {
            continue;
        }
        layout_.anyPassable = layout_.anyPassable || t.passable();
        const engine::Vec3 at = o->transform().position();
        // The order is taken before sorting, so it keeps the listing order that settles ties
        // between equally near targets.
        boxes.push_back({{at.x + t.offset.x, at.y + t.offset.y},
                         t.half,
                         &t,
                         static_cast<uint32_t>(boxes.size())});
    }
    std::sort(boxes.begin(), boxes.end(), [](const StillBox& a, const StillBox& b) {
        const float la = a.centre.y - a.half.y;
        const float lb = b.centre.y - b.half.y;
        return la != lb ? la < lb : a.order < b.order;
    });
    for (uint32_t i = 0; i < boxes.size(); ++i) {
        const float lo = boxes[i].centre.y - boxes[i].half.y;
        const float hi = boxes[i].centre.y + boxes[i].half.y;
        // Bands come out separate and rising, which lets a trace stop at the first row out of
        // reach. Heights 1.0 to 1.5 and 1.4 to 1.9 merge into one band; a box starting at 2.0
        // opens the next.
        if (layout_.bands.empty() || lo > layout_.bands.back().hi) {
            layout_.bands.push_back({lo, hi, i, i + 1});
        } else {
            Band& band = layout_.bands.back();
            // An earlier, taller box may reach above this one, so the top never shrinks.
            band.hi = std::max(band.hi, hi);
            band.end = i + 1;
        }
    }
    boxesFrame_ = frame;
    return layout_;
}

int TargetCache::wantedLeft() const {
    int n = 0;
    forEach([&n](const Target& t) { n += t.wanted() ? 1 : 0; });
    return n;
}

const std::vector<engine::Ref<engine::GameObject>>& TaggedObjects::get(engine::World& world) {
    // Nothing was created, removed, retagged, shown or hidden since the last call.
    if (world_ == &world && epoch_ == world.lookupEpoch()) {
        return objects_;
    }
    world_ = &world;
    epoch_ = world.lookupEpoch();
    const int count = world.countWithTag(tag_);
    bool stale = count != count_;
    for (const auto& r : objects_) {
        // A null handle reveals a swap that the count misses, such as one object removed and
        // another added.
        stale = stale || r.get() == nullptr;
    }
    if (stale) {
        objects_.clear();
        for (engine::GameObject* o : world.findAllWithTag(tag_)) {
            objects_.push_back(o->ref());
        }
        count_ = count;
    }
    return objects_;
}

}  // namespace sim
