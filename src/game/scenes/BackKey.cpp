#include "game/scenes/BackKey.h"

#include "engine/scene/FieldValues.h"
#include "engine/scene/World.h"
#include "engine/ui/UiElements.h"
#include "game/core/SceneAccess.h"

void BackKey::update() {
    if (!world().input().keyPressedThisFrame("escape")) {
        return;
    }
    engine::GameObject& control = core::requireRef(button, "BackKey.button");
    // A control hidden behind an open panel or an advert is not pressed.
    if (control.activeInHierarchy()) {
        core::requireComponent<engine::Button>(control).click();
    }
}

TESS_REGISTER_COMPONENT(BackKey, "BackKey", { b.field("button", &BackKey::button); })
