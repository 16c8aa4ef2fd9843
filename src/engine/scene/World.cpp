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
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name), nextId_++));
    GameObject& o = *objects_.back();
    o.tag_ = tag;
    o.inScene_ = true;
    indexAdd(byName_, o.name_, &o);
    indexAdd(byTag_, o.tag_, &o);
    ++activeByTag_[o.tag_];
    ++lookupEpoch_;
    if (parent != nullptr) {
        o.transform().setParent(parent, false);
    }
    return o;
}

void World::indexAdd(Index& index, const std::string& key, GameObject* o) {
    auto& list = index[key];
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

void World::indexRemove(Index& index, const std::string& key, GameObject* o) {
    auto* list = index.find(key);
    if (list == nullptr) {
        return;
    }
    // The list is in id order, and an object's id never changes while it is listed.
    auto at = std::lower_bound(
        list->begin(), list->end(), o,
        [](const GameObject* a, const GameObject* b) { return a->id() < b->id(); });
    if (at != list->end() && *at == o) {
        list->erase(at);
    }
}

void World::renameIndexed(GameObject& o, const std::string& oldName) {
    indexRemove(byName_, oldName, &o);
    indexAdd(byName_, o.name_, &o);
    ++lookupEpoch_;
    ++firstMatchEpoch_;
}

void World::retagIndexed(GameObject& o, const std::string& oldTag) {
    indexRemove(byTag_, oldTag, &o);
    indexAdd(byTag_, o.tag_, &o);
    ++lookupEpoch_;
    ++firstMatchEpoch_;
    if (o.activeInHierarchy_) {
        --activeByTag_[oldTag];
        ++activeByTag_[o.tag_];
    }
}

void World::activeChanged(GameObject& o) {
    activeByTag_[o.tag_] += o.activeInHierarchy_ ? 1 : -1;
    ++lookupEpoch_;
    // The objects of a copy being put together are newer than every other: none goes ahead.
    if (!buildingCopy_) {
        ++firstMatchEpoch_;
    }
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

GameObject& World::instantiateTree(GameObject& original, GameObject* parent, std::string name,
                                   CopyPairs& copies) {
    // Made with its name and tag at once, so it is indexed once.
    GameObject& copy = makeObject(std::move(name), original.tag(), nullptr);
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
        instantiateTree(*child, &copy, child->name(), copies);
    }
    return copy;
}

GameObject& World::instantiate(GameObject& original) {
    Transform& t = original.transform();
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
    GameObject& root = instantiateTree(original, nullptr, original.name() + "(Clone)", copies);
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

void World::updatesPaused(Component& c) {
    perFrame_.leave(c, c.gameObject().id());
}

void World::updatesResumed(Component& c) {
    GameObject& o = c.gameObject();
    if (c.type_ == nullptr || c.type_->hasUpdate) {
        perFrame_.rejoin(c, o.id(), placeOn(o, c));
    }
}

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
        const double due = time_.time() + delaySeconds;
        timedRemovals_.emplace_back(object.ref(), due);
        nextTimedRemoval_ = std::min(nextTimedRemoval_, due);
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
    perFrame_.removeObject(o.id());
    perStep_.removeObject(o.id());
    o.transform().setParent(nullptr, false);
    if (o.activeInHierarchy_) {
        --activeByTag_[o.tag_];
    }
    indexRemove(byName_, o.name_, &o);
    indexRemove(byTag_, o.tag_, &o);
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
