#pragma once

#include <map>
#include <vector>

#include "engine/services/GamesService.h"

namespace engine {

// A games service that keeps every request in memory, for the headless runner and tests. Tests
// script its answers: sign-in, a failure status per kind of saved-game request, and whether
// answers come at once or wait for answerPending().
class MemoryGamesService final : public GamesService {
  public:
    enum class Kind {
        Initialize,
        DebugLogging,
        Activate,
        SignIn,
        AchievementProgress,
        AchievementIncrement,
        LeaderboardScore,
        AchievementsScreen,
        LeaderboardsScreen,
        OpenSavedGame,
        ReadSavedGame,
        CommitSavedGame,
    };

    struct Report {
        Kind kind;
        std::string id;
        double percent = 0.0;
        int32_t steps = 0;
        int64_t score = 0;
        ConflictStrategy strategy = ConflictStrategy::UseOriginal;
        std::vector<uint8_t> data;
        SavedGameMetadataUpdate update;
    };

    void initialize(const GamesServiceConfig& config) override;
    void setDebugLogging(bool on) override;
    void activate() override;
    bool isSignedIn() const override { return signedIn; }
    void signIn(Done done) override;

    void reportAchievementProgress(const std::string& achievementId, double percent,
                                   Done done) override;
    void incrementAchievement(const std::string& achievementId, int32_t steps, Done done) override;
    void reportLeaderboardScore(const std::string& leaderboardId, int64_t score,
                                Done done) override;
    void showAchievementsScreen() override;
    void showLeaderboardsScreen() override;

    void openSavedGame(const std::string& name, DataSource source, ConflictStrategy strategy,
                       Opened done) override;
    void readSavedGame(const SavedGame& game, Read done) override;
    void commitSavedGame(const SavedGame& game, const SavedGameMetadataUpdate& update,
                         const std::vector<uint8_t>& data, Written done) override;

    const std::vector<Report>& reports() const { return reports_; }
    std::vector<Report> reportsOf(Kind kind) const;
    void clear() { reports_.clear(); }

    // Runs the answers held back while answerLater is set; returns how many ran.
    int answerPending();

    // ----- the script
    bool signedIn = true;
    bool signInSucceeds = true;
    bool answerLater = false;
    RequestStatus openStatus = RequestStatus::Success;
    RequestStatus readStatus = RequestStatus::Success;
    RequestStatus commitStatus = RequestStatus::Success;
    // The saved games by name, as committed.
    std::map<std::string, SavedGame> savedGames;
    GamesServiceConfig config;

  private:
    void answer(std::function<void()> call);

    std::vector<Report> reports_;
    std::vector<std::function<void()>> pending_;
};

}  // namespace engine
