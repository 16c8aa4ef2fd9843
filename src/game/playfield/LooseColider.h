#pragma once

#include "engine/object/Component.h"

// The trigger area below the paddle: an extra ball that falls in is removed, the last one costs a
// life (the ball returns 1.5 s later) or ends the game.
class LooseColider final : public engine::Component {
  public:
    void awake() override;
    void start() override;
    void update() override;
    void onTriggerEnter(engine::GameObject& other) override;

    bool IsFinn() const { return isFinnished; }
    void setIsFinn() {
        isFinnished = false;
        hasLostLife = true;
    }
    void playH();
    void stopBall();
    void LoadSaveManager();

  private:
    friend struct LooseColiderTestAccess;

    void playSfx(const char* clipPath);
    void clearPlayState(engine::GameObject& ball);
    void bringBallBack();

    bool isFinnished = false;
    bool hasLostLife = false;
    bool playHearth = false;
    float time = 0.0f;
    bool sfxOn = false;
};
