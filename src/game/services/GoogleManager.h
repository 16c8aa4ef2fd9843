#pragma once

#include <cstdint>
#include <string>

#include "engine/object/Component.h"

// The games-service facade that survives scene changes; the level state reports through it.
class GoogleManager final : public engine::Component {
  public:
    // The manager that started last; null until one has started.
    static GoogleManager* instance() { return instance_; }
    static void setInstance(GoogleManager* manager) { instance_ = manager; }

    void start() override;
    void onDestroy() override;

    void UnlockAchievement(const std::string& id);
    void IncrementAchievement(const std::string& id, int32_t stepsToIncrement);
    void AddScoreToLeaderBoard(const std::string& leaderBoardId, int64_t score);
    void ShowAchievementUI();
    void ShowLeaderboardUI();
    // Copies the progress to the games service's saved game, and back.
    void SaveData();
    void LoadData();

  private:
    static GoogleManager* instance_;
};
