#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/services/GamesService.h"

// The games-service facade that survives scene changes: the level state reports through it, and
// it copies the progress to the service's saved game "save" and restores it from there, showing
// each step on the options panel's save/load panel.
class GoogleManager final : public engine::Component {
  public:
    static constexpr const char* kCloudKey = "myKey";

    // The manager that started last; null until one has started.
    static GoogleManager* instance() { return instance_; }
    static void setInstance(GoogleManager* manager) { instance_ = manager; }

    void start() override;
    void onDestroy() override;

    void SaveData();
    void LoadData();
    std::string GameDataToString() const;
    // Throws CloudFormatError, leaving the progress as it was, for a text that is not a whole
    // cloud record.
    void StringToGameData(const std::string& cloudData);

    void OnSavedGameOpened(engine::RequestStatus status, const engine::SavedGame& game);
    void SaveGame(const engine::SavedGame& game);
    void LoadGame(const engine::SavedGame& game);
    void OnSavedGameDataRead(engine::RequestStatus status, const std::vector<uint8_t>& savedData);
    void OnSavedGameDataWritten(engine::RequestStatus status, const engine::SavedGame& game);
    void CloseSaveLoadPanel();

    void UnlockAchievement(const std::string& id);
    void IncrementAchievement(const std::string& id, int32_t stepsToIncrement);
    void AddScoreToLeaderBoard(const std::string& leaderBoardId, int64_t score);
    void ShowAchievementUI();
    void ShowLeaderboardUI();

    bool isSaving = false;
    std::string SAVE_NAME = "save";

  private:
    void openSaveName(engine::ConflictStrategy strategy);

    static GoogleManager* instance_;
};
