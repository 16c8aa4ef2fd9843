#pragma once

#include "engine/object/Component.h"
#include "engine/object/Ref.h"

// The controls that follow a won level: once the result display is over the panel shows the
// run's stars and score with next level, retry and level grid.
class LevelResultPanel final : public engine::Component {
  public:
    static constexpr int kLastLevel = 500;

    void update() override;
    // Opens the level after this one (a boss level where the build has one), or the ending after
    // the last level.
    void NextLevel();

    engine::Ref<engine::GameObject> panel;

  private:
    void show();

    bool shown = false;
};
