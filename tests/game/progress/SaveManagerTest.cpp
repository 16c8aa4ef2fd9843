/*
 * Drives SaveManager against an in-memory store that can be filled beforehand or told to fail.
 * Creating the manager loads the record under "save", repairs what does not read and writes the
 * result back, after which tests change its state and call Save or Load. Anything a repair would
 * overwrite is first kept under a key that starts with kUnreadablePrefix. Problems reach the
 * player through playerNotices and the maintainer through the log, and both are checked along with
 * the stored text.
 */
#include "game/progress/SaveManager.h"

#include <functional>
#include <regex>

#include <gtest/gtest.h>

#include "Fixture.h"
#include "engine/log/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "engine/store/MemoryStore.h"
#include "game/progress/Helper.h"
#include "game/progress/JSONUtil.h"

namespace {

// Members are destroyed in reverse order, so the world, whose config points to the store, goes
// before the store does. Keep the store declared above it.
class SaveManagerTest : public ::testing::Test {
  protected:
    engine::MemoryStore store;
    engine::LogCapture log;
    std::unique_ptr<engine::World> world;

    SaveManager& create() {
        // The world is made at the first call, so a test can fill the store or make it fail
        // beforehand. Later calls add another manager to the same world, as the tests with several
        // cases do.
        if (!world) {
            engine::WorldConfig config;
            config.store = &store;
            world = std::make_unique<engine::World>(config);
        }
        return *world->createObject("SaveManager").addComponent<SaveManager>();
    }
    // The keys of the kept copies of records that did not read, oldest first.
    std::vector<std::string> keptCopies() const {
        std::vector<std::string> out;
        for (const std::string& key : store.keys()) {
            if (key.rfind(SaveManager::kUnreadablePrefix, 0) == 0) {
                out.push_back(key);
            }
        }
        return out;
    }
};

// An empty store is a normal first start, not damage: the defaults are stored at once, no copy is
// kept and the player is told nothing.
TEST_F(SaveManagerTest, CreationOnAnEmptyStoreWritesTheDefaults) {
    SaveManager& manager = create();
    EXPECT_EQ(SaveManager::instance(), &manager);
    EXPECT_TRUE(manager.gameObject().survivesSceneLoad());
    EXPECT_EQ(store.get("save"), progressFixture("fresh.xml"));
    EXPECT_EQ(manager.state, SaveState());
    EXPECT_EQ(log.count("Pellarine"), 1);
    EXPECT_TRUE(keptCopies().empty());
    EXPECT_TRUE(manager.playerNotices().empty());
    EXPECT_TRUE(manager.isSaved());
}

// A record that reads without trouble is left in the store exactly as it was, byte for byte.
TEST_F(SaveManagerTest, CreationReadsTheStoredRecord) {
    store.set("save", progressFixture("level1.xml"));
    SaveManager& manager = create();
    EXPECT_EQ(manager.state.numOfStarsPerLevel[0], 3);
    EXPECT_EQ(manager.state.previousTrack, "track3");
    EXPECT_FALSE(manager.state.musicOn);
    EXPECT_EQ(store.get("save"), progressFixture("level1.xml"));
}

TEST_F(SaveManagerTest, SaveThenLoadGivesAnEqualRecord) {
    SaveManager& manager = create();
    // No track and an empty track are different values and must stay so in the stored text. The
    // others check that markup characters are escaped and that blanks are not trimmed.
    const std::optional<std::string> tracks[] = {std::nullopt, "a<b&\"c\"", "  ", ""};
    for (const std::optional<std::string>& track : tracks) {
        manager.state.overallScore = -3;
        manager.state.scorePerLevel[7] = 1234;
        manager.state.sfxOn = false;
        manager.state.previousTrack = track;
        const SaveState saved = manager.state;
        manager.Save();
        // Wiping the state makes sure that the values compared below were brought back by Load and
        // are not left over from before.
        manager.state = SaveState();
        manager.Load();
        EXPECT_EQ(manager.state, saved) << track.value_or("(none)");
        // The load after a save takes the record as saved, so the text must read as it.
        EXPECT_EQ(Helper::Deserialize(*store.get("save")), saved) << track.value_or("(none)");
    }
}

// Load may take a shortcut when the store still holds what was last saved, but it must notice a
// text that has changed since. Here the level1 record has to win over the saved count of 4.
TEST_F(SaveManagerTest, ALoadAfterASaveReadsARecordWrittenSinceByAnotherHand) {
    SaveManager& manager = create();
    manager.state.numOfCompLevels = 4;
    manager.Save();
    store.set("save", progressFixture("level1.xml"));
    manager.Load();
    EXPECT_EQ(manager.state, Helper::Deserialize(progressFixture("level1.xml")));
}

// Load replaces the whole state with the stored record, here the defaults written at creation. A
// caller that wants to keep a change has to call Save first.
TEST_F(SaveManagerTest, AnUnsavedChangeIsLostAtTheNextLoad) {
    SaveManager& manager = create();
    manager.state.numOfCompLevels = 12;
    manager.state.musicOn = false;
    manager.Load();
    EXPECT_EQ(manager.state, SaveState());
}

// Both switches default to on, so a document that lacks them must not silence the game by reading
// them as false.
TEST_F(SaveManagerTest, ADocumentWithoutTheSwitchesReadsThemOn) {
    store.set("save", "<SaveState><numOfCompLevels>2</numOfCompLevels></SaveState>");
    SaveManager& manager = create();
    EXPECT_TRUE(manager.state.musicOn);
    EXPECT_TRUE(manager.state.sfxOn);
    EXPECT_EQ(manager.state.numOfCompLevels, 2);
}

TEST_F(SaveManagerTest, DamagedDocumentsGiveAUsableRecordAndAreKept) {
    const std::string fresh = progressFixture("level1.xml");
    // The first case breaks off after 700 characters, so it starts as a proper record and never
    // closes; the second is no record at all. Both must end in the defaults.
    const std::string cases[] = {
        fresh.substr(0, 700),
        "this is not a progress document",
    };
    for (const std::string& damaged : cases) {
        store.set("save", damaged);
        log.clear();
        SaveManager& manager = create();
        EXPECT_EQ(manager.state, SaveState()) << damaged;
        ASSERT_FALSE(keptCopies().empty());
        EXPECT_EQ(store.get(keptCopies().back()), damaged);
        // The key ends in a UTC time with whole seconds. The optional # and number leave room for
        // a second copy made within the same second, as both rounds of this loop may well be.
        EXPECT_TRUE(std::regex_match(
            keptCopies().back(),
            std::regex(R"(save\.unreadable\.\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ(#\d+)?)")));
        EXPECT_EQ(store.get("save"), progressFixture("fresh.xml"));
        EXPECT_EQ(log.count("save.unreadable."), 1);
        EXPECT_EQ(manager.playerNotices(),
                  std::vector<std::string>{"Your saved progress could not be read, so a new "
                                           "record was started; the damaged record is kept in "
                                           "the progress file."});

        // The fresh record is stored, so the next load neither complains nor copies again.
        log.clear();
        manager.Load();
        EXPECT_EQ(log.count("save.unreadable"), 0);
    }
    // Every damaged copy is kept, not only the last.
    EXPECT_EQ(keptCopies().size(), 2u);
}

// A forty-level record with one bad switch keeps its levels; a bad total is rebuilt from them.
TEST_F(SaveManagerTest, AValueThatDoesNotReadCostsOnlyThatValue) {
    // The scores run from 1000 to 1039, so the total is 40 * 1000 + 780 = 40780. Having both
    // switches off makes it visible when one falls back to its default, on.
    SaveState forty;
    for (size_t i = 0; i < 40; ++i) {
        forty.scorePerLevel[i] = 1000 + static_cast<int32_t>(i);
        forty.numOfStarsPerLevel[i] = 3;
        forty.overallScore += forty.scorePerLevel[i];
    }
    forty.numOfCompLevels = 40;
    forty.musicOn = false;
    forty.sfxOn = false;
    const std::string good = Helper::Serilaize(forty);
    // The text to replace must occur in the good document: otherwise find gives npos and replace
    // throws std::out_of_range, which fails the test.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    struct Case {
        std::string text;
        std::string field;
        std::function<void(SaveState&)> expected;
    };
    // The damaged total needs no change to the expected record, because the level scores add up to
    // the same 40780. The damaged score of level index 17 becomes 0, yet the stored total reads
    // well and stays at 40780 instead of dropping by 1017.
    const Case cases[] = {
        {replaced("<sfxOn>false</sfxOn>", "<sfxOn>yes!</sfxOn>"), "the sound-effects switch",
         [](SaveState& s) { s.sfxOn = true; }},
        {replaced("<overallScore>", "<overallScore>x"), "the total score", [](SaveState&) {}},
        {replaced("<int>1017</int>", "<int>10 17</int>"), "a level's best score",
         [](SaveState& s) { s.scorePerLevel[17] = 0; }},
    };
    for (const Case& c : cases) {
        store.set("save", c.text);
        SaveManager& manager = create();
        SaveState expected = forty;
        c.expected(expected);
        EXPECT_EQ(manager.state, expected) << c.field;
        // The repaired record is also written back, so a second load finds a record that reads in
        // full.
        EXPECT_EQ(Helper::Deserialize(*store.get("save")), expected) << c.field;
        EXPECT_EQ(store.get(keptCopies().back()), c.text);
        ASSERT_EQ(manager.playerNotices().size(), 1u);
        EXPECT_EQ(manager.playerNotices()[0],
                  "Part of your saved progress could not be read (" + c.field +
                      "); everything else was kept, and so was a copy of the record.");
    }
}

// A save that fails is not repeated for the same record, since Save may be called in every frame.
// Only a changed record leads to a new attempt, and the log gets one line when the trouble starts
// and one when it ends.
TEST_F(SaveManagerTest, AFailingSaveIsLoggedOnceTriedAgainAtTheNextChangeAndTold) {
    SaveManager& manager = create();
    manager.state.numOfCompLevels = 3;
    manager.Save();
    const std::string stored = *store.get("save");

    store.failWrites("database or disk is full");
    log.clear();
    manager.state.numOfCompLevels = 4;
    // A hundred calls with an unchanged record must reach the store once and log once.
    for (int frame = 0; frame < 100; ++frame) {
        manager.Save();
    }
    EXPECT_EQ(store.failedWrites(), 1);
    EXPECT_EQ(log.count("cannot be saved (database or disk is full)"), 1);
    // The failed write leaves the earlier record in place, so the player loses the newest change
    // at most.
    EXPECT_EQ(store.get("save"), stored);
    EXPECT_FALSE(manager.isSaved());
    EXPECT_EQ(manager.playerNotices(),
              std::vector<std::string>{"Your progress cannot be saved (database or disk is full); "
                                       "the game goes on and tries again at each change."});
    // A changed record is tried again, which raises the count of failed writes to 2, but the same
    // trouble is not logged a second time.
    manager.state.numOfCompLevels = 5;
    manager.Save();
    EXPECT_EQ(store.failedWrites(), 2);
    EXPECT_EQ(log.count("cannot be saved"), 1);

    // Room again: the same record waits for the next change, which stores everything.
    store.failWrites(std::nullopt);
    // The store would accept this write, but the record is the one that failed last, so Save does
    // not try it.
    manager.Save();
    EXPECT_FALSE(manager.isSaved());
    manager.state.sfxOn = false;
    manager.Save();
    EXPECT_TRUE(manager.isSaved());
    EXPECT_EQ(Helper::Deserialize(*store.get("save")).numOfCompLevels, 5);
    EXPECT_TRUE(manager.playerNotices().empty());
    EXPECT_EQ(log.count("saved again"), 1);
}

// No Save is called here: the manager has to learn of the trouble from the store itself when it is
// created. Reading still works, and the note from opening the store comes before the notice about
// saving.
TEST_F(SaveManagerTest, AStoreThatCannotBeWrittenAtOpenIsToldBeforeTheFirstSave) {
    store.set("save", progressFixture("level1.xml"));
    store.failWrites("the file /data/progress.sqlite3 is read-only");
    store.addOpenNote("The progress file was damaged, so the game keeps it as /data/x.");
    SaveManager& manager = create();
    EXPECT_EQ(manager.state.numOfStarsPerLevel[0], 3);
    const std::vector<std::string> notices = manager.playerNotices();
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0], "The progress file was damaged, so the game keeps it as /data/x.");
    EXPECT_EQ(notices[1],
              "Your progress cannot be saved (the file /data/progress.sqlite3 is "
              "read-only); the game goes on and tries again at each change.");
}

// Scores 1 to 600 keep their first 500 entries, so the last one is 500, and three star counts are
// filled up with zeros. The manager does this at load, so that code which indexes by level finds
// an entry for each one.
TEST_F(SaveManagerTest, ShortAndLongArraysAreFittedToTheLevelCount) {
    std::string longScores;
    for (int i = 1; i <= 600; ++i) {
        longScores += "<int>" + std::to_string(i) + "</int>";
    }
    const std::string original =
        "<SaveState><numOfStarsPerLevel><int>3</int><int>2</int><int>1</int>"
        "</numOfStarsPerLevel><scorePerLevel>" +
        longScores + "</scorePerLevel></SaveState>";
    store.set("save", original);
    SaveManager& manager = create();
    ASSERT_EQ(manager.state.numOfStarsPerLevel.size(), 500u);
    ASSERT_EQ(manager.state.scorePerLevel.size(), 500u);
    EXPECT_EQ(manager.state.numOfStarsPerLevel[2], 1);
    EXPECT_EQ(manager.state.numOfStarsPerLevel[499], 0);
    EXPECT_EQ(manager.state.scorePerLevel[499], 500);
    EXPECT_EQ(Helper::Deserialize(*store.get("save")), manager.state);
    // The repair rewrote the record; what was stored before stays recoverable.
    ASSERT_EQ(keptCopies().size(), 1u);
    EXPECT_EQ(store.get(keptCopies()[0]), original);
}

// An array of 1001 values is one short and must not change even the fields it could fill, so the
// total stays 5. With 1002 values each number is taken over.
TEST_F(SaveManagerTest, ConvertFromArrayRefusesAShortArray) {
    SaveManager& manager = create();
    manager.state.overallScore = 5;
    EXPECT_FALSE(manager.ConvertFromArray(std::vector<int32_t>(1001, 1)));
    EXPECT_EQ(manager.state.overallScore, 5);
    EXPECT_TRUE(manager.ConvertFromArray(std::vector<int32_t>(1002, 1)));
    EXPECT_EQ(manager.ConvertToArray(), std::vector<int32_t>(1002, 1));
}

// The cloud restore's path: read the whole text first, then copy into the record and save.
TEST_F(SaveManagerTest, ACloudTextThatFailsLeavesTheRecordAndTheStoreAlone) {
    SaveManager& manager = create();
    manager.state.numOfStarsPerLevel[0] = 2;
    manager.Save();
    const SaveState before = manager.state;
    const std::string stored = *store.get("save");

    // Only the last entry is spoilt. A reader that copied values into the record as it went would
    // have changed all the others before reaching it. The text 8e2 equals 800 as a decimal number
    // but is not accepted as a whole number.
    std::string lastBad = progressFixture("level1.json");
    lastBad.replace(lastBad.rfind("\"800\""), 5, "\"8e2\"");
    // The second text has a bare number among the quoted ones, and the third is well formed but
    // has just three values, far fewer than the 1002 needed.
    const std::string texts[] = {lastBad, "{\"myKey\":[\"3\",4]}",
                                 "{\"myKey\":[\"1\",\"2\",\"3\"]}"};
    for (const std::string& text : texts) {
        // A bad text may end in a CloudFormatError or in a false return, and the checks below hold
        // for both. An exception of another type is not caught and fails the test.
        try {
            if (manager.ConvertFromArray(JSONUtil::JsonStringToArray(text, "myKey"))) {
                manager.Save();
            }
        } catch (const CloudFormatError&) {
        }
        EXPECT_EQ(manager.state, before) << text.substr(0, 40);
        EXPECT_EQ(store.get("save"), stored);
    }
}

// The instance pointer follows the newest manager. When an older one is destroyed it must clear
// the pointer only if it is still the one pointed to, or the newer manager would be lost. With the
// whole world gone the pointer must be null and not dangle.
TEST_F(SaveManagerTest, TheManagerCreatedLastIsTheInstance) {
    SaveManager& first = create();
    SaveManager& second = create();
    EXPECT_EQ(SaveManager::instance(), &second);
    world->destroy(first.gameObject());
    world->stepFrames(1);
    EXPECT_EQ(SaveManager::instance(), &second);
    world.reset();
    EXPECT_EQ(SaveManager::instance(), nullptr);
}

// Scenes name their components by text, so the type must be found under exactly "SaveManager" and
// create an object of that class.
TEST(SaveManagerType, IsRegisteredForScenes) {
    const engine::ComponentType* type = engine::ComponentRegistry::instance().find("SaveManager");
    ASSERT_NE(type, nullptr);
    EXPECT_NE(dynamic_cast<SaveManager*>(type->create().get()), nullptr);
}

}  // namespace
