/*
 * Prepares the level grid by reloading the record and restarting the clock, then resets the slide
 * flags of the animator on "World Holder". The reference is looked up once in start and used by
 * every update.
 */
#include "game/menus/LevelMenu.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/scene/FieldValues.h"
#include "engine/scene/World.h"
#include "game/core/SceneAccess.h"
#include "game/progress/SaveManager.h"

void LevelMenu::awake() {
    core::saveManager().Load();
    // A level left from its pause panel had stopped the clock; the grid's slides need it running.
    world().time().setTimeScale(1.0f);
}

void LevelMenu::start() {
    animator =
        core::requireComponent<engine::Animator>(core::requireObject(world(), "World Holder"))
            .ref<engine::Animator>();
}

void LevelMenu::update() {
    engine::Animator& info = core::requireRef(animator, "LevelMenu.animator");
    if (!info.isInState("temp_state")) {
        return;
    }
    // Covers nine pairs, GoRight0 to GoRight8 and GoLeft0 to GoLeft8. Outside temp_state the flags
    // are left alone, so a slide under way keeps its direction.
    for (int i = 0; i <= 8; ++i) {
        info.setBool("GoRight" + std::to_string(i), false);
        info.setBool("GoLeft" + std::to_string(i), false);
    }
}

TESS_REGISTER_COMPONENT(LevelMenu, "LevelMenu", {})
