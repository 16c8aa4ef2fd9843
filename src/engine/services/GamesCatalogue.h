#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// What the games service's account knows of a game: its achievements and leaderboards with the
// titles its screens show. Incremental achievements unlock at totalSteps; others at 100 percent.
struct AchievementInfo {
    std::string id;
    std::string title;
    std::string description;
    int32_t totalSteps = 0;  // 0 for an achievement that is not incremental
};

struct LeaderboardInfo {
    std::string id;
    std::string title;
};

struct GamesCatalogue {
    std::string playerName = "Player";
    std::vector<AchievementInfo> achievements;
    std::vector<LeaderboardInfo> leaderboards;

    const AchievementInfo* achievement(const std::string& id) const;
    const LeaderboardInfo* leaderboard(const std::string& id) const;
};

}  // namespace engine
