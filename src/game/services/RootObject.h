#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The body of the token service's reply; the game keeps it but uses none of it.
struct Response {
    std::string URI;
    std::string expiresAT;
};

// The token service's reply. statusCode 200 means the id and key are accepted.
struct RootObject {
    Response response;
    int32_t statusCode = 0;

    // The record a JSON object text holds; members it lacks keep their defaults. Nothing for a
    // text that is not a JSON object or whose members have the wrong types.
    static std::optional<RootObject> CreateFromJson(const std::string& jsonString);
};

// The two values the token service checks.
struct AuthenticationInfo {
    AuthenticationInfo(std::string id, std::string key)
        : game_id(std::move(id)), api_key(std::move(key)) {}

    std::string game_id;
    std::string api_key;
};
