/*
 * Switches its own object on when it wakes, then has the save manager load the progress record.
 */
#include "game/scenes/ButtonChange.h"

#include "engine/object/GameObject.h"
#include "engine/scene/FieldValues.h"
#include "game/core/SceneAccess.h"
#include "game/progress/SaveManager.h"

void ButtonChange::awake() {
    gameObject().setActive(true);
    core::saveManager().Load();
}

TESS_REGISTER_COMPONENT(ButtonChange, "ButtonChange", {})
