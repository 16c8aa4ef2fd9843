#pragma once

#include <cstdint>
#include <string>

#include "engine/object/Component.h"

namespace engine {
class World;
}

// The games service's reporting operations. They need no instance: the running world carries the
// service, and a world without one (or a failed report) changes nothing, as the game ignores
// results.
class GoogleEvents final : public engine::Component {
  public:
    static void UnlockAchievement(engine::World& world, const std::string& id);
    static void IncrementAchievement(engine::World& world, const std::string& id,
                                     int32_t stepsToIncrement);
    static void AddScoreToLeaderBoard(engine::World& world, const std::string& leaderBoardId,
                                      int64_t score);
    static void ShowAchievementUI(engine::World& world);
    static void ShowLeaderboardUI(engine::World& world);
};
