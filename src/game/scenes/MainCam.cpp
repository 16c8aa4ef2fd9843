/*
 * Sets the camera's aspect at the start, then watches the Pause component and, on every frame that
 * it reports a pause, stops game time and drives the pause panel's animator. Nothing here restarts
 * time.
 */
#include "game/scenes/MainCam.h"

#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "engine/scene/FieldValues.h"
#include "engine/scene/World.h"
#include "game/core/SceneAccess.h"
#include "game/scenes/Pause.h"

namespace {

engine::Ref<engine::GameObject> refTo(engine::GameObject* o) {
    return o != nullptr ? o->ref() : engine::Ref<engine::GameObject>();
}

}  // namespace

void MainCam::start() {
    core::requireRef(cam, "MainCam.cam").setAspect(kAspect);
    pause = refTo(world().find("Pause"));
    pausePanel = refTo(world().find("PauseMenu"));
}

void MainCam::update() {
    using namespace std::string_view_literals;
    // Leaves before the look-ups below, so the ending needs no pause objects.
    if (world().activeSceneName() == "EndScene"sv) {
        return;
    }
    if (!core::requireComponent<Pause>(
             core::requireRef(pause, "MainCam.pause (the object \"Pause\")"))
             .getIsPaused()) {
        return;
    }
    auto& animator = core::requireComponent<engine::Animator>(
        core::requireRef(pausePanel, "MainCam.pausePanel (the object \"PauseMenu\")"));
    // The panel's animator must run on unscaled time, or the time scale of 0 would freeze its
    // opening too.
    animator.setUpdateMode(engine::Animator::UpdateMode::UnscaledTime);
    world().time().setTimeScale(0.0f);
    animator.setBool("isUnPaused", false);
    animator.setBool("isPaused", true);
}

TESS_REGISTER_COMPONENT(MainCam, "MainCam", { b.field("cam", &MainCam::cam); })
