#pragma once

#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class Text;
}

// The level grid's fixed header: names the world whose levels stand at the top of the view and
// shows only that world's arrows ("Right<k>" leads from world k to k + 1, "Left<k>" back to k).
class WorldHeader final : public engine::Component {
  public:
    static constexpr int kWorlds = 10;
    static constexpr int kLevelsPerWorld = 50;
    static constexpr int kLevelsPerRow = 4;
    static constexpr float kRowHeight = 233.0f;

    // The world (0 to 9) shown with the grid scrolled up by `scroll` units.
    static int worldAt(float scroll);

    void update() override;

    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> titleShadow;
    engine::Ref<engine::Text> subtitle;

  private:
    int shownWorld = -1;
};
