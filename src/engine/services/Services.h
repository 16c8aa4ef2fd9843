#pragma once

#include <string>

namespace engine {

class AdvertService;
class AndroidBridge;
class GamesService;
class HttpClient;
class ShareSheet;

// The platform services an entry point installs into the World; a null pointer is a service the
// platform does not offer, and requests to it are dropped.
class Services {
  public:
    GamesService* games = nullptr;
    AdvertService* adverts = nullptr;
    ShareSheet* share = nullptr;
    // Null off the phone, which reads as a bridge without a current activity.
    AndroidBridge* android = nullptr;
    // Where the app may keep its own files (screenshots among them); empty when it has none.
    std::string dataFolder;
    // Whether the game runs inside a development editor rather than as the shipped app.
    bool inEditor = false;
};

}  // namespace engine
