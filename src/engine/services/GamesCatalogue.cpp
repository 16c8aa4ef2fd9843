/*
 * Finds achievements and leaderboards by id with a linear scan, giving null for an unknown id and
 * the first entry for a repeated one.
 */
#include "engine/services/GamesCatalogue.h"

namespace engine {

const AchievementInfo* GamesCatalogue::achievement(const std::string& id) const {
    for (const AchievementInfo& a : achievements) {
        if (a.id == id) {
            // This points into the vector, so it is valid only until achievements changes.
            return &a;
        }
    }
    return nullptr;
}

const LeaderboardInfo* GamesCatalogue::leaderboard(const std::string& id) const {
    for (const LeaderboardInfo& l : leaderboards) {
        if (l.id == id) {
            return &l;
        }
    }
    return nullptr;
}

}  // namespace engine
