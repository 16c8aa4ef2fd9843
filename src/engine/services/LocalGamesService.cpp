/*
 * Serves achievements, leaderboards and saved games from local records: a request makes its checks
 * and its store writes at once, and queues only its callback. A frame system added by attach
 * empties the queue, so without attach the owner has to call deliverAnswers for callbacks to run.
 * Saved games are guarded by a version number: a commit built on an outdated version is set aside
 * as a conflict, and the next open picks the survivor.
 */
#include "engine/services/LocalGamesService.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/log/Log.h"
#include "engine/scene/World.h"
#include "engine/services/GamesScreens.h"

namespace engine {

namespace {

// Hands the service its turn at the start of every frame.
class AnswerDelivery final : public FrameSystem {
  public:
    explicit AnswerDelivery(LocalGamesService& service) : service_(service) {}
    void frameStart(World& /*world*/) override { service_.deliverAnswers(); }

  private:
    LocalGamesService& service_;
};

// The test is needed because calling an empty std::function throws.
template <class F>
void answer(F& done, bool success) {
    if (done) {
        done(success);
    }
}

}  // namespace

// The last initializer reads options_, so options_ must stay declared before signedIn_: members
// are initialized in the order of their declaration, and the options parameter has been moved from
// by then.
LocalGamesService::LocalGamesService(KeyValueStore& store, GamesCatalogue catalogue,
                                     Options options)
    : records_(store),
      catalogue_(std::move(catalogue)),
      options_(std::move(options)),
      signedIn_(options_.signedIn) {}

LocalGamesService::LocalGamesService(KeyValueStore& store, GamesCatalogue catalogue)
    : LocalGamesService(store, std::move(catalogue), Options{}) {}

LocalGamesService::~LocalGamesService() = default;

// Until this has run, the two show methods return without opening anything.
void LocalGamesService::attach(World& world) {
    world_ = &world;
    world.addFrameSystem(std::make_unique<AnswerDelivery>(*this));
}

void LocalGamesService::later(std::function<void()> call) {
    queue_.push_back(std::move(call));
}

void LocalGamesService::deliverAnswers() {
    std::vector<std::function<void()>> due;
    // A callback may make a new request, which pushes onto queue_. Swapping first keeps that push
    // from invalidating the loop's iterators, and the new answer waits for the next delivery.
    due.swap(queue_);
    for (auto& call : due) {
        call();
    }
}

void LocalGamesService::debug(const std::string& line) const {
    if (debugLogging_) {
        Log::write("games service: " + line);
    }
}

int64_t LocalGamesService::now() const {
    if (options_.nowMs) {
        return options_.nowMs();
    }
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void LocalGamesService::initialize(const GamesServiceConfig& config) {
    savedGamesEnabled_ = config.savedGames;
}

void LocalGamesService::signIn(Done done) {
    // The local player is signed in on this device or not at all: asking changes nothing.
    debug(signedIn_ ? "signed in as " + catalogue_.playerName : "sign-in refused");
    later([this, done] { answer(done, signedIn_); });
}

// Works in two modes: addSteps above zero advances the step count and leaves percent out of the
// sum, while zero takes the progress from percent. Stored progress never goes down. The result
// tells whether the report was accepted, so a report that changes nothing still gives true.
bool LocalGamesService::storeProgress(const std::string& id, double percent, int32_t addSteps) {
    const AchievementInfo* info = catalogue_.achievement(id);
    // NaN and infinity are turned away here because the cast to int32_t further down has no
    // defined result for them.
    if (info == nullptr || !signedIn_ || !std::isfinite(percent)) {
        debug("no achievement " + id + (signedIn_ ? "" : " (signed out)"));
        return false;
    }
    AchievementRecord record = records_.achievement(id).value_or(AchievementRecord{});
    if (record.unlockedAtMs) {
        return true;  // an unlocked achievement stays as it was unlocked
    }
    if (info->totalSteps > 0) {
        if (addSteps > 0) {
            // The sum is made in 64 bits so that a large increment cannot overflow, then capped at
            // the total: 45 of 50 steps plus 10 gives 50.
            record.steps = static_cast<int32_t>(
                std::min<int64_t>(int64_t(record.steps) + addSteps, info->totalSteps));
        } else {
            // A step counts only when fully reached: 33 percent of 50 steps is 16.5, which becomes
            // 16.
            const auto reached =
                static_cast<int32_t>(std::floor(percent / 100.0 * info->totalSteps));
            record.steps = std::max(record.steps, std::clamp(reached, 0, info->totalSteps));
        }
        // The percentage follows the whole steps, so 16 of 50 is kept as 32 even if 33 was
        // reported, and a full count gives exactly 100 for the unlock test.
        record.percent = 100.0 * record.steps / info->totalSteps;
    } else {
        record.percent = std::max(record.percent, std::clamp(percent, 0.0, 100.0));
    }
    if (record.percent >= 100.0) {
        record.unlockedAtMs = now();
        debug("achievement unlocked: " + info->title);
    }
    records_.setAchievement(id, record);
    return true;
}

void LocalGamesService::reportAchievementProgress(const std::string& achievementId, double percent,
                                                  Done done) {
    const bool ok = storeProgress(achievementId, percent, 0);
    later([done, ok] { answer(done, ok); });
}

void LocalGamesService::incrementAchievement(const std::string& achievementId, int32_t steps,
                                             Done done) {
    const AchievementInfo* info = catalogue_.achievement(achievementId);
    // Only incremental achievements count steps, and only forwards.
    const bool ok = info != nullptr && info->totalSteps > 0 && steps > 0 &&
                    storeProgress(achievementId, 0.0, steps);
    later([done, ok] { answer(done, ok); });
}

void LocalGamesService::reportLeaderboardScore(const std::string& leaderboardId, int64_t score,
                                               Done done) {
    const bool ok = signedIn_ && catalogue_.leaderboard(leaderboardId) != nullptr;
    if (ok) {
        std::optional<LeaderboardRecord> best = records_.leaderboard(leaderboardId);
        // The first score is kept whatever its value, even a negative one. An equal score does not
        // replace the record, so the time stays that of the first; the answer is still a success.
        if (!best || score > best->best) {
            records_.setLeaderboard(leaderboardId, {score, now()});
        }
    } else {
        debug("score for " + leaderboardId + " not kept");
    }
    later([done, ok] { answer(done, ok); });
}

void LocalGamesService::showAchievementsScreen() {
    if (world_ == nullptr || !signedIn_) {
        return;
    }
    std::vector<AchievementRow> rows;
    for (const AchievementInfo& info : catalogue_.achievements) {
        // An achievement without a record is shown with zero progress, whereas a leaderboard row
        // keeps its record empty, so that no score differs from a score of zero.
        rows.push_back({info, records_.achievement(info.id).value_or(AchievementRecord{})});
    }
    openAchievementsScreen(*world_, rows);
}

void LocalGamesService::showLeaderboardsScreen() {
    if (world_ == nullptr || !signedIn_) {
        return;
    }
    std::vector<LeaderboardRow> rows;
    for (const LeaderboardInfo& info : catalogue_.leaderboards) {
        rows.push_back({info, records_.leaderboard(info.id)});
    }
    openLeaderboardsScreen(*world_, catalogue_.playerName, rows);
}

void LocalGamesService::openSavedGame(const std::string& name, DataSource /*source*/,
                                      ConflictStrategy strategy, Opened done) {
    if (!signedIn_ || !savedGamesEnabled_ || name.empty()) {
        // Being signed out takes precedence over an empty name; InternalError is what remains when
        // saved games are not enabled.
        const RequestStatus status = !signedIn_     ? RequestStatus::NotSignedIn
                                     : name.empty() ? RequestStatus::BadInput
                                                    : RequestStatus::InternalError;
        SavedGame none;
        none.name = name;
        later([done, status, none] {
            if (done) {
                done(status, none);
            }
        });
        return;
    }
    // A name not stored yet opens successfully as an empty game at version 0. Nothing is written
    // for it, and a first commit made from version 0 matches.
    SavedGameRecord record = records_.savedGame(name).value_or(SavedGameRecord{});
    record.current.name = name;
    if (record.conflicting) {
        if (strategy == ConflictStrategy::UseUnmerged) {
            // The conflicting copy carries the older version it was built on, so the current
            // number is put back before the increase. With version 5 stored and a conflicting
            // write built on 4, the survivor becomes 6 under either strategy, and a commit from a
            // copy opened at 5 then conflicts instead of overwriting it.
            const int64_t version = record.current.version;
            record.current = *record.conflicting;
            record.current.version = version;
        }
        record.conflicting.reset();
        record.current.version += 1;
        records_.setSavedGame(name, record);
        debug("saved game " + name + ": a conflict resolved");
    }
    SavedGame opened = record.current;
    later([done, opened] {
        if (done) {
            done(RequestStatus::Success, opened);
        }
    });
}

void LocalGamesService::readSavedGame(const SavedGame& game, Read done) {
    const RequestStatus status = signedIn_ ? RequestStatus::Success : RequestStatus::NotSignedIn;
    // The bytes come from the copy the caller holds, not from the store, so later commits show
    // only after opening again.
    std::vector<uint8_t> data =
        status == RequestStatus::Success ? game.data : std::vector<uint8_t>{};
    later([done, status, data] {
        if (done) {
            done(status, data);
        }
    });
}

void LocalGamesService::commitSavedGame(const SavedGame& game,
                                        const SavedGameMetadataUpdate& update,
                                        const std::vector<uint8_t>& data, Written done) {
    if (!signedIn_ || !savedGamesEnabled_ || game.name.empty()) {
        const RequestStatus status =
            !signedIn_ ? RequestStatus::NotSignedIn : RequestStatus::BadInput;
        later([done, status, game] {
            if (done) {
                done(status, game);
            }
        });
        return;
    }
    SavedGameRecord record = records_.savedGame(game.name).value_or(SavedGameRecord{});
    // Starting from the caller's copy means that metadata the update leaves empty keeps its value
    // from when the game was opened.
    SavedGame written = game;
    written.data = data;
    if (update.description) {
        written.metadata.description = *update.description;
    }
    if (update.playedTimeMs) {
        written.metadata.playedTimeMs = *update.playedTimeMs;
    }
    written.metadata.lastModifiedMs = now();
    // If two copies were opened at version 3, the first commit is stored as 4 and the second finds
    // 4 instead of 3, so it becomes the conflict. The second caller also hears Success, but its
    // returned game still has version 3.
    if (record.current.version == game.version) {
        written.version = game.version + 1;
        record.current = written;
    } else {
        // Another write came first since this copy was opened: keep both until the next open.
        record.conflicting = written;
        debug("saved game " + game.name + ": the write conflicts with a newer one");
    }
    records_.setSavedGame(game.name, record);
    later([done, written] {
        if (done) {
            done(RequestStatus::Success, written);
        }
    });
}

}  // namespace engine
