/*
 * Looks up platform services in the world and turns a missing service table into the same answer
 * as a missing service.
 */
#include "game/services/PlatformServices.h"

#include "engine/android/AndroidBridge.h"
#include "engine/scene/World.h"
#include "engine/services/Services.h"

namespace services {

engine::GamesService* games(engine::World& world) {
    engine::Services* s = world.services();
    return s != nullptr ? s->games : nullptr;
}

engine::ShareSheet* share(engine::World& world) {
    engine::Services* s = world.services();
    return s != nullptr ? s->share : nullptr;
}

engine::AndroidBridge& android(engine::World& world) {
    static engine::NoAndroidBridge offThePhone;
    engine::Services* s = world.services();
    return s != nullptr && s->android != nullptr ? *s->android : offThePhone;
}

}  // namespace services
