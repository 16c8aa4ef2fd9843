#pragma once

#include <string>

namespace engine {
class World;
}

// The advert service's two game ids, account data of the build kept in content/settings/adverts.
namespace AdvertIds {
std::string betweenLevelGameId(engine::World& world);
std::string rewardedGameId(engine::World& world);
}  // namespace AdvertIds
