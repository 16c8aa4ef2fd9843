/*
 * Starts the winning animation by setting a flag on an Animator once the level's Counter reports
 * the right stage. The object's name decides which stage it waits for and whether a sound goes
 * with it.
 */
#include "game/variants/clear.h"

#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/object/GameObject.h"
#include "engine/scene/FieldValues.h"
#include "engine/scene/World.h"
#include "game/core/SceneAccess.h"
#include "game/core/Sfx.h"
#include "game/level/Counter.h"
#include "game/progress/SaveManager.h"

// Keeps a copy of the sound setting, so a later change to the save reaches this object only when
// this runs again.
void clear::LoadSaveManager() {
    SaveManager& save = core::saveManager();
    save.Load();
    sfxOn = save.state.sfxOn;
}

void clear::awake() {
    LoadSaveManager();
}

void clear::start() {
    if (auto* own = gameObject().getComponent<engine::Animator>()) {
        animator = own->ref<engine::Animator>();
    }
}

engine::Animator& clear::requireAnimator() {
    return core::requireRef(animator, "clear.animator (the banner's own Animator)");
}

void clear::update() {
    using namespace std::string_view_literals;
    Counter& level = level_.on(world(), "Counter");
    if (gameObject().name() == "Clear"sv) {
        if (level.isResult() && !didPlaySound) {
            requireAnimator().setBool("isWinn", true);
            core::playSfxOn(world(), "Slider", "Sounds/Sfx/clear", sfxOn);
            // The result state can last many frames; this flag keeps the sound from restarting on
            // each of them.
            didPlaySound = true;
        }
        return;
    }
    if (!level.isFinn()) {
        return;
    }
    // The last level ends on a panel of its own instead of this object's animation.
    if (world().activeSceneName() == "Level 500 Boss") {
        engine::GameObject& end = core::requireRef(panel, "clear.panel");
        // Replaces the Animator found in start, so the flag set below goes to the panel.
        animator = core::requireComponent<engine::Animator>(end).ref<engine::Animator>();
    }
    requireAnimator().setBool("isWinn", true);
}

TESS_REGISTER_COMPONENT(clear, "clear", {
    b.field("panel", &clear::panel).field("count", &clear::count);
    b.method("LoadSaveManager", &clear::LoadSaveManager);
})
