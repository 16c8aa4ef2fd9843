#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/object/Component.h"

namespace engine {

class GameObject;
class FieldReader;

// What a scene file or a copy needs to know about one field of a component type.
struct FieldInfo {
    std::string name;
    std::string kind;  // "bool", "int", "float", "string", "ref", ... for messages
    // Reads the field from a scene value; throws FieldError with a message on a bad value.
    std::function<void(Component&, const nlohmann::json&, FieldReader&)> load;
    // Copies the value from one component to another; references into the copied hierarchy are
    // redirected to the copy.
    std::function<void(const Component& from, Component& to,
                       const std::function<GameObject*(GameObject*)>& remap)>
        copy;
};

// An operation a scene file, a button or a delayed call may call by name.
struct MethodInfo {
    std::string name;
    bool takesText = false;
    std::function<void(Component&, const std::string&)> call;
};

struct ComponentType {
    std::string name;
    std::type_index type{typeid(void)};
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    // Whether the type has its own per-frame and per-step hooks; the frame loop skips the others.
    bool hasUpdate = true;
    bool hasFixedUpdate = true;

    const FieldInfo* field(const std::string& fieldName) const;
    const MethodInfo* method(const std::string& methodName) const;
};

// A bad value in content; the scene loader adds the file and object path.
class FieldError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Maps type names from scene files to factories, fields and operations.
class ComponentRegistry {
  public:
    static ComponentRegistry& instance();

    ComponentType& add(ComponentType type);
    const ComponentType* find(const std::string& name) const;
    const ComponentType* find(std::type_index type) const;
    std::vector<std::string> names() const;

  private:
    std::map<std::string, std::unique_ptr<ComponentType>> byName_;
    std::unordered_map<std::type_index, ComponentType*> byType_;
};

}  // namespace engine
