#include "engine/scene/World.h"

#include <algorithm>
#include <exception>

#include "engine/audio/AudioBackend.h"
#include "engine/log/Log.h"
#include "engine/scene/BuiltinComponents.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneLibrary.h"
#include "engine/scene/WorldInternals.h"
#include "engine/store/MemoryStore.h"

namespace engine {

// The parameter is moved from at once, so the later initialisers read config_. Members are built
// in the order of their declaration: when the scene library gets the world, objects_ and the
// indexes do not exist yet, so its constructor must not create or look up objects.
World::World(WorldConfig config)
    : config_(std::move(config)),
      random_(config_.seed),
      resources_(config_.contentDir, config_.assetDir),
      scenes_(std::make_unique<SceneLibrary>(*this, config_.readScenes)) {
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
        // Taking the newest object first keeps the erase at the end of the list. Emptiness is
        // tested each time, so objects that a removal hook creates are removed too.
        removeNow(*objects_.back());
    }
}

// ----- hooks

void World::hookFailed(Component& c, const char* hook, const char* what) {
    Log::warn(std::string("engine: ") + c.typeName() + " on \"" + c.gameObject().name() +
              "\" stopped in " + hook + ": " + what);
}

// ----- objects

GameObject& World::createObject(const std::string& name, GameObject* parent) {
    return makeObject(name, GameObject::kDefaultTag, parent);
}

GameObject& World::makeObject(std::string name, const std::string& tag, GameObject* parent) {
    const int32_t nameSlot = byName_.placeOf(name);
    const int32_t tagSlot = byTag_.placeOf(tag);
    return makeListed(std::move(name), nameSlot, tagSlot, parent);
}

GameObject& World::makeListed(std::string name, int32_t nameSlot, int32_t tagSlot,
                              GameObject* parent) {
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name), nextId_++));
    GameObject& o = *objects_.back();
    o.tag_ = byTag_.keyAt(tagSlot);
    o.inScene_ = true;
    o.nameSlot_ = nameSlot;
    o.tagSlot_ = tagSlot;
    listAdd(byName_.at(nameSlot), &o);
    TagList& tagged = byTag_.at(tagSlot);
    listAdd(tagged.objects, &o);
    ++tagged.active;
    ++lookupEpoch_;
    if (parent != nullptr) {
        o.transform().setParent(parent, false);
    }
    return o;
}

void World::listAdd(std::vector<GameObject*>& list, GameObject* o) {
    // Keep creation order, which is the order of ids. A new object comes last, which one
    // comparison settles without a search through the list.
    if (list.empty() || list.back()->id() < o->id()) {
        list.push_back(o);
        return;
    }
    auto at = std::upper_bound(
        list.begin(), list.end(), o,
        [](const GameObject* a, const GameObject* b) { return a->id() < b->id(); });
    list.insert(at, o);
}

void World::listRemove(std::vector<GameObject*>& list, GameObject* o) {
    // The list is in id order, and an object's id never changes while it is listed.
    auto at = std::lower_bound(
        list.begin(), list.end(), o,
        [](const GameObject* a, const GameObject* b) { return a->id() < b->id(); });
    if (at != list.end() && *at == o) {
        list.erase(at);
    }
}

void World::renameIndexed(GameObject& o) {
    // The object's place still names the list of its old name.
    listRemove(byName_.at(o.nameSlot_), &o);
    o.nameSlot_ = byName_.placeOf(o.name_);
    o.cloneNameSlot_ = -1;
    listAdd(byName_.at(o.nameSlot_), &o);
    ++lookupEpoch_;
    ++firstMatchEpoch_;
}

void World::retagIndexed(GameObject& o) {
    const int32_t newSlot = byTag_.placeOf(o.tag_);
    TagList& before = byTag_.at(o.tagSlot_);
    TagList& after = byTag_.at(newSlot);
    listRemove(before.objects, &o);
    listAdd(after.objects, &o);
    o.tagSlot_ = newSlot;
    ++lookupEpoch_;
    ++firstMatchEpoch_;
    if (o.activeInHierarchy_) {
        --before.active;
        ++after.active;
    }
}

void World::activeChanged(GameObject& o) {
    byTag_.at(o.tagSlot_).active += o.activeInHierarchy_ ? 1 : -1;
    ++lookupEpoch_;
    // The objects of a copy being put together are newer than every other: none goes ahead.
    if (!buildingCopy_) {
        ++firstMatchEpoch_;
    }
}

// Hidden objects stay in the list and are stepped over, so showing or hiding one needs no change
// to the index.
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
    if (const auto* tagged = byTag_.find(tag)) {
        for (GameObject* o : tagged->objects) {
            if (o->activeInHierarchy()) {
                return o;
            }
        }
    }
    return nullptr;
}

std::vector<GameObject*> World::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    if (const auto* tagged = byTag_.find(tag)) {
        for (GameObject* o : tagged->objects) {
            if (o->activeInHierarchy()) {
                out.push_back(o);
            }
        }
    }
    return out;
}

int World::countWithTag(std::string_view tag) const {
    const TagList* tagged = byTag_.find(tag);
    return tagged == nullptr ? 0 : tagged->active;
}

GameObject& World::instantiateTree(GameObject& original, GameObject* parent, bool root,
                                   CopyPairs& copies) {
    // The copied object's name is its original's with "(Clone)" after it; its children keep
    // theirs. The places of names and tags are kept on the original, so a copy hashes none.
    int32_t nameSlot = root ? original.cloneNameSlot_ : original.nameSlot_;
    if (nameSlot < 0) {
        nameSlot = byName_.placeOf(root ? original.name() + "(Clone)" : original.name());
        if (root && original.inScene_) {
            original.cloneNameSlot_ = nameSlot;
        }
    }
    const int32_t tagSlot =
        original.tagSlot_ >= 0 ? original.tagSlot_ : byTag_.placeOf(original.tag());
    // Made with its name and tag at once, so it is indexed once.
    GameObject& copy = makeListed(byName_.keyAt(nameSlot), nameSlot, tagSlot, nullptr);
    copies.emplace_back(&original, &copy);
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
        instantiateTree(*child, &copy, false, copies);
    }
    return copy;
}

GameObject& World::instantiate(GameObject& original) {
    Transform& t = original.transform();
    // The copy is made without a parent, so it takes the original's overall position and rotation;
    // a child's local ones would put it elsewhere.
    return instantiate(original, t.position(), t.rotation());
}

GameObject& World::instantiate(GameObject& original, Vec3 position, Quat rotation) {
    // The lists of a copy reuse the storage of the last one: a burst of copies allocates nothing
    // for them. Hooks run only once they are handed back, so a copy made by a hook finds them free.
    CopyPairs copies;
    copies.swap(copyScratch_);
    copies.clear();
    copies.reserve(1 + original.transform().children().size());
    buildingCopy_ = true;
    GameObject& root = instantiateTree(original, nullptr, true, copies);
    buildingCopy_ = false;
    root.transform().setPosition(position);
    root.transform().setRotation(rotation);
    // References into the copied tree are redirected to the copies, found by original.
    CopyPairs byOriginal;
    if (copies.size() > 1) {
        byOriginal = copies;
        std::sort(byOriginal.begin(), byOriginal.end());
    }
    const std::function<GameObject*(GameObject*)> remap = [&](GameObject* o) {
        if (copies.size() == 1) {
            return o == copies.front().first ? copies.front().second : o;
        }
        auto it =
            std::lower_bound(byOriginal.begin(), byOriginal.end(), o,
                             [](const auto& pair, GameObject* key) { return pair.first < key; });
        return it != byOriginal.end() && it->first == o ? it->second : o;
    };
    // Components first without fields, so references between the copies can be redirected; they
    // are made in the originals' creation order.
    std::sort(copies.begin(), copies.end(),
              [](const auto& a, const auto& b) { return a.first->id() < b.first->id(); });
    ComponentPairs pairs;
    pairs.swap(componentScratch_);
    pairs.clear();
    pairs.reserve(original.components().size());
    for (auto& [from, to] : copies) {
        to->components_.reserve(from->components().size());
        for (auto& c : from->components()) {
            const ComponentType* type = c->type();
            if (type == nullptr) {
                Log::warn("engine: " + c->typeName() + " on \"" + from->name() +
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
    copies.clear();
    copyScratch_.swap(copies);
    pairs.clear();
    componentScratch_.swap(pairs);
    awakeTree(root);
    return root;
}

// A hidden object is skipped with everything below it. The order is fixed before the first hook
// runs, so a hook that moves or adds children does not change who is visited.
void World::awakeTree(GameObject& root) {
    if (!root.activeInHierarchy()) {
        return;
    }
    // Most copies are a single object: a burst, a shot, a pickup.
    if (root.transform().children().empty()) {
        if (root.activeSelf()) {
            objectActivated(root);
        }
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
        // Pushed in reverse so that the first child is popped first: A with children B and C, and
        // D under B, gives A, B, D, C.
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            stack.push_back(*it);
        }
    }
    for (GameObject* o : order) {
        objectActivated(*o);
    }
}

namespace {

// The component's index on its object, which orders it after the ones before it.
uint32_t placeOn(const GameObject& o, const Component& c) {
    const auto& list = o.components();
    uint32_t place = 0;
    while (place < list.size() && list[place].get() != &c) {
        ++place;
    }
    return place;
}

}  // namespace

// Leaves only the per-frame list; per-step calls go on.
void World::updatesPaused(Component& c) {
    perFrame_.leave(c, c.gameObject().id());
}

void World::updatesResumed(Component& c) {
    GameObject& o = c.gameObject();
    // The same test as in componentAttached, so a type without a per-frame hook never gets onto
    // the list by resuming.
    if (c.type_ == nullptr || c.type_->hasUpdate) {
        perFrame_.rejoin(c, o.id(), placeOn(o, c));
    }
}

// The component must already be in its object's list, since placeOn searches for it there.
void World::componentAttached(Component& c) {
    physics_.addComponent(c);
    GameObject& o = c.gameObject();
    const uint32_t place = placeOn(o, c);
    // Types the registry does not know are assumed to have every hook.
    if (c.type_ == nullptr || c.type_->hasUpdate) {
        perFrame_.add(c, o.id(), place);
    }
    if (c.type_ == nullptr || c.type_->hasFixedUpdate) {
        perStep_.add(c, o.id(), place);
    }
}

// Creation runs once in a component's life, enable at every activation.
void World::objectActivated(GameObject& o) {
    // Components added while a hook runs are visited too, so index rather than iterate.
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component* c = o.components_[i].get();
        if (!c->awoken_) {
            c->awoken_ = true;
            callHook(*c, "creation", [c] { c->awake(); });
            // The creation hook may have hidden its own object; then neither enable nor the
            // remaining components run now.
            if (!o.activeInHierarchy()) {
                return;
            }
        }
        callHook(*c, "enable", [c] { c->onEnable(); });
        // An object hidden and shown again before its start is queued twice; runStarts ignores the
        // second entry.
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
        // Routines stop even on components that were never awoken, and objectActivated does not
        // restart them.
        stopRoutines(*comp);
    }
}

// A delay of zero or less marks the object now. With a delay of 2 at time 10 it is listed as due
// at 12, and its children are marked only then.
void World::destroy(GameObject& object, float delaySeconds) {
    if (delaySeconds > 0.0f) {
        const double due = time_.time() + delaySeconds;
        timedRemovals_.emplace_back(object.ref(), due);
        nextTimedRemoval_ = std::min(nextTimedRemoval_, due);
        return;
    }
    // Keeps an object from being listed twice, for example when it is destroyed after its parent.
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
    // The flag goes on the root because a scene load looks only at roots; the whole tree then
    // stays.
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
    perFrame_.removeObject(o.id());
    perStep_.removeObject(o.id());
    o.transform().setParent(nullptr, false);
    TagList& tagged = byTag_.at(o.tagSlot_);
    if (o.activeInHierarchy_) {
        --tagged.active;
    }
    listRemove(byName_.at(o.nameSlot_), &o);
    listRemove(tagged.objects, &o);
    ++lookupEpoch_;
    // Objects are kept in creation order, which is the order of their ids.
    auto it = std::lower_bound(
        objects_.begin(), objects_.end(), o.id(),
        [](const std::unique_ptr<GameObject>& p, uint64_t id) { return p->id() < id; });
    if (it != objects_.end() && it->get() == &o) {
        objects_.erase(it);
    }
}

void World::removePending() {
    if (removals_.empty()) {
        return;
    }
    // The lists trade storage with the ones of the last removals, so a frame of bursts running
    // out allocates nothing; removals asked for meanwhile wait for the next frame.
    std::vector<GameObject*> list;
    list.swap(removalsRunning_);
    list.clear();
    list.swap(removals_);
    std::vector<Ref<GameObject>> refs;
    refs.swap(removalRefs_);
    refs.clear();
    for (GameObject* o : list) {
        refs.push_back(o->ref());
    }
    for (auto& r : refs) {
        if (GameObject* o = r.get()) {
            removeNow(*o);
        }
    }
    refs.clear();
    removalRefs_.swap(refs);
    list.clear();
    removalsRunning_.swap(list);
}

}  // namespace engine
