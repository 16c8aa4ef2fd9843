/*
 * Runs the cloud save and restore against games services held in memory, and checks the requests
 * sent, the texts shown on the panel and the record left in the store. GoogleManager starts a
 * request, the service answers it later, and the answers lead to the closing message. In the
 * fixture nothing is answered until answerAll is called, so a test can look at the panel both
 * before and after. The last test uses the local service instead, where stepping the world brings
 * the answers.
 */
#include <gtest/gtest.h>

#include "PanelProbe.h"
#include "engine/log/Log.h"
#include "engine/scene/World.h"
#include "engine/services/LocalGamesService.h"
#include "engine/services/MemoryGamesService.h"
#include "engine/services/Services.h"
#include "engine/store/MemoryStore.h"
#include "game/progress/Helper.h"
#include "game/progress/JSONUtil.h"
#include "game/progress/SaveManager.h"
#include "game/services/GoogleManager.h"

namespace {

using Kind = engine::MemoryGamesService::Kind;
using History = std::vector<std::string>;

std::vector<uint8_t> bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

// The cloud text of another device's progress: level 10 completed, three stars and 1000 points on
// each of its levels.
std::string otherDevice() {
    SaveState other;
    other.numOfCompLevels = 10;
    for (int i = 0; i < 10; ++i) {
        other.numOfStarsPerLevel[i] = 3;
        other.scorePerLevel[i] = 1000;
    }
    other.overallScore = 10000;
    // The cloud text is one flat list whose order matters: stars per level, scores per level,
    // completed levels, overall score. The two level lists and the two totals make 1002 values.
    std::vector<int32_t> arr(other.numOfStarsPerLevel);
    arr.insert(arr.end(), other.scorePerLevel.begin(), other.scorePerLevel.end());
    arr.push_back(other.numOfCompLevels);
    arr.push_back(other.overallScore);
    return JSONUtil::CollectionToJsonString(arr, "myKey");
}

class CloudSaveTest : public testing::Test {
  protected:
    void SetUp() override {
        services.games = &games;
        world.setServices(&services);
        world.createObject("SaveManager").addComponent<SaveManager>();
        manager = world.createObject("GoogleManager").addComponent<GoogleManager>();
        panel = world.createObject("OptionsHandler").addComponent<PanelProbe>();
        world.step(0.0f);
        // Switched on only after the first step, so requests made while the objects start up are
        // not held back.
        games.answerLater = true;
    }

    SaveManager& save() { return *SaveManager::instance(); }
    std::string stored() { return *store().get("save"); }
    engine::KeyValueStore& store() { return world.store(); }
    // Lets the service answer, one request at a time, as it would over a few frames.
    void answerAll() {
        // The body is empty because the call in the condition does the work. The loop runs until
        // nothing is pending, so a request made from within an answer, such as the commit that
        // follows an open, is answered too.
        while (games.answerPending() > 0) {
        }
    }
    void frames(float seconds) { world.stepFrames(static_cast<int>(seconds * 60.0f + 0.5f)); }

    // The world keeps a pointer to the services, and members are destroyed in reverse order, so
    // declaring it after them lets it go first. The manager and the panel belong to objects in the
    // world.
    engine::MemoryGamesService games;
    engine::Services services;
    engine::World world;
    GoogleManager* manager = nullptr;
    PanelProbe* panel = nullptr;
};

TEST_F(CloudSaveTest, SavingAFreshRecordWritesTheExactCloudTextAndClosesTheSecondAfter) {
    manager->SaveData();
    EXPECT_EQ(panel->history, (History{"open", "Saving..."}));
    answerAll();
    const auto commits = games.reportsOf(Kind::CommitSavedGame);
    ASSERT_EQ(commits.size(), 1u);
    std::string expected = "{\"myKey\":[";
    for (int i = 0; i < 1002; ++i) {
        expected += i == 0 ? "\"0\"" : ",\"0\"";
    }
    expected += "]}";
    // 10 characters of opening, 3 for the first value, 4 for each of the other 1001 with its
    // comma, and 2 to close: 10 + 3 + 4004 + 2 = 4019.
    EXPECT_EQ(expected.size(), 4019u);
    EXPECT_EQ(commits[0].data, bytes(expected));
    EXPECT_EQ(commits[0].id, "save");
    EXPECT_FALSE(commits[0].update.description || commits[0].update.playedTimeMs);
    // Saving opens the game with UseUnmerged and restoring with UseOriginal, so the two directions
    // settle a conflict differently.
    EXPECT_EQ(games.reportsOf(Kind::OpenSavedGame)[0].strategy,
              engine::ConflictStrategy::UseUnmerged);
    EXPECT_EQ(panel->history, (History{"open", "Saving...", "Save Successfull"}));

    // The panel is still open after 54 frames and closed after 66, which puts the closing at about
    // one second.
    frames(0.9f);
    EXPECT_TRUE(panel->open);
    frames(0.2f);
    EXPECT_FALSE(panel->open);
}

TEST_F(CloudSaveTest, RestoringAnotherDevicesCopyKeepsThisDevicesSoundSwitches) {
    // The record is loaded before it is changed, so that Save writes the stored values back with
    // only these two altered.
    save().Load();
    save().state.musicOn = false;
    save().state.previousTrack = "track3";
    save().Save();
    games.savedGames["save"].data = bytes(otherDevice());

    manager->LoadData();
    EXPECT_EQ(panel->history, (History{"open", "Loading..."}));
    answerAll();
    EXPECT_EQ(games.reportsOf(Kind::OpenSavedGame)[0].strategy,
              engine::ConflictStrategy::UseOriginal);
    EXPECT_EQ(panel->history, (History{"open", "Loading...", "Load Successfull"}));

    // The stored text is read, not the state in memory, to show that the restore was written.
    // Index 9 is the last level the other device completed, and index 10 must still be zero.
    const SaveState restored = Helper::Deserialize(stored());
    EXPECT_EQ(restored.numOfCompLevels, 10);
    EXPECT_EQ(restored.numOfStarsPerLevel[9], 3);
    EXPECT_EQ(restored.scorePerLevel[9], 1000);
    EXPECT_EQ(restored.numOfStarsPerLevel[10], 0);
    EXPECT_EQ(restored.overallScore, 10000);
    EXPECT_FALSE(restored.musicOn);
    EXPECT_TRUE(restored.sfxOn);
    EXPECT_EQ(restored.previousTrack, "track3");
}

TEST_F(CloudSaveTest, SignedOutNeitherSaveNorRestoreDoesAnything) {
    games.signedIn = false;
    const std::string before = stored();
    // The log lines show that both calls were entered, so the empty history comes from their
    // turning back and not from their never having run.
    engine::LogCapture log;
    manager->LoadData();
    manager->SaveData();
    answerAll();
    EXPECT_TRUE(panel->history.empty());
    EXPECT_TRUE(games.reportsOf(Kind::OpenSavedGame).empty());
    EXPECT_EQ(stored(), before);
    EXPECT_TRUE(log.contains("entered LoadData"));
    EXPECT_TRUE(log.contains("entered saveData"));
}

TEST_F(CloudSaveTest, AnyFailedOrUnreadableRestoreShowsLoadFailedAndChangesNothing) {
    save().Load();
    save().state.numOfCompLevels = 4;
    save().Save();
    const std::string before = stored();
    struct Case {
        const char* name;
        engine::RequestStatus open;
        engine::RequestStatus read;
        std::string cloud;
    };
    const engine::RequestStatus ok = engine::RequestStatus::Success;
    std::string tooShort = "{\"myKey\":[\"1\",\"2\"]}";
    std::string tooLarge = otherDevice();
    // Inserted before the closing brace, this gives valid JSON syntax with an extra member. 1e400
    // is beyond the largest double, about 1.8e308, so the whole text is refused even though the
    // list itself is complete.
    tooLarge.insert(tooLarge.size() - 1, ",\"x\":1e400");
    const Case cases[] = {
        {"open error", engine::RequestStatus::TimeoutError, ok, otherDevice()},
        {"read error", ok, engine::RequestStatus::InternalError, otherDevice()},
        {"not JSON", ok, ok, "{\"myKey\":"},
        {"numbers, not texts", ok, ok, "{\"myKey\":[1,2,3]}"},
        {"fewer than 1002 values", ok, ok, tooShort},
        {"a number too large for a double", ok, ok, tooLarge},
    };
    for (const Case& c : cases) {
        // The panel, the service and the store are shared by all the cases, so each one clears the
        // history and sets both statuses and the cloud text again. In the two error cases the text
        // is good, which leaves the status as the only cause of failure.
        panel->history.clear();
        games.openStatus = c.open;
        games.readStatus = c.read;
        games.savedGames["save"].data = bytes(c.cloud);
        manager->LoadData();
        answerAll();
        EXPECT_EQ(panel->history, (History{"open", "Loading...", "Load Failed"})) << c.name;
        EXPECT_EQ(stored(), before) << c.name;
        // 66 frames let the panel close before the next case opens it.
        frames(1.1f);
        EXPECT_FALSE(panel->open) << c.name;
    }
}

TEST_F(CloudSaveTest, ASavedGameNeverWrittenLeavesTheProgressAsItIs) {
    save().Load();
    save().state.numOfCompLevels = 7;
    save().Save();
    const std::string before = stored();
    // No cloud copy has been put in the service, so there is nothing to apply; this still counts
    // as a success and must not reset the seven completed levels.
    manager->LoadData();
    answerAll();
    EXPECT_EQ(panel->history, (History{"open", "Loading...", "Load Successfull"}));
    EXPECT_EQ(stored(), before);
}

TEST_F(CloudSaveTest, AFailedWriteShowsSaveFailed) {
    games.commitStatus = engine::RequestStatus::InternalError;
    manager->SaveData();
    answerAll();
    EXPECT_EQ(panel->history, (History{"open", "Saving...", "Save Failed"}));
    frames(1.1f);
    EXPECT_FALSE(panel->open);
}

TEST(CloudSaveLocal, ACopySavedOnTheLocalServiceRestoresAfterLocalChanges) {
    // The service has a store of its own, apart from the world's, so changing the local record to
    // 9 leaves the saved copy at 3.
    engine::MemoryStore gamesStore;
    engine::LocalGamesService local(gamesStore, {});
    engine::World world;
    engine::Services services;
    services.games = &local;
    world.setServices(&services);
    local.attach(world);
    local.initialize({true});
    world.createObject("SaveManager").addComponent<SaveManager>();
    auto* manager = world.createObject("GoogleManager").addComponent<GoogleManager>();
    auto* panel = world.createObject("OptionsHandler").addComponent<PanelProbe>();
    world.step(0.0f);
    SaveManager& save = *SaveManager::instance();
    save.Load();
    save.state.numOfCompLevels = 3;
    save.Save();

    manager->SaveData();
    world.stepFrames(5);
    save.Load();
    save.state.numOfCompLevels = 9;
    save.Save();
    manager->LoadData();
    // The call returns before the answer has come; the result appears only once frames are
    // stepped.
    EXPECT_EQ(panel->history.back(), "Loading...");
    world.stepFrames(5);
    EXPECT_EQ(panel->history, (History{"open", "Saving...", "Save Successfull", "open",
                                       "Loading...", "Load Successfull"}));
    save.Load();
    EXPECT_EQ(save.state.numOfCompLevels, 3);
}

}  // namespace
