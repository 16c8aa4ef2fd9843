/*
 * Loads the main menu or the ending directly, without the sound, load counting or save access that
 * SceneLoader has.
 */
#include "game/scenes/SceneLoader1.h"

#include "engine/scene/FieldValues.h"
#include "engine/scene/World.h"

void SceneLoader1::LoadMainMenu() {
    world().loadScene("Main Menu");
}

void SceneLoader1::LoadEndingScene() {
    world().loadScene("EndScene");
}

TESS_REGISTER_COMPONENT(SceneLoader1, "SceneLoader1", {
    b.method("LoadMainMenu", &SceneLoader1::LoadMainMenu)
        .method("LoadEndingScene", &SceneLoader1::LoadEndingScene);
})
