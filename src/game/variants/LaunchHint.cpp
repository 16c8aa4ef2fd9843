/*
 * Hides its object at the start unless this is level 1 and no level has been completed, and
 * otherwise on the first frame that finds the ball launched.
 */
#include "game/variants/LaunchHint.h"

#include "engine/scene/FieldValues.h"
#include "engine/scene/World.h"
#include "game/core/LevelName.h"
#include "game/core/SceneAccess.h"
#include "game/level/Ball.h"
#include "game/progress/SaveManager.h"

void LaunchHint::start() {
    SaveManager& save = core::saveManager();
    save.Load();
    const bool firstLevel = core::levelNumber(world().activeSceneName()) == 1;
    if (!firstLevel || save.state.numOfCompLevels > 0) {
        hide();
    }
}

void LaunchHint::update() {
    engine::GameObject* ball = world().findWithTag("Ball");
    // A missing ball leaves the hint showing and is looked for again next frame.
    auto* state = ball != nullptr ? ball->getComponent<Ball>() : nullptr;
    if (state != nullptr && state->getIsLaunched()) {
        hide();
    }
}

void LaunchHint::hide() {
    gameObject().setActive(false);
}

TESS_REGISTER_COMPONENT(LaunchHint, "LaunchHint", {})
