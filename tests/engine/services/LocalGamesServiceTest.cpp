/*
 * Checks a games service that keeps achievements, scores and saved games in a store, along with
 * the screens that list them and a sink that shares into a folder. Achievement and score reports
 * change the records at once, but answers wait for a step of the attached World, so the tests
 * call, step and then look at what the callback left. The service's clock stands still, which
 * makes stored dates exact. The restart test uses a database file to show what outlasts one
 * service.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/log/Log.h"
#include "engine/scene/World.h"
#include "engine/services/FolderShareSink.h"
#include "engine/services/GamesScreens.h"
#include "engine/services/LocalGamesService.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/SqliteStore.h"
#include "engine/store/TempFolder.h"
#include "engine/ui/UiElements.h"

namespace {

using engine::ConflictStrategy;
using engine::DataSource;
using engine::RequestStatus;
using engine::SavedGame;

// 23 Dec 2026, noon UTC.
constexpr int64_t kNoon = 1798459200000LL;

// The last number of an achievement is its count of steps: 10 makes one that counts increments,
// while one with 0 refuses them and unlocks by progress.
engine::GamesCatalogue catalogue() {
    engine::GamesCatalogue c;
    c.playerName = "Local Player";
    c.achievements = {{"first", "First Blood", "Beat the first boss", 0},
                      {"steps", "Collector", "Ten of them", 10}};
    c.leaderboards = {{"level", "Highest Level"}, {"score", "Highest Score"}};
    return c;
}

// The clock captures ms by value, so it stays valid after this function returns and gives the same
// time at each call.
engine::LocalGamesService::Options at(int64_t ms, bool signedIn = true) {
    engine::LocalGamesService::Options o;
    o.signedIn = signedIn;
    o.nowMs = [ms] { return ms; };
    return o;
}

std::vector<uint8_t> bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

class LocalGamesServiceTest : public testing::Test {
  protected:
    void SetUp() override {
        service.attach(world);
        service.initialize({true});
    }

    // Opens, lets the answer arrive, and returns what was opened.
    SavedGame open(ConflictStrategy strategy) {
        // The callback writes into this local, so the step below has to deliver the answer before
        // the function returns.
        std::optional<SavedGame> opened;
        service.openSavedGame("save", DataSource::ReadCacheOrNetwork, strategy,
                              [&](RequestStatus s, const SavedGame& g) {
                                  EXPECT_EQ(s, RequestStatus::Success);
                                  opened = g;
                              });
        // A step of zero length delivers waiting answers without letting game time pass.
        world.step(0.0f);
        EXPECT_TRUE(opened.has_value());
        // If no answer came, the check above has already failed the test; an empty game lets the
        // caller run on without reading an empty optional.
        return opened.value_or(SavedGame{});
    }
    // The game passed in is the version the write builds on. Passing a copy opened before another
    // commit is how a test makes a conflict.
    void commit(const SavedGame& game, const std::string& text) {
        service.commitSavedGame(game, {}, bytes(text), [](RequestStatus s, const SavedGame&) {
            EXPECT_EQ(s, RequestStatus::Success);
        });
        world.step(0.0f);
    }

    // The store and the world are declared before the service that works with them: members are
    // destroyed in reverse order, so both outlive it.
    engine::MemoryStore store;
    engine::World world;
    engine::LocalGamesService service{store, catalogue(), at(kNoon)};
};

TEST_F(LocalGamesServiceTest, AnswersComeOnALaterFrame) {
    int answers = 0;
    service.reportAchievementProgress("first", 100.0, [&](bool ok) {
        EXPECT_TRUE(ok);
        ++answers;
    });
    EXPECT_EQ(answers, 0);
    world.step(1.0f / 60.0f);
    EXPECT_EQ(answers, 1);
    // A second step shows that an answer is delivered once and then dropped.
    world.step(1.0f / 60.0f);
    EXPECT_EQ(answers, 1);
}

TEST_F(LocalGamesServiceTest, AchievementsUnlockOnceWithTheirDateAndIncrementsCount) {
    std::vector<bool> results;
    auto keep = [&](bool ok) { results.push_back(ok); };
    service.reportAchievementProgress("first", 50.0, keep);
    // Half the progress is accepted but unlocks nothing. No step has run yet, so this also shows
    // that the record does not wait for the answer.
    EXPECT_FALSE(service.records().achievement("first")->unlockedAtMs);
    service.reportAchievementProgress("first", 100.0, keep);
    service.incrementAchievement("steps", 4, keep);
    service.incrementAchievement("steps", 4, keep);
    service.incrementAchievement("first", 1, keep);  // not incremental
    service.reportAchievementProgress("nobody", 100.0, keep);
    world.step(0.0f);
    // Answers keep the order of the requests. The last two are refused: "first" has no steps to
    // count, and "nobody" is not in the catalogue.
    EXPECT_EQ(results, (std::vector<bool>{true, true, true, true, false, false}));

    EXPECT_EQ(service.records().achievement("first")->unlockedAtMs, kNoon);
    EXPECT_EQ(service.records().achievement("steps")->steps, 8);
    EXPECT_FALSE(service.records().achievement("steps")->unlockedAtMs);
    // 8 + 5 would be 13, but the count stops at the catalogue's 10, and reaching it unlocks the
    // achievement.
    service.incrementAchievement("steps", 5, keep);
    EXPECT_EQ(service.records().achievement("steps")->steps, 10);
    EXPECT_EQ(service.records().achievement("steps")->unlockedAtMs, kNoon);
}

TEST_F(LocalGamesServiceTest, LeaderboardsKeepEachBoardsBestSixtyFourBitScore) {
    // 9000000000 is more than 32 bits can hold (4294967295), so narrowing it on the way would
    // show. The lower 12 must not replace it, while 500 must replace 7. A null callback is allowed
    // when the answer does not matter.
    service.reportLeaderboardScore("score", 9000000000LL, nullptr);
    service.reportLeaderboardScore("score", 12, nullptr);
    service.reportLeaderboardScore("level", 7, nullptr);
    service.reportLeaderboardScore("level", 500, nullptr);
    EXPECT_EQ(service.records().leaderboard("score")->best, 9000000000LL);
    EXPECT_EQ(service.records().leaderboard("level")->best, 500);
}

TEST(LocalGamesServiceRestart, ProgressAndSavedGamesOutlastTheRun) {
    engine::test::TempFolder folder;
    const std::string file = folder.file("progress.sqlite3");
    {
        engine::SqliteStore store(file);
        engine::World world;
        engine::LocalGamesService service(store, catalogue(), at(kNoon));
        service.attach(world);
        service.initialize({true});
        service.reportAchievementProgress("first", 100.0, nullptr);
        service.reportLeaderboardScore("level", 15, nullptr);
        service.openSavedGame("save", DataSource::ReadCacheOrNetwork, ConflictStrategy::UseOriginal,
                              [&](RequestStatus, const SavedGame& g) {
                                  // Commits from inside the answer to the open; the single step
                                  // below is enough for the data to reach the store.
                                  service.commitSavedGame(g, {}, bytes("cloud"), nullptr);
                              });
        world.step(0.0f);
    }
    // The first store went out of scope with the block above, so what is read here comes from the
    // file.
    engine::SqliteStore store(file);
    // This clock is a second ahead, so finding kNoon below proves that the date was stored and not
    // taken anew. The service is neither attached nor initialized, as reading records needs
    // neither.
    engine::LocalGamesService again(store, catalogue(), at(kNoon + 1000));
    EXPECT_EQ(again.records().achievement("first")->unlockedAtMs, kNoon);
    EXPECT_EQ(again.records().leaderboard("level")->best, 15);
    EXPECT_EQ(again.records().savedGame("save")->current.data, bytes("cloud"));
}

TEST_F(LocalGamesServiceTest, ASavedGameIsEmptyUntilWrittenAndKeepsItsMetadata) {
    // Opening a name that was never written succeeds with an empty game instead of failing.
    SavedGame fresh = open(ConflictStrategy::UseOriginal);
    EXPECT_EQ(fresh.name, "save");
    EXPECT_TRUE(fresh.data.empty());

    engine::SavedGameMetadataUpdate update;
    update.description = "Level 10";
    service.commitSavedGame(fresh, update, bytes("first"), nullptr);
    world.step(0.0f);
    SavedGame reopened = open(ConflictStrategy::UseOriginal);
    EXPECT_EQ(reopened.data, bytes("first"));
    EXPECT_EQ(reopened.metadata.description, "Level 10");
    EXPECT_EQ(reopened.metadata.lastModifiedMs, kNoon);

    std::vector<uint8_t> read;
    service.readSavedGame(reopened, [&](RequestStatus s, const std::vector<uint8_t>& data) {
        EXPECT_EQ(s, RequestStatus::Success);
        read = data;
    });
    // The data is an answer like the others, so nothing has arrived before the step.
    EXPECT_TRUE(read.empty());
    world.step(0.0f);
    EXPECT_EQ(read, bytes("first"));
}

TEST_F(LocalGamesServiceTest, ConflictingWritesAreResolvedByTheOpeningStrategy) {
    struct Case {
        ConflictStrategy strategy;
        const char* survivor;
    };
    for (const Case& c : {Case{ConflictStrategy::UseOriginal, "earlier"},
                          Case{ConflictStrategy::UseUnmerged, "later"}}) {
        // The second round starts from the survivor of the first, whose conflict is settled by
        // then.
        SavedGame base = open(ConflictStrategy::UseOriginal);
        SavedGame other = base;  // a second device opened the same version
        commit(base, "earlier");
        // The version this builds on is no longer the current one. The write still reports
        // success, and the choice between the two copies is left to the next open.
        commit(other, "later");
        EXPECT_EQ(open(c.strategy).data, bytes(c.survivor)) << c.survivor;
        // Resolved once: the next open sees the same copy without a conflict.
        EXPECT_FALSE(service.records().savedGame("save")->conflicting);
        // In the first round this strategy would bring back "later" if the losing copy had been
        // kept.
        EXPECT_EQ(open(ConflictStrategy::UseUnmerged).data, bytes(c.survivor));
    }
}

TEST(LocalGamesServiceSignedOut, RefusesSignInReportsAndSavedGames) {
    engine::MemoryStore store;
    engine::World world;
    engine::LocalGamesService service(store, catalogue(), at(kNoon, false));
    service.attach(world);
    service.initialize({true});
    EXPECT_FALSE(service.isSignedIn());
    std::vector<bool> results;
    // Refusals also come through the callback, in request order, so a caller waiting for an answer
    // is not left hanging.
    service.signIn([&](bool ok) { results.push_back(ok); });
    service.reportAchievementProgress("first", 100.0, [&](bool ok) { results.push_back(ok); });
    service.reportLeaderboardScore("level", 3, [&](bool ok) { results.push_back(ok); });
    std::optional<RequestStatus> opened;
    service.openSavedGame("save", DataSource::ReadCacheOrNetwork, ConflictStrategy::UseOriginal,
                          [&](RequestStatus s, const SavedGame&) { opened = s; });
    world.step(0.0f);
    EXPECT_EQ(results, (std::vector<bool>{false, false, false}));
    EXPECT_EQ(opened, RequestStatus::NotSignedIn);
    // A refused report must not leave progress behind in the store either.
    EXPECT_FALSE(store.has("games.achievement.first"));
}

// Goes depth first: the object's own text, then each child's subtree in order. An object without a
// Text adds nothing itself, but its children are still searched.
std::vector<std::string> textsUnder(engine::GameObject& root) {
    std::vector<std::string> out;
    if (auto* t = root.getComponent<engine::Text>()) {
        out.push_back(t->text());
    }
    for (engine::GameObject* child : root.transform().children()) {
        auto more = textsUnder(*child);
        out.insert(out.end(), more.begin(), more.end());
    }
    return out;
}

// Compares whole texts, so "3 / 10" has to be a label of its own and not part of a longer one.
bool has(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

TEST_F(LocalGamesServiceTest, TheScreensListTitlesStatesAndBestScoresAndClose) {
    service.reportAchievementProgress("first", 100.0, nullptr);
    service.incrementAchievement("steps", 3, nullptr);
    service.reportLeaderboardScore("score", 1234567, nullptr);

    service.showAchievementsScreen();
    // The screen can be found as soon as the call returns, without a step. The fatal check guards
    // the dereference that follows.
    engine::GameObject* screen = world.find(engine::kAchievementsScreenName);
    ASSERT_NE(screen, nullptr);
    const auto texts = textsUnder(*screen);
    for (const char* expected :
         {"Achievements", "1 of 2 unlocked", "First Blood", "Collector", "3 / 10", "Close"}) {
        EXPECT_TRUE(has(texts, expected)) << expected;
    }
    // The expected text goes through the same formatter, so this checks that the unlock date is
    // shown and leaves its form to formatDay.
    EXPECT_TRUE(has(texts, "Unlocked " + engine::formatDay(kNoon)));

    service.showLeaderboardsScreen();
    engine::GameObject* boards = world.find(engine::kLeaderboardsScreenName);
    ASSERT_NE(boards, nullptr);
    const auto boardTexts = textsUnder(*boards);
    // Only "score" was reported, so the other board must say that it has no score yet.
    for (const char* expected : {"Leaderboards", "Local Player", "Highest Score", "1,234,567",
                                 "Highest Level", "No score yet"}) {
        EXPECT_TRUE(has(boardTexts, expected)) << expected;
    }

    world.find("Close")->getComponent<engine::Button>()->click();
    // The closed screen is looked for only after a step has run.
    world.step(0.0f);
    EXPECT_EQ(world.find(engine::kAchievementsScreenName), nullptr);
}

TEST(GamesScreensFormat, ScoresAndDays) {
    EXPECT_EQ(engine::formatScore(0), "0");
    EXPECT_EQ(engine::formatScore(999), "999");
    EXPECT_EQ(engine::formatScore(1000), "1,000");
    // The smallest 64-bit value, written as a subtraction because 9223372036854775808 does not fit
    // a signed 64-bit literal. Its negation does not fit either, so a formatter that simply flips
    // the sign would fail here.
    EXPECT_EQ(engine::formatScore(-9223372036854775807LL - 1), "-9,223,372,036,854,775,808");
    // Looks only for the month and year, so the test does not depend on how the day is written.
    EXPECT_NE(engine::formatDay(kNoon).find("Dec 2026"), std::string::npos);
}

TEST(FolderShareSink, WritesThePictureAndTheTextsIntoTheSharedFolderAndSaysWhere) {
    engine::test::TempFolder folder;
    const std::string picture = folder.file("screenshot.png");
    // The unnamed stream is destroyed at the end of this statement, which writes out and closes
    // the file before the sink copies it.
    std::ofstream(picture) << "png bytes";
    engine::FolderShareSink sink(folder.path());
    // Has to exist before the call to share, so that the line logged there is captured.
    engine::LogCapture log;
    sink.share({"", "Can you beat my score?", "Share your new score!", picture, "image/png"});

    EXPECT_EQ(std::filesystem::path(sink.lastFile()).parent_path(), folder.file("shared"));
    std::ifstream copied(sink.lastFile());
    // Stream buffer iterators take the whole file with its spaces; reading with >> would stop
    // after "png".
    std::string content((std::istreambuf_iterator<char>(copied)), {});
    EXPECT_EQ(content, "png bytes");
    std::ifstream text(sink.lastText());
    std::string written((std::istreambuf_iterator<char>(text)), {});
    EXPECT_NE(written.find("Can you beat my score?"), std::string::npos);
    EXPECT_NE(written.find("Share your new score!"), std::string::npos);
    EXPECT_NE(written.find("image/png"), std::string::npos);
    EXPECT_TRUE(log.contains("share: shared into " + folder.file("shared")));
}

}  // namespace
