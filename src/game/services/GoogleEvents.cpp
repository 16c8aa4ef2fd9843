/*
 * Gathers the game's calls to the games service: a component whose per-frame update configures the
 * service and requests sign-in, and static calls for achievements, scores and the service's
 * screens. Each call looks the service up in the world it works with and skips its request when
 * there is none. Requests that report a result share one empty callback, so callers never learn
 * how they ended.
 */
#include "game/services/GoogleEvents.h"

#include "engine/scene/FieldValues.h"
#include "engine/scene/World.h"
#include "engine/services/GamesService.h"
#include "engine/services/Services.h"
#include "game/services/PlatformServices.h"

namespace {

void ignoreResult(bool /*success*/) {}

void signInUnlessSignedIn(engine::World& world) {
    if (engine::GamesService* games = services::games(world)) {
        if (!games->isSignedIn()) {
            games->signIn(ignoreResult);
        }
    }
}

}  // namespace

void GoogleEvents::update() {
    // The flag is tested first, so once set-up is done a frame costs one check and no scene name
    // comparison.
    if (isConfig || world().activeSceneName() != kSetUpScene) {
        return;
    }
    if (engine::GamesService* games = services::games(world())) {
        engine::GamesServiceConfig config;
        // GoogleManager keeps its cloud copy through this same service, so saved games are
        // switched on before initialize takes the configuration.
        config.savedGames = true;
        games->setDebugLogging(true);
        games->initialize(config);
        games->activate();
    }
    SignIn();
    SignIn2();
    // Set even when the world has no service, so this object does not try again on later frames.
    isConfig = true;
}

void GoogleEvents::SignIn() {
    signInUnlessSignedIn(world());
}

void GoogleEvents::SignIn2() {
    signInUnlessSignedIn(world());
}

void GoogleEvents::UnlockAchievement(engine::World& world, const std::string& id) {
    if (engine::GamesService* games = services::games(world)) {
        // Progress is a percentage, so 100.0 completes the achievement in one report.
        games->reportAchievementProgress(id, 100.0, ignoreResult);
    }
}

void GoogleEvents::IncrementAchievement(engine::World& world, const std::string& id,
                                        int32_t stepsToIncrement) {
    if (engine::GamesService* games = services::games(world)) {
        games->incrementAchievement(id, stepsToIncrement, ignoreResult);
    }
}

void GoogleEvents::AddScoreToLeaderBoard(engine::World& world, const std::string& leaderBoardId,
                                         int64_t score) {
    if (engine::GamesService* games = services::games(world)) {
        games->reportLeaderboardScore(leaderBoardId, score, ignoreResult);
    }
}

void GoogleEvents::ShowAchievementUI(engine::World& world) {
    if (engine::GamesService* games = services::games(world)) {
        games->showAchievementsScreen();
    }
}

void GoogleEvents::ShowLeaderboardUI(engine::World& world) {
    if (engine::GamesService* games = services::games(world)) {
        games->showLeaderboardsScreen();
    }
}

TESS_REGISTER_COMPONENT(GoogleEvents, "GoogleEvents", {
    b.method("SignIn", &GoogleEvents::SignIn).method("SignIn2", &GoogleEvents::SignIn2);
})
