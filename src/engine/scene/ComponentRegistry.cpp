/*
 * Holds the process-wide table of component types: the name map owns each entry, and a second map
 * finds the same entry by C++ type. add() fills both without a lock.
 */
#include "engine/scene/ComponentRegistry.h"

namespace engine {

const FieldInfo* ComponentType::field(const std::string& fieldName) const {
    for (const auto& f : fields) {
        if (f.name == fieldName) {
            return &f;
        }
    }
    return nullptr;
}

const MethodInfo* ComponentType::method(const std::string& methodName) const {
    for (const auto& m : methods) {
        if (m.name == methodName) {
            return &m;
        }
    }
    return nullptr;
}

// Built on first use, so registrations that run during static initialisation of other source files
// find it ready.
ComponentRegistry& ComponentRegistry::instance() {
    static ComponentRegistry registry;
    return registry;
}

ComponentType& ComponentRegistry::add(ComponentType type) {
    auto owned = std::make_unique<ComponentType>(std::move(type));
    // Taken before the move below empties the unique_ptr; the heap object itself stays put, so the
    // pointer remains good.
    ComponentType* raw = owned.get();
    byType_[raw->type] = raw;
    byName_[raw->name] = std::move(owned);
    return *raw;
}

const ComponentType* ComponentRegistry::find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const ComponentType* ComponentRegistry::find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

std::vector<std::string> ComponentRegistry::names() const {
    std::vector<std::string> out;
    for (const auto& [name, type] : byName_) {
        out.push_back(name);
    }
    return out;
}

}  // namespace engine
