#pragma once

#include <vector>

#include "engine/services/GamesService.h"

namespace engine {

// A games service that keeps every report in memory, for the headless runner and tests.
class MemoryGamesService final : public GamesService {
  public:
    enum class Kind {
        AchievementProgress,
        AchievementIncrement,
        LeaderboardScore,
        AchievementsScreen,
        LeaderboardsScreen
    };

    struct Report {
        Kind kind;
        std::string id;
        double percent = 0.0;
        int32_t steps = 0;
        int64_t score = 0;
    };

    void reportAchievementProgress(const std::string& achievementId, double percent,
                                   Done done) override;
    void incrementAchievement(const std::string& achievementId, int32_t steps, Done done) override;
    void reportLeaderboardScore(const std::string& leaderboardId, int64_t score,
                                Done done) override;
    void showAchievementsScreen() override;
    void showLeaderboardsScreen() override;

    const std::vector<Report>& reports() const { return reports_; }
    std::vector<Report> reportsOf(Kind kind) const;
    void clear() { reports_.clear(); }

  private:
    std::vector<Report> reports_;
};

}  // namespace engine
