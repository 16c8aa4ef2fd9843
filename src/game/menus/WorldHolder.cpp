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
        if (n <= numOfCompletedLevels + 1) {
            core::requireComponent<engine::Button>(level).setInteractable(true);
        }
        core::requireComponent<engine::Image>(level).setSprite(world().resources().sprite(
            "Buttons/levelButton" + std::to_string((*numOfStarsPerLevel)[n - 1])));
    }
    auto& rect = core::requireComponent<engine::RectTransform>(gameObject());
    const engine::Vec2 at = rect.anchoredPosition();
    rect.setAnchoredPosition(
        {at.x, static_cast<float>(numOfCompletedLevels / 4) * kScrollPerFourLevels});
}

TESS_REGISTER_COMPONENT(WorldHolder, "WorldHolder", {})
