#pragma once

#include "engine/object/Component.h"

// On a desktop, Escape does what the pause control and the panel's Resume button do; and a level
// whose window loses focus or is minimised pauses, so no ball is lost unseen. Coming back leaves
// it paused until the player resumes.
class PauseKey final : public engine::Component {
  public:
    void update() override;
    void onApplicationFocus(bool focused) override;
    void onApplicationPause(bool paused) override;

  private:
    void pauseIfRunning();
};
