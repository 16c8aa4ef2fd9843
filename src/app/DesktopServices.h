#pragma once

#include <memory>
#include <string>

#include "engine/services/FolderShareSink.h"
#include "engine/services/LocalAdvertService.h"
#include "engine/services/LocalGamesService.h"
#include "engine/services/Services.h"

namespace engine {
class KeyValueStore;
class World;
}  // namespace engine

// The platform services of the desktop game: the local games service kept in the progress store,
// sharing into the data folder, and the game's own advert player. They must outlive the world
// they serve.
class DesktopServices {
  public:
    // Throws std::runtime_error for games-service settings the game cannot use.
    DesktopServices(engine::KeyValueStore& store, const std::string& dataFolder,
                    const std::string& contentDir, const std::string& assetDir);
    void install(engine::World& world);

  private:
    std::unique_ptr<engine::LocalGamesService> games_;
    engine::FolderShareSink share_;
    std::unique_ptr<engine::LocalAdvertService> adverts_;
    engine::Services services_;
};
