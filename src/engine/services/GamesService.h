#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// How a request to the games service ended.
enum class RequestStatus {
    Success,
    NotSignedIn,
    UnknownId,
    BadInput,
    InternalError,
    TimeoutError,
};

const char* toString(RequestStatus status);

// Where an opened saved game is read from; a local service has only the one copy.
enum class DataSource { ReadCacheOrNetwork, ReadNetworkOnly };

// Which version survives when two writes of the same saved game conflicted.
enum class ConflictStrategy {
    // The version written second, which conflicted with the one before it.
    UseUnmerged,
    // The version that existed before the conflicting write.
    UseOriginal,
};

struct SavedGameMetadata {
    std::string description;
    int64_t playedTimeMs = 0;
    int64_t lastModifiedMs = 0;  // milliseconds since 1970, UTC
};

// A change to a saved game's metadata; fields left empty stay as they are.
struct SavedGameMetadataUpdate {
    std::optional<std::string> description;
    std::optional<int64_t> playedTimeMs;
};

// An opened saved game: what was read when it was opened. Commits name the version they build on,
// so a write that another write overtook is kept as a conflict instead of lost.
struct SavedGame {
    std::string name;
    int64_t version = 0;
    std::vector<uint8_t> data;
    SavedGameMetadata metadata;
};

struct GamesServiceConfig {
    bool savedGames = false;
};

// The platform's games service: sign-in of the local player, achievements, leaderboards, their
// built-in screens and saved games. Results arrive later through the callbacks, on the main
// thread; the game may ignore them.
class GamesService {
  public:
    using Done = std::function<void(bool success)>;
    using Opened = std::function<void(RequestStatus, const SavedGame&)>;
    using Read = std::function<void(RequestStatus, const std::vector<uint8_t>&)>;
    using Written = std::function<void(RequestStatus, const SavedGame&)>;

    virtual ~GamesService() = default;

    // ----- set-up and sign-in
    virtual void initialize(const GamesServiceConfig& config) = 0;
    virtual void setDebugLogging(bool on) = 0;
    // Makes this service the one the engine's social calls go to.
    virtual void activate() = 0;
    virtual bool isSignedIn() const = 0;
    virtual void signIn(Done done) = 0;

    // ----- achievements and leaderboards
    virtual void reportAchievementProgress(const std::string& achievementId, double percent,
                                           Done done) = 0;
    virtual void incrementAchievement(const std::string& achievementId, int32_t steps,
                                      Done done) = 0;
    virtual void reportLeaderboardScore(const std::string& leaderboardId, int64_t score,
                                        Done done) = 0;
    virtual void showAchievementsScreen() = 0;
    virtual void showLeaderboardsScreen() = 0;

    // ----- saved games
    virtual void openSavedGame(const std::string& name, DataSource source,
                               ConflictStrategy strategy, Opened done) = 0;
    virtual void readSavedGame(const SavedGame& game, Read done) = 0;
    virtual void commitSavedGame(const SavedGame& game, const SavedGameMetadataUpdate& update,
                                 const std::vector<uint8_t>& data, Written done) = 0;
};

}  // namespace engine
