#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/services/GamesCatalogue.h"
#include "engine/services/LocalGamesRecords.h"

namespace engine {

class GameObject;
class World;

struct AchievementRow {
    AchievementInfo info;
    AchievementRecord record;
};

struct LeaderboardRow {
    LeaderboardInfo info;
    std::optional<LeaderboardRecord> record;
};

// The games service's own screens, drawn over the game on a canvas of their own: a card that
// lists each entry, and a close button. Opening one replaces a screen that is already open.
constexpr const char* kAchievementsScreenName = "Achievements Screen";
constexpr const char* kLeaderboardsScreenName = "Leaderboards Screen";

GameObject& openAchievementsScreen(World& world, const std::vector<AchievementRow>& rows);
GameObject& openLeaderboardsScreen(World& world, const std::string& playerName,
                                   const std::vector<LeaderboardRow>& rows);
// Closes the open screen as its Close button does, for a back key; false when none is open.
bool closeGamesScreen(World& world);

// "23 Dec 2026" in local time; "12,345,678" with thousands separators.
std::string formatDay(int64_t msSinceEpoch);
std::string formatScore(int64_t score);

}  // namespace engine
