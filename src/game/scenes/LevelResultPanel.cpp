/*
 * Polls the level's Counter every frame until it reports the finish, then fills in the result
 * panel once and opens it. NextLevel works out the following level from the active scene's name
 * and hands the load to SceneLoader or SceneLoader1.
 */
#include "game/scenes/LevelResultPanel.h"

#include <string>

#include "engine/object/GameObject.h"
#include "engine/scene/FieldValues.h"
#include "engine/scene/SceneLibrary.h"
#include "engine/scene/World.h"
#include "engine/ui/UiElements.h"
#include "game/core/LevelName.h"
#include "game/core/SceneAccess.h"
#include "game/level/Counter.h"
#include "game/scenes/SceneLoader.h"
#include "game/scenes/SceneLoader1.h"

void LevelResultPanel::update() {
    if (shown) {
        return;
    }
    engine::GameObject* counter = world().findWithTag("Counter");
    Counter* level = counter != nullptr ? counter->getComponent<Counter>() : nullptr;
    if (level != nullptr && level->isFinn()) {
        // Set before the call, so the panel is filled at most once.
        shown = true;
        show();
    }
}

void LevelResultPanel::show() {
    engine::GameObject& shownPanel = core::requireRef(panel, "LevelResultPanel.panel");
    const Counter& level = core::requireOnTagged<Counter>(world(), "Counter");
    const int stars = level.getNumOfStarsPerLevel();
    for (int i = 1; i <= 3; ++i) {
        engine::GameObject& star = core::requireChild(shownPanel, "Star" + std::to_string(i));
        // With 2 stars, Star1 and Star2 show their Full child and Star3 hides it.
        core::requireChild(star, "Full").setActive(i <= stars);
    }
    core::requireComponent<engine::Text>(core::requireChild(shownPanel, "Score"))
        .setText(std::to_string(level.getHighScore()));
    auto number = core::levelNumber(world().activeSceneName());
    core::requireComponent<engine::Text>(core::requireChild(shownPanel, "Title"))
        .setText("LEVEL " + (number ? std::to_string(*number) : std::string("?")));
    // Opened last, so the panel is already filled when it appears.
    shownPanel.setActive(true);
}

void LevelResultPanel::NextLevel() {
    auto number = core::levelNumber(world().activeSceneName());
    // A scene name without a level number also leads to the ending.
    if (!number || *number >= kLastLevel) {
        core::requireComponent<SceneLoader1>(gameObject()).LoadEndingScene();
        return;
    }
    const std::string next = std::to_string(*number + 1);
    // From level 9, next is "10"; k becomes "10 Boss" if the scene "Level 10 Boss" exists.
    // SceneLoader adds the "Level " prefix itself.
    const std::string k = world().scenes().has("Level " + next + " Boss") ? next + " Boss" : next;
    core::requireOn<SceneLoader>(world(), "SceneLoader").LoadNextLevel(k);
}

TESS_REGISTER_COMPONENT(LevelResultPanel, "LevelResultPanel", {
    b.field("panel", &LevelResultPanel::panel);
    b.method("NextLevel", &LevelResultPanel::NextLevel);
})
