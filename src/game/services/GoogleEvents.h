#pragma once

#include <cstdint>
#include <string>

#include "engine/object/Component.h"

namespace engine {
class World;
}

// Sets the games service up and signs the player in, once per object, on its first frame in
// "Main Menu". The reporting operations need no instance: the running world carries the service,
// and a world without one (or a failed report) changes nothing, as the game ignores results.
class GoogleEvents final : public engine::Component {
  public:
    static constexpr const char* kSetUpScene = "Main Menu";

    void update() override;

    // Both ask the service to sign the local player in unless it already is. The platform offers
    // the same service twice (through the engine's social interface and directly), and the game
    // asks through both; here both reach the one service.
    void SignIn();
    void SignIn2();

    static void UnlockAchievement(engine::World& world, const std::string& id);
    static void IncrementAchievement(engine::World& world, const std::string& id,
                                     int32_t stepsToIncrement);
    static void AddScoreToLeaderBoard(engine::World& world, const std::string& leaderBoardId,
                                      int64_t score);
    static void ShowAchievementUI(engine::World& world);
    static void ShowLeaderboardUI(engine::World& world);

    bool isConfig = false;
};
