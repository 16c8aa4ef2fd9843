/*
 * Holds the pause flag that other components read. pauseGame raises it and tells the ball, but
 * leaves the clock alone: MainCam stops time on seeing the flag, and SetTimeScale restarts it.
 */
#include "game/scenes/Pause.h"

#include "engine/scene/FieldValues.h"
#include "engine/scene/World.h"
#include "game/core/SceneAccess.h"
#include "game/core/Sfx.h"
#include "game/level/Ball.h"
#include "game/progress/SaveManager.h"

void Pause::pauseGame() {
    // While pausing is barred nothing changes, so callers can't count on isPaused being true
    // afterwards.
    if (!canBePaused) {
        return;
    }
    isPaused = true;
    SaveManager& save = core::saveManager();
    save.Load();
    sfxOn = save.state.sfxOn;
    if (sfxOn) {
        core::playSfxOn(world(), "Slider", "Sounds/yes", true);
    }
    core::requireOnTagged<Ball>(world(), "Ball").changeIsPaused(true);
}

void Pause::SetTimeScale() {
    world().time().setTimeScale(1.0f);
}

TESS_REGISTER_COMPONENT(Pause, "Pause", {
    b.method("pauseGame", &Pause::pauseGame)
        .method("SetTimeScale", &Pause::SetTimeScale)
        .method("ChangeCanBePaused", &Pause::ChangeCanBePaused)
        .method("ChangeCanBePausedToTrue", &Pause::ChangeCanBePausedToTrue);
})
