#pragma once

#include <cstdint>
#include <string_view>

#include "engine/object/Ref.h"

namespace engine {
class World;
}

namespace core {

// A per-frame look-up of a component on the first active object with a name or tag, kept from
// frame to frame and made again only when the object is gone or a change since could put another
// one first. A missing object is not kept: it throws (or reads as null) on every call, as the
// plain look-up does.
// The operations are defined in SceneAccess.h.
template <class T>
class CachedLookup {
  public:
    T& on(engine::World& world, std::string_view name);
    T& onTagged(engine::World& world, std::string_view tag);
    // Null when no active object has the tag; an object without T throws.
    T* onTaggedIfAny(engine::World& world, std::string_view tag);

  private:
    bool fresh(const engine::World& world) const;
    void keep(const engine::World& world, T* found);

    engine::Ref<T> target_;
    uint64_t epoch_ = 0;
};

}  // namespace core
