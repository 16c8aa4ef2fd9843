/*
 * Asks the bottom trigger every frame whether the game is lost and, while it is, sets the animator
 * flags that show the game-over panel.
 */
#include "game/variants/Panel.h"

#include "engine/anim/Animator.h"
#include "engine/object/GameObject.h"
#include "engine/scene/FieldValues.h"
#include "engine/scene/World.h"
#include "game/core/SceneAccess.h"
#include "game/level/Counter.h"
#include "game/playfield/LooseColider.h"

void Panel::start() {
    // A panel without an Animator passes here with an empty reference; the lack is reported only
    // when the panel has to open.
    if (auto* own = gameObject().getComponent<engine::Animator>()) {
        animator = own->ref<engine::Animator>();
    }
}

void Panel::update() {
    if (!core::requireRef(loose, "Panel.loose").IsFinn()) {
        return;
    }
    core::requireOn<engine::Animator>(world(), "GameOver").setBool("isUnPaused", false);
    core::requireRef(animator, "Panel.animator (the panel's own Animator)")
        .setBool("isGameOver", true);
}

TESS_REGISTER_COMPONENT(Panel, "Panel",
                        { b.field("loose", &Panel::loose).field("count", &Panel::count); })
