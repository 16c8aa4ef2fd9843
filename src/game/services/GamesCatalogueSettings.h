#pragma once

#include "engine/services/GamesCatalogue.h"

namespace engine {
class Resources;
}

// The games service's catalogue of this game from content/settings/games_service.json, each entry
// under its GPGSIds identifier, and whether the local player starts signed in.
struct GamesServiceSettings {
    engine::GamesCatalogue catalogue;
    bool signedIn = true;
};

// Throws std::runtime_error, naming the file and the entry, for settings the game cannot use.
GamesServiceSettings loadGamesServiceSettings(engine::Resources& resources);
