#include "game/scenes/SceneLoader.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/scene/FieldValues.h"
#include "engine/scene/World.h"
#include "game/core/SceneAccess.h"
#include "game/core/Sfx.h"
#include "game/level/Ball.h"
#include "game/progress/SaveManager.h"
#include "game/scenes/Pause.h"

namespace {

engine::Ref<engine::GameObject> refTo(engine::GameObject* o) {
    return o != nullptr ? o->ref() : engine::Ref<engine::GameObject>();
}

}  // namespace

void SceneLoader::awake() {
    SaveManager& save = core::saveManager();
    save.Load();
    musicOn = save.state.musicOn;
    sfxOn = save.state.sfxOn;
}

void SceneLoader::start() {
    pause = refTo(world().find("Pause"));
    pausePanel = refTo(world().find("PauseMenu"));
    SaveState& state = core::saveManager().state;
    if (state.numOfCompLevels == 0) {
        std::fill(state.numOfStarsPerLevel.begin(), state.numOfStarsPerLevel.end(), 0);
    }
}

void SceneLoader::Resume() {
    if (core::saveManager().state.sfxOn) {
        core::playSfxOn(world(), "MusicHandler", "Sounds/Sfx/yes", true);
    }
    core::requireOn<Pause>(world(), "Pause").setIsPaused(false);
    auto& animator = core::requireComponent<engine::Animator>(
        core::requireRef(pausePanel, "SceneLoader.pausePanel (the object \"PauseMenu\")"));
    animator.setBool("isUnPaused", true);
    animator.setBool("isPaused", false);
    core::requireOnTagged<Ball>(world(), "Ball").changeIsPaused(false);
}

TESS_REGISTER_COMPONENT(SceneLoader, "SceneLoader", { b.method("Resume", &SceneLoader::Resume); })
