/*
 * Turns Escape and the window's focus and pause events into calls on the Pause component of its
 * own object. One key press does one thing: it clicks a showing back control, resumes, or pauses.
 */
#include "game/scenes/PauseKey.h"

#include "engine/scene/FieldValues.h"
#include "engine/scene/World.h"
#include "engine/ui/UiElements.h"
#include "game/core/SceneAccess.h"
#include "game/scenes/Pause.h"
#include "game/scenes/SceneLoader.h"

void PauseKey::update() {
    if (!world().input().keyPressedThisFrame("escape")) {
        return;
    }
    // A panel opened over the pause panel (the options, their legend) goes first, by its own back
    // control, as in the menus.
    for (const auto& ref : panelButtons) {
        engine::GameObject* control = ref.get();
        // Empty references and controls inside closed panels are passed over.
        if (control != nullptr && control->activeInHierarchy()) {
            core::requireComponent<engine::Button>(*control).click();
            // Without this return the same press would also resume the level.
            return;
        }
    }
    Pause& pause = core::requireComponent<Pause>(gameObject());
    if (pause.getIsPaused()) {
        core::requireOn<SceneLoader>(world(), "SceneLoader").Resume();
    } else {
        pause.pauseGame();
    }
}

void PauseKey::onApplicationFocus(bool focused) {
    if (!focused) {
        pauseIfRunning();
    }
}

void PauseKey::onApplicationPause(bool paused) {
    if (paused) {
        pauseIfRunning();
    }
}

// Losing focus and being minimised can both arrive; the check keeps the second from playing the
// pause sound again.
void PauseKey::pauseIfRunning() {
    Pause& pause = core::requireComponent<Pause>(gameObject());
    if (!pause.getIsPaused()) {
        pause.pauseGame();
    }
}

TESS_REGISTER_COMPONENT(PauseKey, "PauseKey", { b.field("panelButtons", &PauseKey::panelButtons); })
