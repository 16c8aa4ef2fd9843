#include "engine/scene/World.h"

#include <algorithm>
#include <exception>

#include "engine/audio/AudioBackend.h"
#include "engine/log/Log.h"
#include "engine/scene/BuiltinComponents.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneLibrary.h"
#include "engine/store/MemoryStore.h"

namespace engine {

struct World::Invocation {
    Ref<Component> target;
    std::string operation;
    double due = 0.0;
    uint64_t seq = 0;
};

struct World::RunningRoutine {
    Ref<Component> owner;
    Routine routine;
    size_t next = 0;
    double resumeAt = 0.0;
    bool waiting = false;
    int64_t startedFrame = 0;
};

World::World(WorldConfig config)
    : config_(std::move(config)),
      random_(config_.seed),
      resources_(config_.contentDir, config_.assetDir),
      scenes_(std::make_unique<SceneLibrary>(*this)) {
    registerBuiltinComponents();
    if (config_.store != nullptr) {
        store_ = config_.store;
    } else {
        ownedStore_ = std::make_unique<MemoryStore>();
        store_ = ownedStore_.get();
    }
    if (config_.audio != nullptr) {
        audio_ = config_.audio;
    } else {
        ownedAudio_ = std::make_unique<SilentAudioBackend>();
        audio_ = ownedAudio_.get();
    }
    if (const auto* layers = resources_.settings("physics")) {
        physics_.loadLayerSettings(*layers);
    }
}

World::~World() {
    // Components may reach the world while they go, so remove objects before subsystems.
    while (!objects_.empty()) {
        removeNow(*objects_.back());
    }
}

// ----- hooks

void World::hookFailed(Component& c, const char* hook, const char* what) {
    Log::write(std::string("engine: ") + c.typeName() + " on \"" + c.gameObject().name() +
               "\" stopped in " + hook + ": " + what);
}

// ----- objects

GameObject& World::createObject(const std::string& name, GameObject* parent) {
    objects_.push_back(std::make_unique<GameObject>(*this, name, nextId_++));
    GameObject& o = *objects_.back();
    o.inScene_ = true;
    indexAdd(byName_, o.name_, &o);
    indexAdd(byTag_, o.tag_, &o);
    ++activeByTag_[o.tag_];
    if (parent != nullptr) {
        o.transform().setParent(parent, false);
    }
    return o;
}

void World::indexAdd(Index& index, const std::string& key, GameObject* o) {
    auto& list = index[key];
    // Keep creation order, which is the order of ids.
    auto at = std::upper_bound(
        list.begin(), list.end(), o,
        [](const GameObject* a, const GameObject* b) { return a->id() < b->id(); });
    list.insert(at, o);
}

void World::indexRemove(Index& index, const std::string& key, GameObject* o) {
    auto* list = index.find(key);
    if (list == nullptr) {
        return;
    }
    list->erase(std::remove(list->begin(), list->end(), o), list->end());
}

void World::renameIndexed(GameObject& o, const std::string& oldName) {
    indexRemove(byName_, oldName, &o);
    indexAdd(byName_, o.name_, &o);
}

void World::retagIndexed(GameObject& o, const std::string& oldTag) {
    indexRemove(byTag_, oldTag, &o);
    indexAdd(byTag_, o.tag_, &o);
    if (o.activeInHierarchy_) {
        --activeByTag_[oldTag];
        ++activeByTag_[o.tag_];
    }
}

void World::activeChanged(GameObject& o) {
    activeByTag_[o.tag_] += o.activeInHierarchy_ ? 1 : -1;
}

GameObject* World::find(std::string_view name) const {
    if (const auto* list = byName_.find(name)) {
        for (GameObject* o : *list) {
            if (o->activeInHierarchy()) {
                return o;
            }
        }
    }
    return nullptr;
}

GameObject* World::findWithTag(std::string_view tag) const {
    if (const auto* list = byTag_.find(tag)) {
        for (GameObject* o : *list) {
            if (o->activeInHierarchy()) {
                return o;
            }
        }
    }
    return nullptr;
}

std::vector<GameObject*> World::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    if (const auto* list = byTag_.find(tag)) {
        for (GameObject* o : *list) {
            if (o->activeInHierarchy()) {
                out.push_back(o);
            }
        }
    }
    return out;
}

int World::countWithTag(std::string_view tag) const {
    const int* n = activeByTag_.find(tag);
    return n == nullptr ? 0 : *n;
}

GameObject& World::instantiateTree(GameObject& original, GameObject* parent,
                                   std::unordered_map<GameObject*, GameObject*>& map) {
    GameObject& copy = createObject(original.name(), nullptr);
    map[&original] = &copy;
    copy.setTag(original.tag());
    copy.layer_ = original.layer_;
    Transform& t = copy.transform();
    t.localPosition_ = original.transform().localPosition_;
    t.localRotation_ = original.transform().localRotation_;
    t.localScale_ = original.transform().localScale_;
    t.touch();
    if (parent != nullptr) {
        t.setParent(parent, false);
    }
    copy.setActiveWithoutHooks(original.active_);
    for (GameObject* child : original.transform().children()) {
        instantiateTree(*child, &copy, map);
    }
    return copy;
}

GameObject& World::instantiate(GameObject& original) {
    Transform& t = original.transform();
    return instantiate(original, t.position(), t.rotation());
}

GameObject& World::instantiate(GameObject& original, Vec3 position, Quat rotation) {
    std::unordered_map<GameObject*, GameObject*> map;
    GameObject& root = instantiateTree(original, nullptr, map);
    root.setName(original.name() + "(Clone)");
    root.transform().setPosition(position);
    root.transform().setRotation(rotation);
    auto remap = [&map](GameObject* o) {
        auto it = map.find(o);
        return it == map.end() ? o : it->second;
    };
    // Components first without fields, so references between the copies can be redirected.
    std::vector<std::pair<Component*, Component*>> pairs;
    for (auto& [from, to] : map) {
        (void)to;
        for (auto& c : from->components()) {
            (void)c;
        }
    }
    std::vector<GameObject*> originals;
    for (auto& entry : map) {
        originals.push_back(entry.first);
    }
    std::sort(originals.begin(), originals.end(),
              [](const GameObject* a, const GameObject* b) { return a->id() < b->id(); });
    for (GameObject* from : originals) {
        GameObject* to = map[from];
        for (auto& c : from->components()) {
            const ComponentType* type = c->type();
            if (type == nullptr) {
                Log::write("engine: " + c->typeName() + " on \"" + from->name() +
                           "\" is not registered and is left out of the copy");
                continue;
            }
            auto made = type->create();
            made->type_ = type;
            made->owner_ = to;
            to->components_.push_back(std::move(made));
            pairs.emplace_back(c.get(), to->components_.back().get());
        }
    }
    for (auto& [from, to] : pairs) {
        for (const FieldInfo& f : from->type()->fields) {
            f.copy(*from, *to, remap);
        }
    }
    for (auto& [from, to] : pairs) {
        (void)from;
        componentAttached(*to);
    }
    awakeTree(root);
    return root;
}

void World::awakeTree(GameObject& root) {
    if (!root.activeInHierarchy()) {
        return;
    }
    // Creation hooks of the whole tree run before any start, which runs at the next start point.
    std::vector<GameObject*> stack{&root};
    std::vector<GameObject*> order;
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (!o->activeSelf()) {
            continue;
        }
        order.push_back(o);
        const auto& children = o->transform().children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            stack.push_back(*it);
        }
    }
    for (GameObject* o : order) {
        objectActivated(*o);
    }
}

void World::componentAttached(Component& c) {
    physics_.addComponent(c);
}

void World::objectActivated(GameObject& o) {
    // Components added while a hook runs are visited too, so index rather than iterate.
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component* c = o.components_[i].get();
        if (!c->awoken_) {
            c->awoken_ = true;
            callHook(*c, "creation", [c] { c->awake(); });
            if (!o.activeInHierarchy()) {
                return;
            }
        }
        callHook(*c, "enable", [c] { c->onEnable(); });
        if (!c->started_) {
            pendingStarts_.push_back(c->ref());
        }
    }
}

void World::objectDeactivated(GameObject& o) {
    for (auto& c : o.components_) {
        Component* comp = c.get();
        if (comp->awoken_) {
            callHook(*comp, "disable", [comp] { comp->onDisable(); });
        }
        stopRoutines(*comp);
    }
}

void World::destroy(GameObject& object, float delaySeconds) {
    if (delaySeconds > 0.0f) {
        timedRemovals_.emplace_back(object.ref(), time_.time() + delaySeconds);
        return;
    }
    if (object.removing_) {
        return;
    }
    object.removing_ = true;
    removals_.push_back(&object);
    for (GameObject* child : object.transform().children()) {
        destroy(*child);
    }
}

void World::dontDestroyOnLoad(GameObject& object) {
    GameObject* root = &object;
    while (root->transform().parent() != nullptr) {
        root = root->transform().parent();
    }
    root->survivesLoad_ = true;
}

void World::removeNow(GameObject& o) {
    // Children go first so that each object leaves a consistent parent behind.
    while (!o.transform().children().empty()) {
        removeNow(*o.transform().children().back());
    }
    for (auto& c : o.components_) {
        Component* comp = c.get();
        if (comp->awoken_) {
            callHook(*comp, "removal", [comp] { comp->onDestroy(); });
        }
    }
    physics_.objectRemoved(o);
    o.transform().setParent(nullptr, false);
    if (o.activeInHierarchy_) {
        --activeByTag_[o.tag_];
    }
    indexRemove(byName_, o.name_, &o);
    indexRemove(byTag_, o.tag_, &o);
    auto it = std::find_if(objects_.begin(), objects_.end(),
                           [&o](const auto& p) { return p.get() == &o; });
    if (it != objects_.end()) {
        objects_.erase(it);
    }
}

void World::removePending() {
    if (removals_.empty()) {
        return;
    }
    std::vector<GameObject*> list;
    list.swap(removals_);
    std::vector<Ref<GameObject>> refs;
    for (GameObject* o : list) {
        refs.push_back(o->ref());
    }
    for (auto& r : refs) {
        if (GameObject* o = r.get()) {
            removeNow(*o);
        }
    }
}

// ----- time

void World::scheduleInvoke(Component& c, const std::string& operation, float delay) {
    if (c.type() == nullptr || c.type()->method(operation) == nullptr) {
        Log::write("engine: " + c.typeName() + " on \"" + c.gameObject().name() +
                   "\" has no operation \"" + operation + "\" to call later");
        return;
    }
    invocations_.push_back(
        {c.ref(), operation, time_.time() + std::max(0.0f, delay), invocationSeq_++});
}

void World::runInvocations() {
    if (invocations_.empty()) {
        return;
    }
    std::vector<Invocation> due;
    std::vector<Invocation> later;
    for (auto& inv : invocations_) {
        if (!inv.target) {
            continue;  // its object is gone
        }
        (inv.due <= time_.time() + 1e-9 ? due : later).push_back(std::move(inv));
    }
    invocations_ = std::move(later);
    std::stable_sort(due.begin(), due.end(), [](const Invocation& a, const Invocation& b) {
        return a.due != b.due ? a.due < b.due : a.seq < b.seq;
    });
    for (auto& inv : due) {
        Component* c = inv.target.get();
        if (c == nullptr || c->gameObject().removing_) {
            continue;
        }
        const MethodInfo* m = c->type()->method(inv.operation);
        callHook(*c, inv.operation.c_str(), [&] { m->call(*c, ""); });
    }
}

void World::startRoutine(Component& c, Routine routine) {
    auto r = std::make_unique<RunningRoutine>();
    r->owner = c.ref();
    r->routine = std::move(routine);
    r->startedFrame = time_.frameCount();
    RunningRoutine& ref = *r;
    routines_.push_back(std::move(r));
    // Everything up to the first wait runs now, as a started routine would.
    if (!advanceRoutine(ref, false)) {
        ref.owner = nullptr;
    }
}

void World::stopRoutines(Component& c) {
    for (auto& r : routines_) {
        if (r->owner.get() == &c) {
            r->owner = nullptr;
        }
    }
}

// Runs the routine until it waits; false when it has finished.
bool World::advanceRoutine(RunningRoutine& r, bool endOfFrame) {
    Component* owner = r.owner.get();
    if (owner == nullptr) {
        return false;
    }
    const auto& steps = r.routine.steps();
    if (r.waiting) {
        const auto& s = steps[r.next];
        bool ready = false;
        switch (s.wait) {
            case Routine::WaitKind::EndOfFrame:
                ready = endOfFrame;
                break;
            case Routine::WaitKind::NextFrame:
                ready = !endOfFrame && time_.frameCount() > r.startedFrame;
                break;
            case Routine::WaitKind::ScaledSeconds:
                ready = !endOfFrame && time_.time() >= r.resumeAt - 1e-9;
                break;
            case Routine::WaitKind::RealSeconds:
                ready = !endOfFrame && time_.realtime() >= r.resumeAt - 1e-9;
                break;
            case Routine::WaitKind::Until: {
                if (!endOfFrame) {
                    callHook(*owner, "routine", [&] { ready = s.condition(); });
                }
                break;
            }
            case Routine::WaitKind::None:
                ready = true;
                break;
        }
        if (!ready) {
            return true;
        }
        r.waiting = false;
        ++r.next;
    }
    while (r.next < steps.size()) {
        const auto& s = steps[r.next];
        if (s.wait == Routine::WaitKind::None) {
            if (s.action) {
                bool failed = false;
                callHook(*owner, "routine", [&] {
                    try {
                        s.action();
                    } catch (...) {
                        failed = true;
                        throw;
                    }
                });
                if (failed || r.owner.get() == nullptr) {
                    return false;
                }
            }
            ++r.next;
            continue;
        }
        r.waiting = true;
        r.startedFrame = time_.frameCount();
        if (s.wait == Routine::WaitKind::ScaledSeconds) {
            r.resumeAt = time_.time() + s.seconds;
        } else if (s.wait == Routine::WaitKind::RealSeconds) {
            r.resumeAt = time_.realtime() + s.seconds;
        }
        return true;
    }
    return false;
}

void World::runRoutines(bool endOfFrame) {
    // Routines started while this runs wait for the next pass.
    size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        RunningRoutine& r = *routines_[i];
        Component* owner = r.owner.get();
        if (owner == nullptr || !owner->gameObject().activeInHierarchy()) {
            r.owner = nullptr;
            continue;
        }
        if (!advanceRoutine(r, endOfFrame)) {
            r.owner = nullptr;
        }
    }
    routines_.erase(
        std::remove_if(routines_.begin(), routines_.end(), [](const auto& r) { return !r->owner; }),
        routines_.end());
}

// ----- frame

void World::runStarts() {
    while (!pendingStarts_.empty()) {
        std::vector<Ref<Component>> list;
        list.swap(pendingStarts_);
        for (auto& ref : list) {
            Component* c = ref.get();
            if (c == nullptr || c->started_ || !c->gameObject().activeInHierarchy()) {
                continue;
            }
            c->started_ = true;
            callHook(*c, "start", [c] { c->start(); });
        }
    }
}

void World::fixedSteps() {
    accumulator_ += time_.deltaTime_;
    int steps = 0;
    // A long frame runs at most a few steps, so a stall never snowballs.
    while (accumulator_ >= Time::kFixedDeltaTime - 1e-6f && steps < 8) {
        accumulator_ -= Time::kFixedDeltaTime;
        ++steps;
        runStarts();
        time_.inFixedStep_ = true;
        size_t count = objects_.size();
        for (size_t i = 0; i < count && i < objects_.size(); ++i) {
            GameObject& o = *objects_[i];
            if (!o.activeInHierarchy()) {
                continue;
            }
            for (size_t k = 0; k < o.components_.size(); ++k) {
                Component* c = o.components_[k].get();
                if (c->started_ && (c->type_ == nullptr || c->type_->hasFixedUpdate)) {
                    callHook(*c, "per-step", [c] { c->fixedUpdate(); });
                }
            }
        }
        physics_.step(Time::kFixedDeltaTime);
        deliverContacts();
        time_.inFixedStep_ = false;
    }
    if (accumulator_ < 0.0f) {
        accumulator_ = 0.0f;
    }
}

void World::deliverContacts() {
    for (const ContactEvent& e : physics_.takeContacts()) {
        GameObject* a = e.a.get();
        GameObject* b = e.b.get();
        if (a == nullptr || b == nullptr) {
            continue;
        }
        auto deliver = [&](GameObject& self, GameObject& other, Vec2 normal) {
            Collision collision{&other, e.point, normal};
            for (size_t k = 0; k < self.components_.size(); ++k) {
                Component* c = self.components_[k].get();
                if (!c->awoken_ || !self.activeInHierarchy() || other.ref().get() == nullptr) {
                    continue;
                }
                if (e.trigger) {
                    callHook(*c, "trigger-begin", [&] { c->onTriggerEnter(other); });
                } else {
                    callHook(*c, "collision-begin", [&] { c->onCollisionEnter(collision); });
                }
            }
        };
        deliver(*a, *b, e.normal);
        if (e.b.get() != nullptr && e.a.get() != nullptr) {
            deliver(*b, *a, e.normal * -1.0f);
        }
    }
}

void World::runUpdates() {
    runStarts();
    size_t count = objects_.size();
    for (size_t i = 0; i < count && i < objects_.size(); ++i) {
        GameObject& o = *objects_[i];
        if (!o.activeInHierarchy()) {
            continue;
        }
        for (size_t k = 0; k < o.components_.size(); ++k) {
            Component* c = o.components_[k].get();
            if (c->started_ && (c->type_ == nullptr || c->type_->hasUpdate)) {
                callHook(*c, "per-frame", [c] { c->update(); });
            }
        }
    }
}

void World::step(float unscaledDeltaTime) {
    float dt = std::min(std::max(unscaledDeltaTime, 0.0f), Time::kMaxFrameTime);
    time_.unscaledDeltaTime_ = dt;
    time_.deltaTime_ = dt * time_.timeScale_;
    time_.time_ += time_.deltaTime_;
    time_.realtime_ += dt;
    ++time_.frameCount_;

    // Systems added while this runs start with the next frame.
    for (size_t i = 0, n = frameSystems_.size(); i < n; ++i) {
        frameSystems_[i]->frameStart(*this);
    }
    runStarts();
    fixedSteps();
    runUpdates();
    runInvocations();
    runRoutines(false);
    for (auto it = timedRemovals_.begin(); it != timedRemovals_.end();) {
        GameObject* o = it->first.get();
        if (o == nullptr) {
            it = timedRemovals_.erase(it);
        } else if (time_.time() >= it->second - 1e-9) {
            destroy(*o);
            it = timedRemovals_.erase(it);
        } else {
            ++it;
        }
    }
    runRoutines(true);
    removePending();
    if (pendingScene_) {
        std::string name = *pendingScene_;
        pendingScene_.reset();
        performSceneLoad(name, false);
    }
    input_.endFrame();
}

FrameSystem& World::addFrameSystem(std::unique_ptr<FrameSystem> system) {
    frameSystems_.push_back(std::move(system));
    return *frameSystems_.back();
}

void World::stepFrames(int frames, float unscaledDeltaTime) {
    for (int i = 0; i < frames; ++i) {
        step(unscaledDeltaTime);
    }
}

void World::applicationFocus(bool focused) {
    for (size_t i = 0; i < objects_.size(); ++i) {
        GameObject& o = *objects_[i];
        for (size_t k = 0; k < o.components_.size(); ++k) {
            Component* c = o.components_[k].get();
            if (c->awoken_ && o.activeInHierarchy()) {
                callHook(*c, "focus", [c, focused] { c->onApplicationFocus(focused); });
            }
        }
    }
}

void World::applicationPause(bool paused) {
    for (size_t i = 0; i < objects_.size(); ++i) {
        GameObject& o = *objects_[i];
        for (size_t k = 0; k < o.components_.size(); ++k) {
            Component* c = o.components_[k].get();
            if (c->awoken_ && o.activeInHierarchy()) {
                callHook(*c, "pause", [c, paused] { c->onApplicationPause(paused); });
            }
        }
    }
}

// ----- scenes

bool World::loadScene(const std::string& name) {
    if (!scenes_->has(name)) {
        Log::write("scene: no scene named \"" + name + "\" in this build; staying in \"" +
                   activeScene_ + "\"");
        return false;
    }
    pendingScene_ = name;
    return true;
}

void World::loadSceneNow(const std::string& name) {
    if (!scenes_->has(name)) {
        throw SceneError("scene: no scene named \"" + name + "\" in this build");
    }
    performSceneLoad(name, true);
}

void World::performSceneLoad(const std::string& name, bool throwOnError) {
    // A scene with bad content is refused before anything of the current scene goes. A load at
    // start-up has nothing to keep, and a failed build leaves nothing behind, so it skips the
    // proof.
    if (!throwOnError) {
        try {
            scenes_->validate(name);
        } catch (const SceneError& e) {
            Log::write(std::string(e.what()) + "; staying in \"" + activeScene_ + "\"");
            return;
        }
    }
    std::vector<Ref<GameObject>> leaving;
    for (auto& o : objects_) {
        if (o->transform().parent() == nullptr && !o->survivesLoad_) {
            leaving.push_back(o->ref());
        }
    }
    for (auto& r : leaving) {
        if (GameObject* o = r.get()) {
            removeNow(*o);
        }
    }
    removals_.erase(std::remove_if(removals_.begin(), removals_.end(),
                                   [this](GameObject* o) {
                                       return std::none_of(
                                           objects_.begin(), objects_.end(),
                                           [o](const auto& p) { return p.get() == o; });
                                   }),
                    removals_.end());
    invocations_.erase(std::remove_if(invocations_.begin(), invocations_.end(),
                                      [](const Invocation& i) { return !i.target; }),
                       invocations_.end());
    activeScene_ = name;
    scenes_->instantiateScene(name);
}

}  // namespace engine
