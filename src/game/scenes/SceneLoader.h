#pragma once

#include <string>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class GameObject;
}

class MonetizationManager;

// The navigation operations of the menus and levels, bound to their buttons.
class SceneLoader final : public engine::Component {
  public:
    void awake() override;
    void start() override;

    void LoadFirstLevel();
    void LoadNextLevel(const std::string& k);
    void LoadNextLevel2(const std::string& k);
    void ReloadLevel();
    void LoadMainMenu();
    void LoadQuitScene();
    void Resume();
    void AnimatorGoRight(const std::string& num);
    void AnimatorGoLeft(const std::string& num);
    void OpenSettings();
    void CloseSettings() {}
    void SaveGame();
    void LoadGame();
    void ShowAchievementUI();
    void ShowLeaderboardUI();
    void LoadSaveManager();

    bool getMusicOn() const { return musicOn; }
    bool getSfxOn() const { return sfxOn; }

  private:
    void playYes();
    void playNo();
    void destroyLobbyMusic();
    // The advert manager's counter after this load has been counted; -1 without a manager.
    int countLoad(MonetizationManager*& manager);

    engine::Ref<engine::GameObject> pause;
    engine::Ref<engine::GameObject> pausePanel;
    bool musicOn = false;
    bool sfxOn = false;
};
