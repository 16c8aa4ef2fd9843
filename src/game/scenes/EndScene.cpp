/*
 * Adds up frame time and, as the total passes each threshold, switches on a panel or sets the
 * button's animator flag.
 */
#include "game/scenes/EndScene.h"

#include "engine/anim/Animator.h"
#include "engine/scene/FieldValues.h"
#include "engine/scene/World.h"
#include "game/core/SceneAccess.h"

void EndScene::update() {
    counter += world().time().deltaTime();
    // A passed threshold stays passed, so these calls repeat every frame. A total of 4 s shows
    // both panels but leaves the button down.
    if (counter >= 0.75f) {
        core::requireRef(endPanel1, "EndScene.endPanel1").setActive(true);
    }
    if (counter >= 3.5f) {
        core::requireRef(endPanel2, "EndScene.endPanel2").setActive(true);
    }
    if (counter >= 4.5f) {
        core::requireComponent<engine::Animator>(core::requireRef(button, "EndScene.button"))
            .setBool("shouldGoUp", true);
    }
}

TESS_REGISTER_COMPONENT(EndScene, "EndScene", {
    b.field("endPanel1", &EndScene::endPanel1)
        .field("endPanel2", &EndScene::endPanel2)
        .field("button", &EndScene::button);
})
