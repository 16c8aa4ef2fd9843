#pragma once

namespace engine {
class AndroidBridge;
class GamesService;
class ShareSheet;
class World;
}  // namespace engine

// The platform services the running world carries; each is null where the platform has none,
// except the Android bridge, which off the phone is one without a current activity.
namespace services {

engine::GamesService* games(engine::World& world);
engine::ShareSheet* share(engine::World& world);
engine::AndroidBridge& android(engine::World& world);

}  // namespace services
