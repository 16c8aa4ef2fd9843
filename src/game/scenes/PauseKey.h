#pragma once

#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"

// On a desktop, Escape does what the pause control and the panel's Resume button do; and a level
// whose window loses focus or is minimised pauses, so no ball is lost unseen. Coming back leaves
// it paused until the player resumes. A panel open over the pause panel is closed first.
class PauseKey final : public engine::Component {
  public:
    // The back controls of the panels that may lie over the pause panel, innermost first.
    std::vector<engine::Ref<engine::GameObject>> panelButtons;

    void update() override;
    void onApplicationFocus(bool focused) override;
    void onApplicationPause(bool paused) override;

  private:
    void pauseIfRunning();
};
