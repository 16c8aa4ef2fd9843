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

#include <nlohmann/json.hpp>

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

inline float number(const json& v) {
    if (!v.is_number()) {
        throw FieldError("expected a number, found " + v.dump());
    }
    const double d = v.get<double>();
    if (!(std::fabs(d) <= std::numeric_limits<float>::max())) {
        throw FieldError("number out of range: " + v.dump());
    }
    return static_cast<float>(d);
}

// The integer value of v within [low, high]; a number past int64 counts as out of range.
inline int64_t integer(const json& v, int64_t low, int64_t high) {
    if (!v.is_number_integer()) {
        throw FieldError("expected an integer, found " + v.dump());
    }
    const bool tooLarge =
        v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX);
    if (tooLarge || v.get<int64_t>() < low || v.get<int64_t>() > high) {
        throw FieldError("integer out of range: " + v.dump());
    }
    return v.get<int64_t>();
}

inline void read(const json& v, bool& out, FieldReader&) {
    if (!v.is_boolean()) {
        throw FieldError("expected true or false, found " + v.dump());
    }
    out = v.get<bool>();
}
inline void read(const json& v, int32_t& out, FieldReader&) {
    out = static_cast<int32_t>(integer(v, INT32_MIN, INT32_MAX));
}
inline void read(const json& v, int64_t& out, FieldReader&) {
    out = integer(v, INT64_MIN, INT64_MAX);
}
inline void read(const json& v, float& out, FieldReader&) {
    out = number(v);
}
inline void read(const json& v, std::string& out, FieldReader&) {
    if (!v.is_string()) {
        throw FieldError("expected a text, found " + v.dump());
    }
    out = v.get<std::string>();
}
inline void read(const json& v, std::optional<std::string>& out, FieldReader& r) {
    if (v.is_null()) {
        out.reset();
        return;
    }
    std::string s;
    read(v, s, r);
    out = s;
}
inline void readArray(const json& v, float* out, size_t n, const char* what) {
    if (!v.is_array() || v.size() != n) {
        throw FieldError(std::string("expected ") + what + ", found " + v.dump());
    }
    for (size_t i = 0; i < n; ++i) {
        out[i] = number(v[i]);
    }
}
inline void read(const json& v, Vec2& out, FieldReader&) {
    float f[2];
    readArray(v, f, 2, "[x, y]");
    out = {f[0], f[1]};
}
inline void read(const json& v, Vec3& out, FieldReader&) {
    float f[3];
    readArray(v, f, 3, "[x, y, z]");
    out = {f[0], f[1], f[2]};
}
inline void read(const json& v, Quat& out, FieldReader&) {
    float f[4];
    readArray(v, f, 4, "[x, y, z, w]");
    out = {f[0], f[1], f[2], f[3]};
}
Color parseColor(const json& v);
inline void read(const json& v, Color& out, FieldReader&) {
    out = parseColor(v);
}
inline void read(const json& v, std::shared_ptr<const Sprite>& out, FieldReader& r) {
    if (v.is_null()) {
        out = nullptr;
        return;
    }
    if (!v.is_string()) {
        throw FieldError("expected a sprite path, found " + v.dump());
    }
    out = r.resources().sprite(v.get<std::string>());
    if (!out) {
        throw FieldError("no sprite at \"" + v.get<std::string>() + "\"");
    }
}
inline void read(const json& v, std::shared_ptr<const AudioClip>& out, FieldReader& r) {
    if (v.is_null()) {
        out = nullptr;
        return;
    }
    if (!v.is_string()) {
        throw FieldError("expected a sound path, found " + v.dump());
    }
    out = r.resources().audioClip(v.get<std::string>());
    if (!out) {
        throw FieldError("no sound at \"" + v.get<std::string>() + "\"");
    }
}
template <class T>
void read(const json& v, Ref<T>& out, FieldReader& r) {
    if (v.is_null()) {
        out = nullptr;
        return;
    }
    if (!v.is_string()) {
        throw FieldError("expected an object path, found " + v.dump());
    }
    GameObject* object = r.object(v.get<std::string>());
    if (object == nullptr) {
        throw FieldError("reference to \"" + v.get<std::string>() + "\", which the scene lacks");
    }
    if constexpr (std::is_same_v<T, GameObject>) {
        out = object->ref();
    } else {
        T* target = object->getComponent<T>();
        if (target == nullptr) {
            throw FieldError("object \"" + v.get<std::string>() +
                             "\" has no component of the referenced type");
        }
        out = Ref<T>(target, object->life());
    }
}
template <class T>
void read(const json& v, std::vector<T>& out, FieldReader& r) {
    if (!v.is_array()) {
        throw FieldError("expected a list, found " + v.dump());
    }
    out.clear();
    for (const auto& item : v) {
        T value{};
        read(item, value, r);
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
#define TESS_CONCAT_INNER(a, b) a##b
#define TESS_CONCAT(a, b) TESS_CONCAT_INNER(a, b)
#define TESS_REGISTER_COMPONENT(T, NAME, BODY)           \
    namespace {                                          \
    const bool TESS_CONCAT(registered_, __LINE__) = [] { \
        ::engine::ComponentBuilder<T> b(NAME);           \
        BODY;                                            \
        b.registerType();                                \
        return true;                                     \
    }();                                                 \
    }
