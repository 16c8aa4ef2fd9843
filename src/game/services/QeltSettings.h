#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/net/HttpClient.h"
#include "game/services/RootObject.h"

namespace engine {
class Resources;
}

// The publisher's settings of the build: the game's id and key at its services, and the check of
// them against its token service. The id, the key and the service's address are build settings
// in content/settings/Qelt Labs/Settings.json.
class QeltSettings {
  public:
    static constexpr const char* kResourcePath = "Qelt Labs/Settings";

    // The settings asset; nothing, with a log line, when the build lacks it or it is malformed.
    static std::shared_ptr<QeltSettings> Load(engine::Resources& resources);

    QeltSettings();

    // Asks the token service once whether the id and key are accepted, waiting (at most the
    // client's time-out) for the answer; an answer that is not a token record changes nothing.
    bool ValidateGameIDAndApiKey();
    // Fetches the address and records whether the exchange worked.
    engine::HttpReply Connect(const std::string& url);

    // The request's address, each value escaped for the query.
    std::string tokenAddress(const AuthenticationInfo& info) const;

    std::string GameID;
    std::string APIKey;
    bool developerMode = true;
    bool hasConnection = false;
    bool isValidated = false;
    // Where the token service answers, ending in "/".
    std::string tokenServiceAddress;

    // The web client the two requests use: a 3 s time-out and a 64 KiB reply limit.
    std::unique_ptr<engine::HttpClient> http;
};
