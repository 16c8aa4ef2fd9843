#pragma once

#include "engine/object/Component.h"

// The pause state of a level, on the object named "Pause".
class Pause final : public engine::Component {
  public:
    void pauseGame();
    bool getIsPaused() const { return isPaused; }
    void setIsPaused(bool set) { isPaused = set; }
    void SetTimeScale();
    void ChangeCanBePaused() { canBePaused = false; }
    void ChangeCanBePausedToTrue() { canBePaused = true; }
    bool getCanBePaused() const { return canBePaused; }

  private:
    bool isPaused = false;
    bool sfxOn = false;
    bool canBePaused = true;
};
