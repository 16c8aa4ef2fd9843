/*
 * Looks up the two game ids by key in the "adverts" settings; both go through one helper that logs
 * a failed look-up.
 */
#include "game/services/AdvertIds.h"

#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "engine/scene/World.h"

namespace {

std::string idFromSettings(engine::World& world, const char* key) {
    const nlohmann::json* settings = world.resources().settings("adverts");
    // Missing settings, a missing key and a value that isn't text are treated alike: a log line
    // and an empty id, with no exception.
    if (settings == nullptr || !settings->contains(key) || !(*settings)[key].is_string()) {
        engine::Log::write(std::string("adverts: settings/adverts.json has no text \"") + key +
                           "\"");
        return "";
    }
    return (*settings)[key].get<std::string>();
}

}  // namespace

namespace AdvertIds {

std::string betweenLevelGameId(engine::World& world) {
    return idFromSettings(world, "betweenLevelGameId");
}

std::string rewardedGameId(engine::World& world) {
    return idFromSettings(world, "rewardedGameId");
}

}  // namespace AdvertIds
