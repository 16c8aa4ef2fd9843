#include "engine/services/MemoryGamesService.h"

namespace engine {

void MemoryGamesService::reportAchievementProgress(const std::string& achievementId, double percent,
                                                   Done done) {
    reports_.push_back({Kind::AchievementProgress, achievementId, percent, 0, 0});
    if (done) {
        done(true);
    }
}

void MemoryGamesService::incrementAchievement(const std::string& achievementId, int32_t steps,
                                              Done done) {
    reports_.push_back({Kind::AchievementIncrement, achievementId, 0.0, steps, 0});
    if (done) {
        done(true);
    }
}

void MemoryGamesService::reportLeaderboardScore(const std::string& leaderboardId, int64_t score,
                                                Done done) {
    reports_.push_back({Kind::LeaderboardScore, leaderboardId, 0.0, 0, score});
    if (done) {
        done(true);
    }
}

void MemoryGamesService::showAchievementsScreen() {
    reports_.push_back({Kind::AchievementsScreen, "", 0.0, 0, 0});
}

void MemoryGamesService::showLeaderboardsScreen() {
    reports_.push_back({Kind::LeaderboardsScreen, "", 0.0, 0, 0});
}

std::vector<MemoryGamesService::Report> MemoryGamesService::reportsOf(Kind kind) const {
    std::vector<Report> out;
    for (const Report& r : reports_) {
        if (r.kind == kind) {
            out.push_back(r);
        }
    }
    return out;
}

}  // namespace engine
