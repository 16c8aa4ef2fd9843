#pragma once

// The game's real scenes (menus and levels of content/) in a world of their own, with an
// in-memory store, the in-memory games service and a scripted advert service.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/object/GameObject.h"
#include "engine/scene/World.h"
#include "engine/services/MemoryGamesService.h"
#include "engine/services/ScriptedAdvertService.h"
#include "engine/services/Services.h"
#include "engine/ui/UiElements.h"
#include "game/progress/SaveManager.h"
#include "game/scenes/Boot.h"

namespace menutest {

// Any object of that name, active or not, that is not on its way out.
inline engine::GameObject& anyObject(engine::World& world, const std::string& name) {
    for (const auto& o : world.objects()) {
        if (o->name() == name && !o->isBeingRemoved()) {
            return *o;
        }
    }
    throw std::runtime_error("no object named " + name + " in " + world.activeSceneName());
}

template <class T>
T& anyComponent(engine::World& world, const std::string& name) {
    T* c = anyObject(world, name).getComponent<T>();
    if (c == nullptr) {
        throw std::runtime_error(name + " lacks the component");
    }
    return *c;
}

class MenuWorld {
  public:
    explicit MenuWorld(const std::string& scene, engine::WorldConfig config = {}) {
        services_.games = &games;
        services_.adverts = &adverts;
        world_ = std::make_unique<engine::World>(config);
        world_->setServices(&services_);
        bootInto(*world_, scene);
    }

    engine::World& world() { return *world_; }
    void step(int frames = 1) { world_->stepFrames(frames); }
    void stepSeconds(float seconds) { step(static_cast<int>(seconds * 60.0f + 0.5f)); }
    const std::string& scene() const { return world_->activeSceneName(); }

    engine::GameObject& obj(const std::string& name) { return anyObject(*world_, name); }
    template <class T>
    T& comp(const std::string& name) {
        return anyComponent<T>(*world_, name);
    }
    // A press of the named button, then the frame in which its load or panel takes effect.
    void click(const std::string& button) {
        comp<engine::Button>(button).click();
        step();
    }

    SaveState& record() { return SaveManager::instance()->state; }
    void saveRecord(const std::function<void(SaveState&)>& change) {
        change(record());
        SaveManager::instance()->Save();
    }

    engine::MemoryGamesService games;
    engine::ScriptedAdvertService adverts;

  private:
    engine::Services services_;
    std::unique_ptr<engine::World> world_;
};

}  // namespace menutest
