/*
 * Sets up the level grid once: awake reads the progress record, then start uses it to unlock and
 * draw the level buttons and to place the panel.
 */
#include "game/menus/WorldHolder.h"

#include <string>

#include "engine/scene/FieldValues.h"
#include "engine/scene/World.h"
#include "engine/ui/UiElements.h"
#include "game/core/SceneAccess.h"
#include "game/progress/SaveManager.h"

void WorldHolder::awake() {
    SaveManager& save = core::saveManager();
    save.Load();
    numOfCompletedLevels = save.state.numOfCompLevels;
    numOfStarsPerLevel = &save.state.numOfStarsPerLevel;
}

void WorldHolder::start() {
    const int levels = static_cast<int>(numOfStarsPerLevel->size());
    for (int n = 1; n <= levels; ++n) {
        engine::GameObject& level = core::requireChild(gameObject(), "Level " + std::to_string(n));
        // The level after the last completed one is open too: with 7 completed, levels 1 to 8 can
        // be pressed.
        const bool open = n <= numOfCompletedLevels + 1;
        core::requireComponent<engine::Button>(level).setInteractable(open);
        // A level not reached yet shows a padlock in place of its number and stars.
        core::requireComponent<engine::Image>(level).setSprite(world().resources().sprite(
            open ? "Buttons/levelButton" + std::to_string((*numOfStarsPerLevel)[n - 1])
                 : std::string("Buttons/levelLocked")));
        if (engine::GameObject* number = level.transform().find("Number")) {
            number->setActive(open);
        }
    }
    auto& rect = core::requireComponent<engine::RectTransform>(gameObject());
    const engine::Vec2 at = rect.anchoredPosition();
    // Integer division keeps the panel on whole rows: 7 completed levels scroll it by one row, 233
    // units, and 8 by two, 466.
    rect.setAnchoredPosition(
        {at.x, static_cast<float>(numOfCompletedLevels / 4) * kScrollPerFourLevels});
}

TESS_REGISTER_COMPONENT(WorldHolder, "WorldHolder", {})
