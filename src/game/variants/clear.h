#pragma once

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "game/core/CachedLookup.h"

namespace engine {
class Animator;
}
class Counter;

// A level-won banner. On the object named "Clear" it plays once, with its sound, the moment the
// level is won; on any other object it plays once the result presentation has ended.
class clear final : public engine::Component {
  public:
    void awake() override;
    void start() override;
    void update() override;

    void LoadSaveManager();
    bool getDidPlaySound() const { return didPlaySound; }
    bool getSfxOn() const { return sfxOn; }

    // Scene fields.
    engine::Ref<engine::GameObject> panel;
    engine::Ref<Counter> count;

  private:
    engine::Animator& requireAnimator();

    engine::Ref<engine::Animator> animator;
    bool sfxOn = false;
    bool didPlaySound = false;
    core::CachedLookup<Counter> level_;
};
