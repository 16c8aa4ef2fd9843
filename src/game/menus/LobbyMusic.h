#pragma once

#include "engine/object/Component.h"

// The menu music on "LobbyMusic": it runs on across the menus and stops when a level starts.
class LobbyMusic final : public engine::Component {
  public:
    void awake() override;
    void start() override;
    void update() override;
    void LoadSaveManager();

    bool getMusicOn() const { return musicOn; }

  private:
    bool musicOn = false;
    bool secondCopy = false;
};
