#include "game/services/GoogleEvents.h"

#include "engine/scene/FieldValues.h"
#include "engine/scene/World.h"
#include "engine/services/GamesService.h"
#include "engine/services/Services.h"

namespace {

engine::GamesService* gamesService(engine::World& world) {
    engine::Services* services = world.services();
    return services != nullptr ? services->games : nullptr;
}

void ignoreResult(bool /*success*/) {}

}  // namespace

void GoogleEvents::UnlockAchievement(engine::World& world, const std::string& id) {
    if (engine::GamesService* games = gamesService(world)) {
        games->reportAchievementProgress(id, 100.0, ignoreResult);
    }
}

void GoogleEvents::IncrementAchievement(engine::World& world, const std::string& id,
                                        int32_t stepsToIncrement) {
    if (engine::GamesService* games = gamesService(world)) {
        games->incrementAchievement(id, stepsToIncrement, ignoreResult);
    }
}

void GoogleEvents::AddScoreToLeaderBoard(engine::World& world, const std::string& leaderBoardId,
                                         int64_t score) {
    if (engine::GamesService* games = gamesService(world)) {
        games->reportLeaderboardScore(leaderBoardId, score, ignoreResult);
    }
}

void GoogleEvents::ShowAchievementUI(engine::World& world) {
    if (engine::GamesService* games = gamesService(world)) {
        games->showAchievementsScreen();
    }
}

void GoogleEvents::ShowLeaderboardUI(engine::World& world) {
    if (engine::GamesService* games = gamesService(world)) {
        games->showLeaderboardsScreen();
    }
}

TESS_REGISTER_COMPONENT(GoogleEvents, "GoogleEvents", {})
