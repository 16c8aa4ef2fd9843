#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/services/GamesCatalogue.h"
#include "engine/services/GamesService.h"
#include "engine/services/LocalGamesRecords.h"

namespace engine {

class KeyValueStore;
class World;

// The games service of the desktop: one local player, with achievements, leaderboards and saved
// games kept in the key-value store so they outlast the run, and the achievement and leaderboard
// screens drawn as panels over the game. Every answer comes on a later frame, on the main thread,
// as a platform's service answers.
class LocalGamesService final : public GamesService {
  public:
    struct Options {
        // Whether the local player is signed in; signing out serves tests of the signed-out game.
        bool signedIn = true;
        std::function<int64_t()> nowMs;  // milliseconds since 1970, UTC; the system clock if empty
    };

    LocalGamesService(KeyValueStore& store, GamesCatalogue catalogue, Options options);
    LocalGamesService(KeyValueStore& store, GamesCatalogue catalogue);
    ~LocalGamesService() override;

    // Answers arrive at the start of the world's frames and the screens open in it. The service
    // must outlive the world.
    void attach(World& world);
    // Runs the answers queued before this call; the frame start calls it.
    void deliverAnswers();

    void initialize(const GamesServiceConfig& config) override;
    void setDebugLogging(bool on) override { debugLogging_ = on; }
    void activate() override {}
    bool isSignedIn() const override { return signedIn_; }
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

    const GamesCatalogue& catalogue() const { return catalogue_; }
    const LocalGamesRecords& records() const { return records_; }

  private:
    void later(std::function<void()> call);
    void debug(const std::string& line) const;
    int64_t now() const;
    bool storeProgress(const std::string& id, double percent, int32_t addSteps);

    LocalGamesRecords records_;
    GamesCatalogue catalogue_;
    Options options_;
    bool signedIn_;
    bool savedGamesEnabled_ = false;
    bool debugLogging_ = false;
    World* world_ = nullptr;
    std::vector<std::function<void()>> queue_;
};

}  // namespace engine
