#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/input/Input.h"
#include "engine/math/Random.h"
#include "engine/math/Vec.h"
#include "engine/object/GameObject.h"
#include "engine/object/StringIndex.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/resources/Resources.h"
#include "engine/scene/HookList.h"
#include "engine/time/Routine.h"
#include "engine/time/Time.h"

namespace engine {

class AudioBackend;
class KeyValueStore;
class SceneLibrary;
class Services;

struct WorldConfig {
    std::string contentDir = TESSAROLL_CONTENT_DIR;
    std::string assetDir = TESSAROLL_ASSET_DIR;
    uint64_t seed = 1;
    KeyValueStore* store = nullptr;  // not owned; an in-memory store when null
    AudioBackend* audio = nullptr;   // not owned; the silent backend when null
    bool readScenes = true;  // false for a scratch world that only builds scenes it is handed
};

// Thrown by look-ups of objects that the scene must have; the engine ends the callback with a log
// line naming the object.
class MissingObjectError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// An engine subsystem that runs at the start of every frame, before any component hook; the user
// interface takes its touches there, so game rules see only the ones left over.
class FrameSystem {
  public:
    virtual ~FrameSystem() = default;
    virtual void frameStart(World& world) = 0;
};

// The running game: its objects, the frame loop and every subsystem. One per process in the game;
// tests make their own.
class World {
  public:
    explicit World(WorldConfig config = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // ----- objects
    GameObject& createObject(const std::string& name = GameObject::kDefaultName,
                             GameObject* parent = nullptr);
    // First active object with the name or tag, in creation order; null when none.
    GameObject* find(std::string_view name) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    int countWithTag(std::string_view tag) const;
    // Moves on whenever what a look-up by name or tag returns may have changed (an object was
    // created, removed, renamed, retagged, shown or hidden), so callers can keep a result while
    // it stands still.
    uint64_t lookupEpoch() const { return lookupEpoch_; }
    // Moves with the changes that can make a look-up by name or tag find another object first
    // while the one it found stays: a rename, a retag, an object shown or hidden. A new object
    // comes after every older one, and a removed one is seen gone through its handle, so neither
    // moves it.
    uint64_t firstMatchEpoch() const { return firstMatchEpoch_; }
    // Every live object in creation order, active or not.
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

    // Copies an object with its children and components (scene fields only); the copy is named
    // "<name>(Clone)" and its references into the copied hierarchy point into the copy.
    GameObject& instantiate(GameObject& original);
    GameObject& instantiate(GameObject& original, Vec3 position, Quat rotation);
    // Removal at the end of this frame, or after a delay in scaled seconds.
    void destroy(GameObject& object, float delaySeconds = 0.0f);
    void dontDestroyOnLoad(GameObject& object);

    // ----- scenes
    // Queues a single-mode load for the end of the frame; false (with a log line) for a name the
    // build does not have, and the current scene stays.
    bool loadScene(const std::string& name);
    // Loads at once; for start-up and tests. Throws SceneError on bad content.
    void loadSceneNow(const std::string& name);
    const std::string& activeSceneName() const { return activeScene_; }
    SceneLibrary& scenes() { return *scenes_; }

    // ----- frame
    // One frame of the given unscaled length (clamped to 0.1 s).
    void step(float unscaledDeltaTime);
    void stepFrames(int frames, float unscaledDeltaTime = 1.0f / 60.0f);
    // Frame systems run in the order they were added; the world owns them.
    FrameSystem& addFrameSystem(std::unique_ptr<FrameSystem> system);
    template <class T>
    T* frameSystem() const {
        for (const auto& s : frameSystems_) {
            if (auto* t = dynamic_cast<T*>(s.get())) {
                return t;
            }
        }
        return nullptr;
    }
    void applicationFocus(bool focused);
    void applicationPause(bool paused);
    // While the world's time stands still: the real seconds until a routine waiting on real time
    // resumes (infinity when none does), or 0 when one waits for frames or for a condition, which
    // needs every frame.
    double realSecondsUntilNextWake() const;
    bool quitRequested() const { return quitRequested_; }
    void quit() { quitRequested_ = true; }

    // ----- subsystems
    Time& time() { return time_; }
    Input& input() { return input_; }
    Random& random() { return random_; }
    Resources& resources() { return resources_; }
    PhysicsWorld& physics() { return physics_; }
    KeyValueStore& store() { return *store_; }
    AudioBackend& audio() { return *audio_; }
    // Platform services (games service, adverts, share, ...), installed by the entry point.
    Services* services() { return services_; }
    void setServices(Services* services) { services_ = services; }

    // ----- used by components and the loader
    // Runs one hook; what it throws ends only this call, with one log line.
    template <class F>
    void callHook(Component& c, const char* hook, F&& call) {
        try {
            call();
        } catch (const std::exception& e) {
            hookFailed(c, hook, e.what());
        } catch (...) {
            hookFailed(c, hook, "unknown error");
        }
    }
    void scheduleInvoke(Component& c, const std::string& operation, float delay);
    void startRoutine(Component& c, Routine routine);
    void stopRoutines(Component& c);
    void componentAttached(Component& c);
    void updatesPaused(Component& c);
    void updatesResumed(Component& c);
    void queueStart(Component& c) { pendingStarts_.push_back(c.ref()); }
    void objectActivated(GameObject& o);
    void objectDeactivated(GameObject& o);
    // The object keeps the places of its old name and tag in the look-up lists until these run.
    void renameIndexed(GameObject& o);
    void retagIndexed(GameObject& o);
    void activeChanged(GameObject& o);
    // Creation hooks for objects made by the loader, run only after the whole scene exists.
    void awakeTree(GameObject& root);
    // Removes at once, without waiting for the end of the frame; for loaders cleaning up.
    void removeImmediately(GameObject& o) { removeNow(o); }

  private:
    struct Invocation;
    struct RunningRoutine;
    // The objects under one tag in creation order, and how many of them are active.
    struct TagList {
        std::vector<GameObject*> objects;
        int active = 0;
    };

    // Each original object of a copied tree beside its copy, in the order they were made.
    using CopyPairs = std::vector<std::pair<GameObject*, GameObject*>>;
    // Each original component of a copied tree beside its copy.
    using ComponentPairs = std::vector<std::pair<Component*, Component*>>;
    GameObject& makeObject(std::string name, const std::string& tag, GameObject* parent);
    // Made with the places of its name and tag in the look-up lists already known.
    GameObject& makeListed(std::string name, int32_t nameSlot, int32_t tagSlot, GameObject* parent);
    GameObject& instantiateTree(GameObject& original, GameObject* parent, bool root,
                                CopyPairs& copies);
    void hookFailed(Component& c, const char* hook, const char* what);
    // Visits the components of every object that is active, in creation order; objects created
    // during the visit wait for the next one.
    template <class F>
    void forEachActiveComponent(F&& visit) {
        size_t count = objects_.size();
        for (size_t i = 0; i < count && i < objects_.size(); ++i) {
            GameObject& o = *objects_[i];
            if (!o.activeInHierarchy()) {
                continue;
            }
            for (size_t k = 0; k < o.components_.size(); ++k) {
                visit(*o.components_[k]);
            }
        }
    }
    void runStarts();
    void fixedSteps();
    void deliverContacts();
    void runUpdates();
    void runInvocations();
    void runRoutines(bool endOfFrame);
    bool advanceRoutine(RunningRoutine& r, bool endOfFrame);
    void removePending();
    void runTimedRemovals();
    void removeNow(GameObject& o);
    void performSceneLoad(const std::string& name, bool throwOnError);
    static void listAdd(std::vector<GameObject*>& list, GameObject* o);
    static void listRemove(std::vector<GameObject*>& list, GameObject* o);

    WorldConfig config_;
    Time time_;
    Input input_;
    Random random_;
    Resources resources_;
    PhysicsWorld physics_;
    std::unique_ptr<KeyValueStore> ownedStore_;
    KeyValueStore* store_ = nullptr;
    std::unique_ptr<AudioBackend> ownedAudio_;
    AudioBackend* audio_ = nullptr;
    Services* services_ = nullptr;
    std::unique_ptr<SceneLibrary> scenes_;

    std::vector<std::unique_ptr<GameObject>> objects_;
    HookList perFrame_;
    HookList perStep_;
    StringIndex<std::vector<GameObject*>> byName_;
    StringIndex<TagList> byTag_;
    uint64_t lookupEpoch_ = 0;
    uint64_t firstMatchEpoch_ = 0;
    bool buildingCopy_ = false;  // while the objects of a copy are made, before any hook runs
    CopyPairs copyScratch_;      // the storage of the last copy's lists, for the next one
    ComponentPairs componentScratch_;
    uint64_t nextId_ = 1;
    std::vector<Ref<Component>> pendingStarts_;
    std::vector<Ref<Component>> startsRunning_;  // the storage of the last list of starts run
    std::vector<ContactEvent> contacts_;         // those of the step being delivered
    std::vector<std::pair<Ref<GameObject>, double>> timedRemovals_;
    double nextTimedRemoval_ = std::numeric_limits<double>::infinity();  // the earliest listed
    std::vector<GameObject*> removals_;
    std::vector<GameObject*> removalsRunning_;  // the storage of the last list of removals
    std::vector<Ref<GameObject>> removalRefs_;
    std::vector<Invocation> invocations_;
    std::vector<std::unique_ptr<RunningRoutine>> routines_;
    uint64_t invocationSeq_ = 0;
    double nextInvocation_ = std::numeric_limits<double>::infinity();  // no later than the earliest
    float accumulator_ = 0.0f;
    std::string activeScene_;
    std::optional<std::string> pendingScene_;
    bool quitRequested_ = false;
    std::vector<std::unique_ptr<FrameSystem>> frameSystems_;
};

}  // namespace engine
