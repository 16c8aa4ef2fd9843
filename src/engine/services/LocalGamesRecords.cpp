/*
 * Keeps achievements, leaderboard bests and saved games as JSON text in a key-value store, each
 * under a prefix for its kind followed by the id or name. Writers build a JSON object and store
 * its text with a single set. Readers go through readWith, which parses the text and converts it,
 * and turns a failure of either step into an empty result. The bytes of a saved game travel as
 * hexadecimal, since JSON has no type for raw bytes.
 */
#include "engine/services/LocalGamesRecords.h"

#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "engine/store/KeyValueStore.h"

namespace engine {

namespace {

using nlohmann::json;

// These prefixes are part of the stored format: records already written under one are no longer
// found if it changes.
constexpr const char* kAchievementPrefix = "games.achievement.";
constexpr const char* kLeaderboardPrefix = "games.leaderboard.";
constexpr const char* kSavedGamePrefix = "games.saved.";

std::string toHex(const std::vector<uint8_t>& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (uint8_t b : bytes) {
        // The high half goes first, so 0x3f becomes "3f"; fromHex relies on this order.
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 15]);
    }
    return out;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    // Lower case is all toHex writes, so it is all that is accepted; an "A" throws.
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    throw std::invalid_argument("not a hexadecimal digit");
}

std::vector<uint8_t> fromHex(const std::string& text) {
    // Without this test the halved size would silently drop the last digit.
    if (text.size() % 2 != 0) {
        throw std::invalid_argument("odd number of hexadecimal digits");
    }
    std::vector<uint8_t> out(text.size() / 2);
    for (size_t i = 0; i < out.size(); ++i) {
        // For "3f" this gives 3 * 16 + 15 = 63.
        out[i] = static_cast<uint8_t>(hexDigit(text[2 * i]) * 16 + hexDigit(text[2 * i + 1]));
    }
    return out;
}

json savedGameJson(const SavedGame& game) {
    return {{"version", game.version},
            {"data", toHex(game.data)},
            {"description", game.metadata.description},
            {"playedTimeMs", game.metadata.playedTimeMs},
            {"lastModifiedMs", game.metadata.lastModifiedMs}};
}

// The name comes from the caller because the JSON does not hold it; it is only in the key. A
// missing field makes at throw, so an incomplete entry never yields a half-filled game.
SavedGame savedGameFrom(const std::string& name, const json& j) {
    SavedGame game;
    game.name = name;
    game.version = j.at("version").get<int64_t>();
    game.data = fromHex(j.at("data").get<std::string>());
    game.metadata.description = j.at("description").get<std::string>();
    game.metadata.playedTimeMs = j.at("playedTimeMs").get<int64_t>();
    game.metadata.lastModifiedMs = j.at("lastModifiedMs").get<int64_t>();
    return game;
}

// The stored entry as JSON; an entry that is not the service's is logged and counts as absent.
std::optional<json> readEntry(const KeyValueStore& store, const std::string& key) {
    std::optional<std::string> text = store.get(key);
    if (!text) {
        return std::nullopt;
    }
    try {
        return json::parse(*text);
    } catch (const json::exception& e) {
        Log::write("games service: the stored entry " + key + " is unreadable (" + e.what() +
                   "); it counts as empty");
        return std::nullopt;
    }
}

// Returns an optional of whatever convert yields. It catches std::exception, wider than readEntry
// does, because fromHex throws std::invalid_argument besides the JSON library's own exceptions.
template <class F>
auto readWith(const KeyValueStore& store, const std::string& key, F convert)
    -> std::optional<decltype(convert(std::declval<const json&>()))> {
    std::optional<json> entry = readEntry(store, key);
    if (!entry) {
        return std::nullopt;
    }
    try {
        return convert(*entry);
    } catch (const std::exception& e) {
        Log::write("games service: the stored entry " + key + " is unreadable (" + e.what() +
                   "); it counts as empty");
        return std::nullopt;
    }
}

}  // namespace

std::optional<AchievementRecord> LocalGamesRecords::achievement(const std::string& id) const {
    return readWith(store_, kAchievementPrefix + id, [](const json& j) {
        AchievementRecord r;
        r.steps = j.at("steps").get<int32_t>();
        r.percent = j.at("percent").get<double>();
        // The field is written only once the achievement is unlocked, so its absence means still
        // locked and is no error.
        if (j.contains("unlockedAtMs")) {
            r.unlockedAtMs = j.at("unlockedAtMs").get<int64_t>();
        }
        return r;
    });
}

void LocalGamesRecords::setAchievement(const std::string& id, const AchievementRecord& record) {
    json j = {{"steps", record.steps}, {"percent", record.percent}};
    if (record.unlockedAtMs) {
        j["unlockedAtMs"] = *record.unlockedAtMs;
    }
    store_.set(kAchievementPrefix + id, j.dump());
}

std::optional<LeaderboardRecord> LocalGamesRecords::leaderboard(const std::string& id) const {
    return readWith(store_, kLeaderboardPrefix + id, [](const json& j) {
        return LeaderboardRecord{j.at("best").get<int64_t>(), j.at("atMs").get<int64_t>()};
    });
}

void LocalGamesRecords::setLeaderboard(const std::string& id, const LeaderboardRecord& record) {
    store_.set(kLeaderboardPrefix + id, json{{"best", record.best}, {"atMs", record.atMs}}.dump());
}

std::optional<SavedGameRecord> LocalGamesRecords::savedGame(const std::string& name) const {
    return readWith(store_, kSavedGamePrefix + name, [&name](const json& j) {
        SavedGameRecord r;
        r.current = savedGameFrom(name, j.at("current"));
        // Present only while a conflict waits; both versions take the same name from the key.
        if (j.contains("conflicting")) {
            r.conflicting = savedGameFrom(name, j.at("conflicting"));
        }
        return r;
    });
}

void LocalGamesRecords::setSavedGame(const std::string& name, const SavedGameRecord& record) {
    json j = {{"current", savedGameJson(record.current)}};
    if (record.conflicting) {
        j["conflicting"] = savedGameJson(*record.conflicting);
    }
    store_.set(kSavedGamePrefix + name, j.dump());
}

}  // namespace engine
