#pragma once

namespace engine {

class AdvertService;
class GamesService;

// The platform services an entry point installs into the World; a null pointer is a service the
// platform does not offer, and reports to it are dropped.
class Services {
  public:
    GamesService* games = nullptr;
    AdvertService* adverts = nullptr;
};

}  // namespace engine
