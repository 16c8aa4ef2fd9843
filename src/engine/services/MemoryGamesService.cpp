/*
 * Records requests as reports and answers them from plain members, such as signedIn and the open,
 * read and commit statuses, without checking any id. An answer runs inside the request itself or,
 * when answerLater is set, waits in pending_ for answerPending. Answers read those members when
 * they run, so a change made between a request and its answer shows in the result.
 */
#include "engine/services/MemoryGamesService.h"

namespace engine {

void MemoryGamesService::answer(std::function<void()> call) {
    // The flag is read at the time of the request: turning it off later does not release answers
    // already waiting.
    if (answerLater) {
        pending_.push_back(std::move(call));
    } else {
        call();
    }
}

int MemoryGamesService::answerPending() {
    int ran = 0;
    // An answer may ask again; what it asks waits for the next call.
    std::vector<std::function<void()>> now;
    // The list is emptied before the loop because a push onto the vector being walked would
    // invalidate its iterators.
    now.swap(pending_);
    for (auto& call : now) {
        call();
        ++ran;
    }
    return ran;
}

void MemoryGamesService::initialize(const GamesServiceConfig& c) {
    config = c;
    // The values are positional: kind, text, percent, steps, score, conflict strategy, data and
    // metadata update. Places a call has no use for are left zero or empty.
    reports_.push_back({Kind::Initialize, "", 0.0, 0, 0, {}, {}, {}});
}

void MemoryGamesService::setDebugLogging(bool on) {
    reports_.push_back({Kind::DebugLogging, on ? "on" : "off", 0.0, 0, 0, {}, {}, {}});
}

void MemoryGamesService::activate() {
    reports_.push_back({Kind::Activate, "", 0.0, 0, 0, {}, {}, {}});
}

void MemoryGamesService::signIn(Done done) {
    reports_.push_back({Kind::SignIn, "", 0.0, 0, 0, {}, {}, {}});
    answer([this, done] {
        // A refused sign-in leaves signedIn as it was, so a player already signed in stays so.
        if (signInSucceeds) {
            signedIn = true;
        }
        if (done) {
            done(signInSucceeds);
        }
    });
}

void MemoryGamesService::reportAchievementProgress(const std::string& achievementId, double percent,
                                                   Done done) {
    reports_.push_back({Kind::AchievementProgress, achievementId, percent, 0, 0, {}, {}, {}});
    answer([this, done] {
        // Success depends only on signedIn at the time of the answer; the id and the percentage
        // are just recorded.
        if (done) {
            done(signedIn);
        }
    });
}

void MemoryGamesService::incrementAchievement(const std::string& achievementId, int32_t steps,
                                              Done done) {
    reports_.push_back({Kind::AchievementIncrement, achievementId, 0.0, steps, 0, {}, {}, {}});
    answer([this, done] {
        if (done) {
            done(signedIn);
        }
    });
}

void MemoryGamesService::reportLeaderboardScore(const std::string& leaderboardId, int64_t score,
                                                Done done) {
    reports_.push_back({Kind::LeaderboardScore, leaderboardId, 0.0, 0, score, {}, {}, {}});
    answer([this, done] {
        if (done) {
            done(signedIn);
        }
    });
}

void MemoryGamesService::showAchievementsScreen() {
    reports_.push_back({Kind::AchievementsScreen, "", 0.0, 0, 0, {}, {}, {}});
}

void MemoryGamesService::showLeaderboardsScreen() {
    reports_.push_back({Kind::LeaderboardsScreen, "", 0.0, 0, 0, {}, {}, {}});
}

void MemoryGamesService::openSavedGame(const std::string& name, DataSource /*source*/,
                                       ConflictStrategy strategy, Opened done) {
    reports_.push_back({Kind::OpenSavedGame, name, 0.0, 0, 0, strategy, {}, {}});
    answer([this, name, done] {
        // The lookup creates an empty game for a new name, even when the status then reports a
        // failure.
        SavedGame& game = savedGames[name];
        game.name = name;
        const RequestStatus status = signedIn ? openStatus : RequestStatus::NotSignedIn;
        done(status, game);
    });
}

void MemoryGamesService::readSavedGame(const SavedGame& game, Read done) {
    reports_.push_back({Kind::ReadSavedGame, game.name, 0.0, 0, 0, {}, {}, {}});
    answer([this, game, done] {
        // This answer depends on readStatus alone, not on signedIn, and hands back the bytes of
        // the copy passed in.
        if (readStatus != RequestStatus::Success) {
            done(readStatus, {});
            return;
        }
        done(RequestStatus::Success, game.data);
    });
}

void MemoryGamesService::commitSavedGame(const SavedGame& game,
                                         const SavedGameMetadataUpdate& update,
                                         const std::vector<uint8_t>& data, Written done) {
    // A commit takes no strategy; UseOriginal only fills the place before the data and the update.
    reports_.push_back(
        {Kind::CommitSavedGame, game.name, 0.0, 0, 0, ConflictStrategy::UseOriginal, data, update});
    answer([this, game, data, done] {
        if (commitStatus != RequestStatus::Success) {
            done(commitStatus, game);
            return;
        }
        // No versions are compared, so the last commit wins, numbered one above the caller's copy.
        // The metadata update can be seen only in the report.
        SavedGame& stored = savedGames[game.name];
        stored.name = game.name;
        stored.data = data;
        stored.version = game.version + 1;
        done(RequestStatus::Success, stored);
    });
}

// Returns copies in the order the calls came, so the result stays valid when further requests are
// recorded.
std::vector<MemoryGamesService::Report> MemoryGamesService::reportsOf(Kind kind) const {
    std::vector<Report> out;
    for (const Report& r : reports_) {
        if (r.kind == kind) {
            out.push_back(r);
        }
    }
    return out;
}

}  // namespace engine
