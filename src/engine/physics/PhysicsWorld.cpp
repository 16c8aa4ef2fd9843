#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>
#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

// Ties one object to its body and remembers what that body was last built from and synced to. The
// built and synced fields are compared with the object's present state to find the least work
// needed.
struct PhysicsWorld::Record {
    GameObject* object = nullptr;
    Ref<GameObject> ref;
    Rigidbody2D* rigidbody = nullptr;
    std::vector<Collider2D*> colliders;
    b2Body* body = nullptr;
    bool enabled = true;
    bool fixturesDirty = true;
    bool rebuildBody = false;
    Vec3 builtScale{};
    int builtLayer = -1;
    b2BodyType builtType = b2_staticBody;
    Vec2 syncedPosition{};
    float syncedAngle = 0.0f;
    uint64_t syncedStamp = 0;
    uint64_t seq = 0;     // creation order
    bool queued = false;  // in the list of changed records
    // The last rotation turned into an angle, and that angle: most bodies keep their rotation
    // while they move, so the angle is not worked out again.
    Quat angleFrom{0.0f, 0.0f, 0.0f, 0.0f};
    float angle = 0.0f;

    float angleOf() {
        const Quat q = object->transform().rotation();
        if (!(q == angleFrom)) {
            angleFrom = q;
            // The factor turns degrees into the radians Box2D uses: 90 becomes about 1.5708.
            angle = q.eulerZ() * 0.017453292f;
        }
        return angle;
    }
};

namespace {
Collider2D* colliderOf(b2Fixture* f) {
    // buildFixtures stores the collider's address in each fixture, and this reads it back.
    return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}

// A fixture carries its object's layer in Box2D's group index, which only Box2D's own contact
// filter reads, and ours replaces it. A layer outside the matrix meets every other, as
// layersCollide has it.
int16 fixtureLayer(int layer) {
    return layer >= 0 && layer < PhysicsWorld::kLayers ? static_cast<int16>(layer) : int16(-1);
}

b2BodyType toBox2d(BodyType t) {
    switch (t) {
        case BodyType::Dynamic:
            return b2_dynamicBody;
        case BodyType::Kinematic:
            return b2_kinematicBody;
        case BodyType::Static:
            return b2_staticBody;
    }
    return b2_staticBody;
}

// Box2D aborts on a degenerate polygon, so outlines are checked first: 3 to 8 points, all turns
// the same way, with a real area.
bool convexOutline(const std::vector<b2Vec2>& pts) {
    size_t n = pts.size();
    if (n < 3 || n > b2_maxPolygonVertices) {
        return false;
    }
    float sign = 0.0f;
    float area = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        b2Vec2 a = pts[i];
        b2Vec2 b = pts[(i + 1) % n];
        b2Vec2 c = pts[(i + 2) % n];
        // Compares the turn at each corner, wrapping past the end, so both clockwise and
        // counter-clockwise outlines pass. A unit square going counter-clockwise gives 1 at each
        // corner.
        float cross = b2Cross(b - a, c - b);
        // A turn near zero is refused too, which rules out repeated points and three points on one
        // line.
        if (std::fabs(cross) < 1e-6f || (sign != 0.0f && cross * sign < 0.0f)) {
            return false;
        }
        sign = cross;
        // Sums to twice the enclosed area, 2 for the unit square, so the limit below applies to
        // the doubled value.
        area += b2Cross(a, b);
    }
    return std::fabs(area) > 1e-4f;
}

}  // namespace

// Records contacts as Box2D reports them in the middle of a step, when the world is locked and
// bodies must not be created or destroyed. Nothing is delivered from here.
class PhysicsWorld::Listener : public b2ContactListener {
  public:
    explicit Listener(PhysicsWorld& physics) : physics_(physics) {}
    void BeginContact(b2Contact* contact) override {
        Collider2D* a = colliderOf(contact->GetFixtureA());
        Collider2D* b = colliderOf(contact->GetFixtureB());
        if (a == nullptr || b == nullptr) {
            return;
        }
        ContactEvent e;
        e.a = a->gameObject().ref();
        e.b = b->gameObject().ref();
        e.trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
        b2WorldManifold manifold;
        contact->GetWorldManifold(&manifold);
        // Box2D computes no contact points for sensors, so a trigger event reports the position of
        // the first fixture's body instead.
        if (contact->GetManifold()->pointCount > 0) {
            e.point = {manifold.points[0].x, manifold.points[0].y};
        } else {
            b2Vec2 pa = contact->GetFixtureA()->GetBody()->GetPosition();
            e.point = {pa.x, pa.y};
        }
        e.normal = {manifold.normal.x, manifold.normal.y};
        physics_.contacts_.push_back(std::move(e));
    }

  private:
    PhysicsWorld& physics_;
};

class PhysicsWorld::Filter : public b2ContactFilter {
  public:
    explicit Filter(PhysicsWorld& physics) : physics_(physics) {}
    // Each fixture carries its object's layer, brought up to date before every step, so the pairs
    // Box2D finds are settled without a visit to the objects.
    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
        if (fa->GetUserData().pointer == 0 || fb->GetUserData().pointer == 0) {
            return false;
        }
        return physics_.layersCollide(fa->GetFilterData().groupIndex,
                                      fb->GetFilterData().groupIndex);
    }

  private:
    PhysicsWorld& physics_;
};

PhysicsWorld::PhysicsWorld()
    : world_(std::make_unique<b2World>(b2Vec2(0.0f, -9.81f))),
      listener_(std::make_unique<Listener>(*this)),
      filter_(std::make_unique<Filter>(*this)) {
    // All bits set: every pair of layers collides until a setting turns it off.
    collideMask_.fill(0xffffffffu);
    world_->SetContactListener(listener_.get());
    world_->SetContactFilter(filter_.get());
}

// The listener and filter are declared after world_ and so destroyed before it; detaching them
// keeps the world from holding pointers to freed objects.
PhysicsWorld::~PhysicsWorld() {
    world_->SetContactListener(nullptr);
    world_->SetContactFilter(nullptr);
}

void PhysicsWorld::setGravity(Vec2 g) {
    world_->SetGravity({g.x, g.y});
}

Vec2 PhysicsWorld::gravity() const {
    b2Vec2 g = world_->GetGravity();
    return {g.x, g.y};
}

// Keeps the table symmetric: ignoring 11 and 8 clears bit 8 of entry 11 and bit 11 of entry 8.
// Layers outside 0 to 31 are ignored, so the -1 of an unknown name changes nothing.
void PhysicsWorld::setLayersCollide(int a, int b, bool collide) {
    if (a < 0 || b < 0 || a >= kLayers || b >= kLayers) {
        return;
    }
    if (collide) {
        collideMask_[a] |= 1u << b;
        collideMask_[b] |= 1u << a;
    } else {
        collideMask_[a] &= ~(1u << b);
        collideMask_[b] &= ~(1u << a);
    }
}

bool PhysicsWorld::layersCollide(int a, int b) const {
    if (a < 0 || b < 0 || a >= kLayers || b >= kLayers) {
        // A layer outside the table has no bits to consult and collides with everything.
        return true;
    }
    return (collideMask_[a] >> b) & 1u;
}

int PhysicsWorld::layerByName(const std::string& name) const {
    auto it = layerNames_.find(name);
    return it == layerNames_.end() ? -1 : it->second;
}

void PhysicsWorld::loadLayerSettings(const nlohmann::json& settings) {
    // Names are loaded before the ignore pairs, which may refer to them.
    if (settings.contains("layers")) {
        for (auto it = settings["layers"].begin(); it != settings["layers"].end(); ++it) {
            layerNames_[it.key()] = it.value().get<int>();
        }
    }
    // Accepts a layer number as it is or looks up a name; an unknown name is logged and yields -1,
    // which setLayersCollide drops.
    auto layerOf = [this](const nlohmann::json& v) {
        if (v.is_number_integer()) {
            return v.get<int>();
        }
        int n = layerByName(v.get<std::string>());
        if (n < 0) {
            Log::warn("physics: unknown layer \"" + v.get<std::string>() +
                      "\" in the layer settings");
        }
        return n;
    };
    if (settings.contains("ignore")) {
        for (const auto& pair : settings["ignore"]) {
            if (pair.is_array() && pair.size() == 2) {
                setLayersCollide(layerOf(pair[0]), layerOf(pair[1]), false);
            }
        }
    }
}

PhysicsWorld::Record& PhysicsWorld::recordFor(GameObject& o) {
    auto it = records_.find(&o);
    if (it != records_.end()) {
        return *it->second;
    }
    auto r = std::make_unique<Record>();
    r->object = &o;
    r->ref = o.ref();
    r->seq = nextSeq_++;
    Record* raw = r.get();
    records_.emplace(&o, std::move(r));
    // Flag and count make the object's transform, and those above it, report moves to
    // objectChanged. objectRemoved takes both back.
    o.transform().hasBody_ = true;
    o.transform().countBodies(1);
    queue(*raw);
    return *raw;
}

void PhysicsWorld::queue(Record& r) {
    // Records with a rigid body are looked at every step anyway.
    if (!r.queued && r.rigidbody == nullptr) {
        // The flag mirrors membership in changed_, so a record is listed at most once however
        // often it changes.
        r.queued = true;
        changed_.push_back(&r);
    }
}

void PhysicsWorld::objectChanged(GameObject& o) {
    // A body being written back is looked at every step anyway.
    if (&o == writingBack_) {
        return;
    }
    auto it = records_.find(&o);
    if (it != records_.end()) {
        queue(*it->second);
    }
}

PhysicsWorld::Role PhysicsWorld::roleOf(Component& c) {
    // A component's class settles its role, so the casts run once per class, not per component.
    const void* key = c.exactKey();
    if (key != nullptr) {
        auto it = roles_.find(key);
        if (it != roles_.end()) {
            return it->second;
        }
    }
    const Role role = dynamic_cast<Rigidbody2D*>(&c) != nullptr  ? Role::Body
                      : dynamic_cast<Collider2D*>(&c) != nullptr ? Role::Collider
                                                                 : Role::None;
    // A component without a key is cast afresh on each call, as there is nothing to cache its role
    // under.
    if (key != nullptr) {
        roles_.emplace(key, role);
    }
    return role;
}

void PhysicsWorld::addComponent(Component& c) {
    const Role role = roleOf(c);
    if (role == Role::None) {
        return;
    }
    if (role == Role::Body) {
        auto* rb = static_cast<Rigidbody2D*>(&c);
        Record& r = recordFor(c.gameObject());
        if (r.rigidbody == nullptr) {
            // Inserted by creation order rather than appended: an old record may gain its rigid
            // body late, and syncChanged merges this list on the assumption that it is sorted.
            auto at =
                std::upper_bound(moving_.begin(), moving_.end(), &r,
                                 [](const Record* a, const Record* b) { return a->seq < b->seq; });
            moving_.insert(at, &r);
        }
        r.rigidbody = rb;
        rb->physics_ = this;
        // An existing static body cannot simply be kept, since the rigid body's settings are
        // applied when a body is created.
        r.rebuildBody = true;
    } else {
        auto* col = static_cast<Collider2D*>(&c);
        Record& r = recordFor(c.gameObject());
        r.colliders.push_back(col);
        col->physics_ = this;
        r.fixturesDirty = true;
        queue(r);
    }
}

void PhysicsWorld::removeComponent(Component& c) {
    auto it = records_.find(&c.gameObject());
    if (it == records_.end()) {
        return;
    }
    Record& r = *it->second;
    if (r.rigidbody == &c) {
        r.rigidbody = nullptr;
        r.rebuildBody = true;
        moving_.erase(std::find(moving_.begin(), moving_.end(), &r));
    }
    auto col = std::find(r.colliders.begin(), r.colliders.end(), &c);
    if (col != r.colliders.end()) {
        // Its fixture goes now: the rebuild before the next step knows only the colliders left,
        // and a fixture left behind would hand contacts to a collider that is gone.
        if ((*col)->fixture_ != nullptr && r.body != nullptr) {
            r.body->DestroyFixture(static_cast<b2Fixture*>((*col)->fixture_));
        }
        (*col)->fixture_ = nullptr;
        (*col)->physics_ = nullptr;
        r.colliders.erase(col);
        r.fixturesDirty = true;
    }
    queue(r);
}

void PhysicsWorld::objectRemoved(GameObject& o) {
    auto it = records_.find(&o);
    if (it == records_.end()) {
        return;
    }
    Record* r = it->second.get();
    // Goes first, while the record still knows its rigid body and colliders, whose pointers into
    // Box2D have to be cleared.
    destroyBody(*r);
    if (r->rigidbody != nullptr) {
        moving_.erase(std::find(moving_.begin(), moving_.end(), r));
    }
    if (r->queued) {
        changed_.erase(std::find(changed_.begin(), changed_.end(), r));
    }
    o.transform().hasBody_ = false;
    o.transform().countBodies(-1);
    // Frees the record, so its raw pointers had to leave moving_ and changed_ before this.
    records_.erase(it);
}

void PhysicsWorld::markDirty(GameObject& o) {
    auto it = records_.find(&o);
    if (it != records_.end()) {
        it->second->fixturesDirty = true;
        queue(*it->second);
    }
}

void PhysicsWorld::destroyBody(Record& r) {
    if (r.body != nullptr) {
        if (r.rigidbody != nullptr) {
            b2Vec2 v = r.body->GetLinearVelocity();
            r.rigidbody->velocity_ = {v.x, v.y};
            r.rigidbody->body_ = nullptr;
        }
        for (Collider2D* c : r.colliders) {
            c->fixture_ = nullptr;
        }
        if (watcher_ != nullptr) {
            watcher_->destroying(*r.body);
        }
        world_->DestroyBody(r.body);
        r.body = nullptr;
    }
}

void PhysicsWorld::buildBody(Record& r) {
    destroyBody(r);
    b2BodyDef def;
    Vec3 p = r.object->transform().position();
    def.position = {p.x, p.y};
    def.angle = r.angleOf();
    def.type = r.rigidbody != nullptr ? toBox2d(r.rigidbody->bodyType_) : b2_staticBody;
    if (r.rigidbody != nullptr) {
        def.gravityScale = r.rigidbody->gravityScale_;
        def.fixedRotation = r.rigidbody->freezeRotation_;
        def.bullet = r.rigidbody->continuous_;
        def.linearVelocity = {r.rigidbody->velocity_.x, r.rigidbody->velocity_.y};
        // A ball that falls asleep stops for good; the game keeps its speed itself.
        def.allowSleep = false;
    }
    def.userData.pointer = reinterpret_cast<uintptr_t>(&r);
    r.body = world_->CreateBody(&def);
    r.builtType = def.type;
    r.syncedPosition = {p.x, p.y};
    r.syncedAngle = def.angle;
    // The body starts at the current pose; noting its stamp spares syncRecord from setting the
    // same transform again.
    r.syncedStamp = r.object->transform().poseStamp();
    if (r.rigidbody != nullptr) {
        r.rigidbody->body_ = r.body;
    }
    r.rebuildBody = false;
    // A new body has no fixtures, so syncRecord goes on to buildFixtures.
    r.fixturesDirty = true;
}

void PhysicsWorld::buildFixtures(Record& r) {
    for (Collider2D* c : r.colliders) {
        if (c->fixture_ != nullptr) {
            r.body->DestroyFixture(static_cast<b2Fixture*>(c->fixture_));
            c->fixture_ = nullptr;
        }
    }
    Vec3 s = r.object->transform().lossyScale();
    float sx = std::fabs(s.x);
    float sy = std::fabs(s.y);
    for (Collider2D* c : r.colliders) {
        b2FixtureDef def;
        def.isSensor = c->isTrigger_;
        def.friction = c->friction_;
        def.restitution = c->bounciness_;
        // With the default threshold slow balls stop bouncing and slide along walls.
        def.restitutionThreshold = 0.0f;
        def.density = 1.0f;
        def.userData.pointer = reinterpret_cast<uintptr_t>(c);
        def.filter.groupIndex = fixtureLayer(r.object->layer());
        b2Vec2 center{c->offset_.x * s.x, c->offset_.y * s.y};
        b2PolygonShape poly;
        b2CircleShape circle;
        if (auto* box = dynamic_cast<BoxCollider2D*>(c)) {
            float hx = std::max(box->size_.x * sx * 0.5f, 0.005f);
            float hy = std::max(box->size_.y * sy * 0.5f, 0.005f);
            poly.SetAsBox(hx, hy, center, 0.0f);
            def.shape = &poly;
        } else if (auto* round = dynamic_cast<CircleCollider2D*>(c)) {
            circle.m_radius = std::max(round->radius_ * std::max(sx, sy), 0.005f);
            circle.m_p = center;
            def.shape = &circle;
        } else if (auto* polygon = dynamic_cast<PolygonCollider2D*>(c)) {
            std::vector<b2Vec2> pts;
            for (Vec2 q : polygon->points_) {
                pts.push_back({q.x * s.x + center.x, q.y * s.y + center.y});
            }
            if (!convexOutline(pts)) {
                Log::warn("physics: polygon collider on \"" + r.object->name() +
                          "\" needs 3 to 8 points of a convex outline");
                continue;
            }
            poly.Set(pts.data(), int(pts.size()));
            def.shape = &poly;
        } else {
            continue;
        }
        c->fixture_ = r.body->CreateFixture(&def);
    }
    if (r.builtType == b2_dynamicBody) {
        r.body->ResetMassData();
    }
    r.builtScale = s;
    r.builtLayer = r.object->layer();
    r.fixturesDirty = false;
    if (watcher_ != nullptr) {
        watcher_->fixturesBuilt(*r.body);
    }
}

void PhysicsWorld::syncRecord(Record& r) {
    GameObject& o = *r.object;
    bool wanted = o.activeInHierarchy() && (r.rigidbody != nullptr || !r.colliders.empty()) &&
                  (r.rigidbody == nullptr || r.rigidbody->simulated_);
    if (!wanted) {
        if (r.body != nullptr && r.body->IsEnabled()) {
            r.body->SetEnabled(false);
        }
        r.enabled = false;
        return;
    }
    // Most bodies (walls, bricks) do not change between steps; they cost one comparison here.
    uint64_t stamp = o.transform().poseStamp();
    if (r.body != nullptr && !r.rebuildBody && !r.fixturesDirty && stamp == r.syncedStamp &&
        o.layer() == r.builtLayer && r.enabled &&
        (r.rigidbody == nullptr || toBox2d(r.rigidbody->bodyType_) == r.builtType)) {
        return;
    }
    if (r.body == nullptr || r.rebuildBody) {
        buildBody(r);
    }
    r.enabled = true;
    if (!r.body->IsEnabled()) {
        r.body->SetEnabled(true);
    }
    if (r.rigidbody != nullptr && toBox2d(r.rigidbody->bodyType_) != r.builtType) {
        r.builtType = toBox2d(r.rigidbody->bodyType_);
        r.body->SetType(r.builtType);
    }
    if (stamp != r.syncedStamp) {
        Vec3 p = o.transform().position();
        float angle = r.angleOf();
        if (p.x != r.syncedPosition.x || p.y != r.syncedPosition.y || angle != r.syncedAngle) {
            r.body->SetTransform({p.x, p.y}, angle);
            r.syncedPosition = {p.x, p.y};
            r.syncedAngle = angle;
        }
        if (o.transform().lossyScale() != r.builtScale) {
            r.fixturesDirty = true;
        }
        r.syncedStamp = stamp;
    }
    if (r.fixturesDirty) {
        buildFixtures(r);
    } else if (o.layer() != r.builtLayer) {
        for (b2Fixture* f = r.body->GetFixtureList(); f != nullptr; f = f->GetNext()) {
            b2Filter filter = f->GetFilterData();
            filter.groupIndex = fixtureLayer(o.layer());
            f->SetFilterData(filter);
        }
        r.builtLayer = o.layer();
    }
}

// Brings the changed records and those with a rigid body up to date, in creation order, as a
// pass over every record would.
void PhysicsWorld::syncChanged() {
    if (changed_.empty()) {
        for (Record* r : moving_) {
            syncRecord(*r);
        }
        return;
    }
    std::sort(changed_.begin(), changed_.end(),
              [](const Record* a, const Record* b) { return a->seq < b->seq; });
    std::vector<Record*> changed;
    // Emptied, with the flags cleared, before any syncing, so a record queued meanwhile lands in
    // the fresh list and is kept for the next step.
    changed.swap(changed_);
    for (Record* r : changed) {
        r->queued = false;
    }
    size_t m = 0;
    for (Record* r : changed) {
        // Merges two lists sorted by seq: moving 1 and 4 with changed 2 and 4 are synced as 1, 2,
        // 4.
        while (m < moving_.size() && moving_[m]->seq < r->seq) {
            syncRecord(*moving_[m++]);
        }
        syncRecord(*r);
        // A record queued before it gained its rigid body is in both lists; stepping past it
        // avoids a second sync.
        if (m < moving_.size() && moving_[m] == r) {
            ++m;
        }
    }
    while (m < moving_.size()) {
        syncRecord(*moving_[m++]);
    }
    changed.clear();
    if (changed_.empty()) {
        changed_.swap(changed);  // keeps the capacity
    }
}

void PhysicsWorld::step(float dt) {
    syncChanged();
    if (watcher_ != nullptr) {
        watcher_->stepping(*world_, dt);
    }
    world_->Step(dt, 8, 3);
    for (Record* r : moving_) {
        if (r->body == nullptr || !r->body->IsEnabled() || r->builtType != b2_dynamicBody) {
            continue;
        }
        b2Vec2 bp = r->body->GetPosition();
        writingBack_ = r->object;
        Transform& t = r->object->transform();
        // Most bodies sit at the top of the scene and do not turn: their position is written as is.
        if (t.parent_ == nullptr && r->rigidbody->freezeRotation_) {
            t.localPosition_.x = bp.x;
            t.localPosition_.y = bp.y;
            t.touchFromBody();
            r->syncedPosition = {bp.x, bp.y};
            r->syncedStamp = t.stamp_;
            continue;
        }
        Vec3 p = t.position();
        t.setPosition({bp.x, bp.y, p.z});
        // Read back what was written, so rounding in the parent chain is not taken for a move. A
        // body that does not turn keeps the angle it was synced with.
        if (r->rigidbody != nullptr && !r->rigidbody->freezeRotation_) {
            t.setRotation(Quat::fromEulerZ(r->body->GetAngle() * 57.29578f));
            r->syncedAngle = r->angleOf();
        }
        Vec3 written = t.position();
        r->syncedPosition = {written.x, written.y};
        r->syncedStamp = t.poseStamp();
    }
    writingBack_ = nullptr;
}

void PhysicsWorld::takeContacts(std::vector<ContactEvent>& into) {
    into.clear();
    // step() only appends to contacts_, so events from several steps pile up until this is called.
    // The caller's previous contents are dropped.
    into.swap(contacts_);
}

Vec2 PhysicsWorld::bodyVelocity(const Rigidbody2D& rb) const {
    if (rb.body_ == nullptr) {
        return rb.velocity_;
    }
    b2Vec2 v = static_cast<b2Body*>(rb.body_)->GetLinearVelocity();
    return {v.x, v.y};
}

void PhysicsWorld::setBodyVelocity(Rigidbody2D& rb, Vec2 v) {
    // Stored even when a body exists; without one, this is the value buildBody starts the new body
    // with.
    rb.velocity_ = v;
    if (rb.body_ != nullptr) {
        static_cast<b2Body*>(rb.body_)->SetLinearVelocity({v.x, v.y});
    }
}

size_t PhysicsWorld::bodyCount() const {
    // Includes disabled bodies, since syncRecord keeps those in the world.
    return static_cast<size_t>(world_->GetBodyCount());
}

}  // namespace engine

#if defined(B2_SHARED) && defined(__linux__)
// Box2D times each phase of a step for its profile, with two clock reads per phase and island;
// nothing here reads that profile, and the reads were a few per cent of a headless level. The
// shared library calls its timer through its own symbol table, so these quiet ones take its place.
b2Timer::b2Timer() : m_start_sec(0), m_start_usec(0) {}

void b2Timer::Reset() {}

// A constant zero, so the durations Box2D derives from this timer come out as 0.
float b2Timer::GetMilliseconds() const {
    return 0.0f;
}
#endif
