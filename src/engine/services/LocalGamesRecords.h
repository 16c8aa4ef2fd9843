#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/GamesService.h"

namespace engine {

class KeyValueStore;

struct AchievementRecord {
    int32_t steps = 0;
    double percent = 0.0;
    std::optional<int64_t> unlockedAtMs;  // milliseconds since 1970, UTC
};

struct LeaderboardRecord {
    int64_t best = 0;
    int64_t atMs = 0;
};

// A saved game as stored: the current version, and a write that conflicted with it and waits for
// the next open to be resolved.
struct SavedGameRecord {
    SavedGame current;
    std::optional<SavedGame> conflicting;
};

// The local games service's records in the key-value store, one entry per achievement,
// leaderboard and saved game, each written in one commit. Entries that cannot be read count as
// absent, with a log line.
class LocalGamesRecords {
  public:
    explicit LocalGamesRecords(KeyValueStore& store) : store_(store) {}

    std::optional<AchievementRecord> achievement(const std::string& id) const;
    void setAchievement(const std::string& id, const AchievementRecord& record);

    std::optional<LeaderboardRecord> leaderboard(const std::string& id) const;
    void setLeaderboard(const std::string& id, const LeaderboardRecord& record);

    std::optional<SavedGameRecord> savedGame(const std::string& name) const;
    void setSavedGame(const std::string& name, const SavedGameRecord& record);

  private:
    KeyValueStore& store_;
};

}  // namespace engine
