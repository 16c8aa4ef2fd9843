/*
 * Reads the publisher's settings from the build's resources and checks the id and key with a
 * blocking web request. Load returns either a complete object or null, and the outcomes of later
 * requests are kept in isValidated and hasConnection.
 */
#include "game/services/QeltSettings.h"

#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "engine/net/CurlHttpClient.h"
#include "engine/resources/Resources.h"
#include "game/services/RootObject.h"

QeltSettings::QeltSettings() : http(std::make_unique<engine::CurlHttpClient>()) {}

std::shared_ptr<QeltSettings> QeltSettings::Load(engine::Resources& resources) {
    const nlohmann::json* asset = resources.settings(kResourcePath);
    if (asset == nullptr) {
        return nullptr;
    }
    try {
        auto settings = std::make_shared<QeltSettings>();
        settings->GameID = asset->at("GameID").get<std::string>();
        settings->APIKey = asset->at("APIKey").get<std::string>();
        // Only this entry may be absent, and it then counts as true; a missing id, key or address
        // makes at() throw and ends in the null return below.
        settings->developerMode = asset->value("developerMode", true);
        settings->tokenServiceAddress = asset->at("tokenServiceAddress").get<std::string>();
        return settings;
    } catch (const nlohmann::json::exception& e) {
        engine::Log::write(std::string("settings: ") + kResourcePath +
                           " is malformed: " + e.what());
        return nullptr;
    }
}

std::string QeltSettings::tokenAddress(const AuthenticationInfo& info) const {
    // The base address must already end in a slash, as none is added. Escaping keeps a character
    // such as & inside a value from starting a new parameter.
    return tokenServiceAddress + "gtoken?gameID=" + engine::escapeQueryValue(info.game_id) +
           "&APIkey=" + engine::escapeQueryValue(info.api_key) + "&version=v1";
}

bool QeltSettings::ValidateGameIDAndApiKey() {
    // Empty settings are refused without a request, and an earlier success is returned as it is.
    // After a refusal isValidated is still false, so the next call asks again.
    if (GameID.empty() || APIKey.empty() || isValidated) {
        return isValidated;
    }
    const engine::HttpReply reply = http->get(tokenAddress(AuthenticationInfo(GameID, APIKey)));
    if (!reply.ok()) {
        // The address carries the key, so only its origin goes to the log.
        engine::Log::write("token service: no answer from " +
                           engine::addressOrigin(tokenServiceAddress) + ": " + reply.error);
    }
    // The body is parsed even after a failed exchange; the second message is limited to good
    // replies, so a failure is not logged twice.
    if (std::optional<RootObject> root = RootObject::CreateFromJson(reply.body)) {
        isValidated = root->statusCode == 200;
    } else if (reply.ok()) {
        engine::Log::write("token service: the reply from " +
                           engine::addressOrigin(tokenServiceAddress) + " is not a token record");
    }
    return isValidated;
}

engine::HttpReply QeltSettings::Connect(const std::string& url) {
    engine::HttpReply reply = http->get(url);
    // Reflects the latest Connect only; the validation request does not touch it.
    hasConnection = reply.ok();
    return reply;
}
