/*
 * Takes the sound settings from the loaded progress record on waking; the two button methods use
 * them to decide on a sound before they quit or load the menu.
 */
#include "game/scenes/ExitScene.h"

#include "engine/scene/FieldValues.h"
#include "engine/scene/World.h"
#include "game/core/SceneAccess.h"
#include "game/core/Sfx.h"
#include "game/progress/SaveManager.h"

void ExitScene::awake() {
    SaveManager& save = core::saveManager();
    save.Load();
    // These are copies, so a setting changed later is not seen here.
    musicOn = save.state.musicOn;
    sfxOn = save.state.sfxOn;
}

void ExitScene::QuitApp() {
    if (sfxOn) {
        core::playSfxOn(world(), "MusicHandler", "Sounds/Sfx/no", true);
    }
    world().quit();
}

void ExitScene::LoadFirst() {
    if (sfxOn) {
        core::playSfxOn(world(), "MusicHandler", "Sounds/Sfx/yes", true);
    }
    world().loadScene("Main Menu");
}

TESS_REGISTER_COMPONENT(ExitScene, "ExitScene", {
    b.method("QuitApp", &ExitScene::QuitApp).method("LoadFirst", &ExitScene::LoadFirst);
})
