/*
 * Plays one object with a GoogleEvents component through two generated scenes and reads what it
 * asked of the in-memory games service. Loading "Level Menu" must leave the report list empty,
 * while "Main Menu" must bring debug logging, set-up, activation and sign-in. The reports add up
 * over the whole test, so the numbers expected after the second visit include those of the first.
 */
#include <gtest/gtest.h>

#include "SceneFolder.h"
#include "engine/scene/World.h"
#include "engine/services/MemoryGamesService.h"
#include "engine/services/Services.h"
#include "game/services/GoogleEvents.h"

namespace {

using Kind = engine::MemoryGamesService::Kind;

int count(const engine::MemoryGamesService& games, Kind kind) {
    return static_cast<int>(games.reportsOf(kind).size());
}

TEST(GoogleEvents, SetsTheServiceUpAndAsksForSignInOncePerVisitOfTheMainMenu) {
    SceneFolder content;
    const nlohmann::json events = {
        {{"name", "Events"}, {"components", {{{"type", "GoogleEvents"}}}}}};
    content.add("Main Menu", events);
    content.add("Level Menu", events);
    engine::MemoryGamesService games;
    games.signedIn = false;
    games.answerLater = true;  // both requests go out before the first answer
    engine::Services services;
    services.games = &games;
    engine::WorldConfig config;
    config.contentDir = content.path();
    engine::World world(config);
    world.setServices(&services);

    world.loadSceneNow("Level Menu");
    world.stepFrames(3);
    EXPECT_TRUE(games.reports().empty()) << "only the main menu sets the service up";

    world.loadSceneNow("Main Menu");
    world.stepFrames(30);
    EXPECT_EQ(count(games, Kind::Initialize), 1);
    EXPECT_TRUE(games.config.savedGames);
    EXPECT_EQ(games.reports()[0].kind, Kind::DebugLogging);
    EXPECT_EQ(games.reports()[0].id, "on");
    EXPECT_EQ(count(games, Kind::Activate), 1);
    // Two requests, because answers are held back: the second one goes out while the player still
    // counts as signed out.
    EXPECT_EQ(count(games, Kind::SignIn), 2);
    EXPECT_TRUE(world.find("Events")->getComponent<GoogleEvents>()->isConfig);

    // Must come before the reload, since the delivered answers are what make the player signed in.
    // Initialize then rises from 1 to 2 while SignIn stays at 2.
    games.answerPending();
    world.loadSceneNow("Main Menu");
    world.stepFrames(3);
    EXPECT_EQ(count(games, Kind::Initialize), 2) << "a new visit sets it up again";
    EXPECT_EQ(count(games, Kind::SignIn), 2) << "a signed-in player is not asked again";
}

}  // namespace
