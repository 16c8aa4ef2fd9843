/*
 * Reads the games service settings into the local player's name, signed-in state, leaderboards and
 * achievements. Entries name a GPGSIds constant, which idOf turns into its identifier. Any bad
 * content ends in an exception that names the settings file.
 */
#include "game/services/GamesCatalogueSettings.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/resources/Resources.h"
#include "game/services/GPGSIds.h"

namespace {

constexpr const char* kSettings = "games_service";

[[noreturn]] void refuse(const std::string& what) {
    throw std::runtime_error(std::string("content/settings/") + kSettings + ".json: " + what);
}

std::string idOf(const nlohmann::json& entry) {
    const std::string constant = entry.at("constant").get<std::string>();
    const char* id = GPGSIds::byName(constant);
    // Must come before the return, since building a string from a null pointer is undefined.
    if (id == nullptr) {
        refuse("\"" + constant + "\" is not a GPGSIds constant");
    }
    return id;
}

}  // namespace

GamesServiceSettings loadGamesServiceSettings(engine::Resources& resources) {
    const nlohmann::json* j = resources.settings(kSettings);
    if (j == nullptr) {
        refuse("missing");
    }
    GamesServiceSettings out;
    // A missing key or wrong type throws a json exception, rethrown below with the file's name.
    // The error from idOf is of another type and passes through unchanged.
    try {
        const nlohmann::json& player = j->at("localPlayer");
        out.catalogue.playerName = player.at("name").get<std::string>();
        out.signedIn = player.at("signedIn").get<bool>();
        for (const nlohmann::json& entry : j->at("leaderboards")) {
            out.catalogue.leaderboards.push_back(
                {idOf(entry), entry.at("title").get<std::string>()});
        }
        for (const nlohmann::json& entry : j->at("achievements")) {
            // Description and steps may be left out, giving an empty text and 0; constant and
            // title are required.
            out.catalogue.achievements.push_back({idOf(entry), entry.at("title").get<std::string>(),
                                                  entry.value("description", ""),
                                                  entry.value("steps", 0)});
        }
    } catch (const nlohmann::json::exception& e) {
        refuse(e.what());
    }
    return out;
}
