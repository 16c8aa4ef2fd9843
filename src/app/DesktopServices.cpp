/*
 * Builds the desktop services in two steps, because the advert player needs a world and the games
 * service must exist before one: the constructor makes what depends only on the store and folders,
 * and install adds the rest and hands the set to the world.
 */
#include "DesktopServices.h"

#include <cstdio>

#include "engine/resources/Resources.h"
#include "engine/scene/World.h"
#include "game/services/DesktopAdverts.h"
#include "game/services/GamesCatalogueSettings.h"

DesktopServices::DesktopServices(engine::KeyValueStore& store, const std::string& dataFolder,
                                 const std::string& contentDir, const std::string& assetDir)
    : share_(dataFolder) {
    engine::Resources resources(contentDir, assetDir);
    GamesServiceSettings settings = loadGamesServiceSettings(resources);
    engine::LocalGamesService::Options options;
    options.signedIn = settings.signedIn;
    games_ =
        std::make_unique<engine::LocalGamesService>(store, std::move(settings.catalogue), options);
    services_.games = games_.get();
    services_.share = &share_;
    services_.dataFolder = dataFolder;
}

void DesktopServices::install(engine::World& world) {
    games_->attach(world);
    std::string warning;
    adverts_ = makeDesktopAdverts(world, warning);
    if (!warning.empty()) {
        std::fprintf(stderr, "tessaroll: %s\n", warning.c_str());
    }
    // The world receives a pointer to services_, whose own pointers lead back into this object.
    services_.adverts = adverts_.get();
    world.setServices(&services_);
}
