/*
 * Parses the reply text into a record and folds JSON syntax and type errors into an empty result,
 * so callers test one optional instead of catching exceptions.
 */
#include "game/services/RootObject.h"

#include <nlohmann/json.hpp>

std::optional<RootObject> RootObject::CreateFromJson(const std::string& jsonString) {
    try {
        const nlohmann::json j = nlohmann::json::parse(jsonString);
        if (!j.is_object()) {
            return std::nullopt;
        }
        RootObject root;
        root.statusCode = j.value("statusCode", 0);
        if (j.contains("response")) {
            const nlohmann::json& body = j.at("response");
            // A null response counts as absent, because value() throws on anything but an object.
            if (!body.is_null()) {
                root.response.URI = body.value("URI", "");
                root.response.expiresAT = body.value("expiresAT", "");
            }
        }
        return root;
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}
