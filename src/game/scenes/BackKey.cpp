#include "game/scenes/BackKey.h"

#include "engine/log/Log.h"
#include "engine/scene/FieldValues.h"
#include "engine/scene/World.h"
#include "engine/services/GamesScreens.h"
#include "engine/ui/UiElements.h"
#include "game/core/SceneAccess.h"

void BackKey::update() {
    if (!world().input().keyPressedThisFrame("escape")) {
        return;
    }
    // The games service's screens lie over every menu, so they are the first to go.
    if (engine::closeGamesScreen(world())) {
        return;
    }
    for (const auto& ref : buttons) {
        engine::GameObject* control = ref.get();
        // A control hidden behind an open panel or an advert is not pressed.
        if (control != nullptr && control->activeInHierarchy()) {
            core::requireComponent<engine::Button>(*control).click();
            return;
        }
    }
    engine::Log::write("BackKey: no back control of the scene is showing");
}

TESS_REGISTER_COMPONENT(BackKey, "BackKey", { b.field("buttons", &BackKey::buttons); })
