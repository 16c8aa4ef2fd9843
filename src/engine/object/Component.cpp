#include "engine/object/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"

namespace engine {

std::string Component::typeName() const {
    if (type_ != nullptr) {
        return type_->name;
    }
    int status = 0;
    char* demangled = abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status);
    // Copied into a string before the free below, as __cxa_demangle returns a malloc'd buffer; on
    // failure it is null, which free accepts.
    std::string out = status == 0 && demangled != nullptr ? demangled : typeid(*this).name();
    std::free(demangled);
    return out;
}

void Component::invoke(const std::string& operation, float delaySeconds) {
    world().scheduleInvoke(*this, operation, delaySeconds);
}

void Component::startRoutine(Routine routine) {
    world().startRoutine(*this, std::move(routine));
}

void Component::pauseUpdates() {
    // The flag guards the call, so the world hears of each change once.
    if (!updatesPaused_) {
        updatesPaused_ = true;
        world().updatesPaused(*this);
    }
}

void Component::resumeUpdates() {
    if (updatesPaused_) {
        updatesPaused_ = false;
        world().updatesResumed(*this);
    }
}

void Component::stopAllRoutines() {
    world().stopRoutines(*this);
}

std::weak_ptr<LifeToken> Component::life() const {
    return owner_->life();
}

}  // namespace engine
