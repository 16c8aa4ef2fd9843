#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace engine {

// The platform's games service as the game reports to it: achievements, leaderboards and their
// built-in screens. Results arrive later through the callback; the game may ignore them.
class GamesService {
  public:
    using Done = std::function<void(bool success)>;

    virtual ~GamesService() = default;

    virtual void reportAchievementProgress(const std::string& achievementId, double percent,
                                           Done done) = 0;
    virtual void incrementAchievement(const std::string& achievementId, int32_t steps,
                                      Done done) = 0;
    virtual void reportLeaderboardScore(const std::string& leaderboardId, int64_t score,
                                        Done done) = 0;
    virtual void showAchievementsScreen() = 0;
    virtual void showLeaderboardsScreen() = 0;
};

}  // namespace engine
