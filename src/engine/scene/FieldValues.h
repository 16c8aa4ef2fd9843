#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/math/Vec.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/resources/Resources.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

// What reading a field may need: objects of the scene by path and resources by path.
class FieldReader {
  public:
    virtual ~FieldReader() = default;
    // An object of the scene being loaded by its path ("ball3/Arrows particle"); null if none.
    virtual GameObject* object(const std::string& path) = 0;
    virtual Resources& resources() = 0;
};

namespace fields {

using nlohmann::json;
using Remap = std::function<GameObject*(GameObject*)>;

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};

// Readers of the scalar field types; each throws FieldError naming what it expected.
float number(const json& v);
// The integer value of v within [low, high]; a number past int64 counts as out of range.
int64_t integer(const json& v, int64_t low, int64_t high);
void read(const json& v, bool& out, FieldReader&);
void read(const json& v, int32_t& out, FieldReader&);
void read(const json& v, int64_t& out, FieldReader&);
void read(const json& v, float& out, FieldReader&);
void read(const json& v, std::string& out, FieldReader&);
void read(const json& v, std::optional<std::string>& out, FieldReader& r);
void read(const json& v, Vec2& out, FieldReader&);
void read(const json& v, Vec3& out, FieldReader&);
void read(const json& v, Quat& out, FieldReader&);
Color parseColor(const json& v);
void read(const json& v, Color& out, FieldReader&);
void read(const json& v, std::shared_ptr<const Sprite>& out, FieldReader& r);
void read(const json& v, std::shared_ptr<const AudioClip>& out, FieldReader& r);

// The object a reference value names, null for a null value; throws FieldError for anything
// else or for a path the scene lacks. The path is left in `path`.
GameObject* referencedObject(const json& v, FieldReader& r, std::string& path);
// The number of items of a list value; throws FieldError if it is not a list.
size_t listSize(const json& v);
const json& listItem(const json& v, size_t i);

template <class T>
void read(const json& v, Ref<T>& out, FieldReader& r) {
    std::string path;
    GameObject* object = referencedObject(v, r, path);
    if (object == nullptr) {
        out = nullptr;
        return;
    }
    if constexpr (std::is_same_v<T, GameObject>) {
        out = object->ref();
    } else {
        T* target = object->getComponent<T>();
        if (target == nullptr) {
            throw FieldError("object \"" + path + "\" has no component of the referenced type");
        }
        out = Ref<T>(target, object->life());
    }
}
template <class T>
void read(const json& v, std::vector<T>& out, FieldReader& r) {
    const size_t n = listSize(v);
    out.clear();
    for (size_t i = 0; i < n; ++i) {
        T value{};
        read(listItem(v, i), value, r);
        out.push_back(std::move(value));
    }
}

template <class T>
void copy(const T& from, T& to, const Remap& remap) {
    if constexpr (IsRef<T>::value) {
        using Target = typename IsRef<T>::Target;
        Target* target = from.get();
        if (target == nullptr) {
            to = nullptr;
            return;
        }
        if constexpr (std::is_same_v<Target, GameObject>) {
            GameObject* mapped = remap(target);
            to = mapped->ref();
        } else {
            GameObject* original = &target->gameObject();
            GameObject* mapped = remap(original);
            if (mapped == original) {
                to = from;
                return;
            }
            // The copy has the same components in the same order as its original.
            const auto& comps = original->components();
            for (size_t i = 0; i < comps.size(); ++i) {
                if (comps[i].get() == target) {
                    to = Ref<Target>(static_cast<Target*>(mapped->components()[i].get()),
                                     mapped->life());
                    return;
                }
            }
            to = from;
        }
    } else if constexpr (IsVector<T>::value) {
        to.resize(from.size());
        for (size_t i = 0; i < from.size(); ++i) {
            copy(from[i], to[i], remap);
        }
    } else {
        to = from;
    }
}

template <class T>
constexpr const char* kindName() {
    if constexpr (std::is_same_v<T, bool>) {
        return "bool";
    } else if constexpr (std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t>) {
        return "int";
    } else if constexpr (std::is_same_v<T, float>) {
        return "float";
    } else if constexpr (std::is_same_v<T, std::string> ||
                         std::is_same_v<T, std::optional<std::string>>) {
        return "string";
    } else if constexpr (IsRef<T>::value) {
        return "ref";
    } else {
        return "value";
    }
}

}  // namespace fields

// Describes a component type to the registry: its scene fields (which a copy also carries over)
// and its operations callable by name.
template <class T>
class ComponentBuilder {
  public:
    explicit ComponentBuilder(const std::string& name) {
        type_.name = name;
        type_.type = std::type_index(typeid(T));
        type_.create = [] { return std::unique_ptr<Component>(Component::stamped(new T())); };
        type_.hasUpdate = !std::is_same_v<decltype(&T::update), void (Component::*)()>;
        type_.hasFixedUpdate = !std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>;
    }

    template <class V, class Base>
    ComponentBuilder& field(const std::string& name, V Base::*member) {
        static_assert(std::is_base_of_v<Base, T>);
        FieldInfo info;
        info.name = name;
        info.kind = fields::kindName<V>();
        info.load = [member](Component& c, const nlohmann::json& v, FieldReader& r) {
            fields::read(v, static_cast<T&>(c).*member, r);
        };
        info.copy = [member](const Component& from, Component& to, const fields::Remap& remap) {
            fields::copy(static_cast<const T&>(from).*member, static_cast<T&>(to).*member, remap);
        };
        type_.fields.push_back(std::move(info));
        return *this;
    }

    // A field with its own reading and copying, for values that are stored differently than read.
    ComponentBuilder& custom(const std::string& name,
                             std::function<void(T&, const nlohmann::json&, FieldReader&)> load,
                             std::function<void(const T&, T&)> copy) {
        FieldInfo info;
        info.name = name;
        info.kind = "value";
        info.load = [load](Component& c, const nlohmann::json& v, FieldReader& r) {
            load(static_cast<T&>(c), v, r);
        };
        info.copy = [copy](const Component& from, Component& to, const fields::Remap&) {
            copy(static_cast<const T&>(from), static_cast<T&>(to));
        };
        type_.fields.push_back(std::move(info));
        return *this;
    }

    ComponentBuilder& method(const std::string& name, void (T::*fn)()) {
        type_.methods.push_back(
            {name, false, [fn](Component& c, const std::string&) { (static_cast<T&>(c).*fn)(); }});
        return *this;
    }
    ComponentBuilder& method(const std::string& name, void (T::*fn)(const std::string&)) {
        type_.methods.push_back({name, true, [fn](Component& c, const std::string& arg) {
                                     (static_cast<T&>(c).*fn)(arg);
                                 }});
        return *this;
    }
    ComponentBuilder& method(const std::string& name, void (T::*fn)(std::string)) {
        type_.methods.push_back({name, true, [fn](Component& c, const std::string& arg) {
                                     (static_cast<T&>(c).*fn)(arg);
                                 }});
        return *this;
    }
    ComponentBuilder& method(const std::string& name, void (T::*fn)(float)) {
        type_.methods.push_back({name, true, [fn](Component& c, const std::string& arg) {
                                     (static_cast<T&>(c).*fn)(std::stof(arg));
                                 }});
        return *this;
    }

    ComponentType& registerType() { return ComponentRegistry::instance().add(std::move(type_)); }

  private:
    ComponentType type_;
};

}  // namespace engine

// Registers a component type when the program starts. BODY receives a ComponentBuilder<T>& b.
// The flag is named by a counter, which stays unique where several sources are compiled as one.
#define TESS_CONCAT_INNER(a, b) a##b
#define TESS_CONCAT(a, b) TESS_CONCAT_INNER(a, b)
#define TESS_REGISTER_COMPONENT(T, NAME, BODY)              \
    namespace {                                             \
    const bool TESS_CONCAT(registered_, __COUNTER__) = [] { \
        ::engine::ComponentBuilder<T> b(NAME);              \
        BODY;                                               \
        b.registerType();                                   \
        return true;                                        \
    }();                                                    \
    }
