/*
 * Drives the main menu's save and load buttons against the local games service and reads the
 * result from the status text and the save record. The test stores one value, overwrites it with
 * another, then loads, so the first value can come back only through the saved game.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/object/GameObject.h"
#include "engine/scene/World.h"
#include "engine/services/LocalGamesService.h"
#include "engine/services/Services.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/UiElements.h"
#include "game/progress/SaveManager.h"
#include "game/scenes/Boot.h"

namespace {

// Skips objects already on their way out, so a name shared with one of them still finds the live
// object. Null if there is none.
const engine::GameObject* named(engine::World& world, const std::string& name) {
    for (const auto& o : world.objects()) {
        if (o->name() == name && !o->isBeingRemoved()) {
            return o.get();
        }
    }
    return nullptr;
}

std::string shownText(engine::World& world) {
    const engine::GameObject* text = named(world, "SaveLoadText");
    return text != nullptr && text->activeInHierarchy() ? text->getComponent<engine::Text>()->text()
                                                        : "";
}

// The game as it starts on the desktop: the real menu over the local games service, which keeps
// saved games only once the game has set the service up with them.
TEST(MenuCloudSave, TheMainMenusSaveAndLoadButtonsReachTheLocalSavedGame) {
    // Store, service and services record are declared before the world, so they are destroyed
    // after it.
    engine::MemoryStore gamesStore;
    engine::LocalGamesService local(gamesStore, {});
    engine::Services services;
    services.games = &local;
    engine::World world;
    world.setServices(&services);
    local.attach(world);
    bootInto(world, "Main Menu");
    world.stepFrames(3);

    SaveManager::instance()->state.numOfCompLevels = 4;
    SaveManager::instance()->Save();
    named(world, "SaveButton")->getComponent<engine::Button>()->click();
    world.stepFrames(3);
    EXPECT_EQ(shownText(world), "Save Successfull");
    // At 60 frames a second this is 1.5 seconds, enough for the one-second panel to close.
    world.stepFrames(90);
    EXPECT_EQ(shownText(world), "") << "the panel closes a second later";

    // A different value from the saved 4: a load button that did nothing would leave 9 and fail
    // the last check.
    SaveManager::instance()->state.numOfCompLevels = 9;
    SaveManager::instance()->Save();
    named(world, "LoadButton")->getComponent<engine::Button>()->click();
    world.stepFrames(3);
    EXPECT_EQ(shownText(world), "Load Successfull");
    SaveManager::instance()->Load();
    EXPECT_EQ(SaveManager::instance()->state.numOfCompLevels, 4);
}

}  // namespace
