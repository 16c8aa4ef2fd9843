/*
 * Reduces the world to a short text for comparing two runs. The name, position and, with a body,
 * velocity of each object are mixed in the order of world.objects().
 */
#include "sim/SimReport.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/World.h"

namespace sim {

namespace {
void mix(uint64_t& h, const void* data, size_t n) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) {
        h = (h ^ bytes[i]) * 0x100000001b3ULL;
    }
}
}  // namespace

std::string worldDigest(engine::World& world) {
    uint64_t h = 0xcbf29ce484222325ULL;
    for (const auto& o : world.objects()) {
        mix(h, o->name().data(), o->name().size());
        engine::Vec3 p = o->transform().position();
        // Raw bytes go in, so even the smallest rounding difference changes the digest.
        mix(h, &p, sizeof p);
        if (auto* rb = o->getComponent<engine::Rigidbody2D>()) {
            engine::Vec2 v = rb->velocity();
            mix(h, &v, sizeof v);
        }
    }
    // Sixteen hex digits, padded with zeros, and the terminator.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

}  // namespace sim
