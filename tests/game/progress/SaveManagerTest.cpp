#include "game/progress/SaveManager.h"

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

class SaveManagerTest : public ::testing::Test {
  protected:
    engine::MemoryStore store;
    engine::LogCapture log;
    std::unique_ptr<engine::World> world;

    SaveManager& create() {
        if (!world) {
            engine::WorldConfig config;
            config.store = &store;
            world = std::make_unique<engine::World>(config);
        }
        return *world->createObject("SaveManager").addComponent<SaveManager>();
    }
};

TEST_F(SaveManagerTest, CreationOnAnEmptyStoreWritesTheDefaults) {
    SaveManager& manager = create();
    EXPECT_EQ(SaveManager::instance(), &manager);
    EXPECT_TRUE(manager.gameObject().survivesSceneLoad());
    EXPECT_EQ(store.get("save"), progressFixture("fresh.xml"));
    EXPECT_EQ(manager.state, SaveState());
    EXPECT_EQ(log.count("Pellarine"), 1);
    EXPECT_FALSE(store.has("save.unreadable"));
}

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
    for (bool withTrack : {false, true}) {
        manager.state.overallScore = -3;
        manager.state.scorePerLevel[7] = 1234;
        manager.state.sfxOn = false;
        manager.state.previousTrack =
            withTrack ? std::optional<std::string>("a<b&\"c\"") : std::nullopt;
        const SaveState saved = manager.state;
        manager.Save();
        manager.state = SaveState();
        manager.Load();
        EXPECT_EQ(manager.state, saved) << withTrack;
    }
}

TEST_F(SaveManagerTest, AnUnsavedChangeIsLostAtTheNextLoad) {
    SaveManager& manager = create();
    manager.state.numOfCompLevels = 12;
    manager.state.musicOn = false;
    manager.Load();
    EXPECT_EQ(manager.state, SaveState());
}

TEST_F(SaveManagerTest, ADocumentWithoutTheSwitchesReadsThemOn) {
    store.set("save", "<SaveState><numOfCompLevels>2</numOfCompLevels></SaveState>");
    SaveManager& manager = create();
    EXPECT_TRUE(manager.state.musicOn);
    EXPECT_TRUE(manager.state.sfxOn);
    EXPECT_EQ(manager.state.numOfCompLevels, 2);
}

TEST_F(SaveManagerTest, DamagedDocumentsGiveAUsableRecordAndAreKept) {
    const std::string fresh = progressFixture("level1.xml");
    const std::string cases[] = {
        fresh.substr(0, 700),
        "this is not a progress document",
        "<SaveState><overallScore>99999999999</overallScore></SaveState>",
    };
    for (const std::string& damaged : cases) {
        store.set("save", damaged);
        log.clear();
        SaveManager& manager = create();
        EXPECT_EQ(manager.state, SaveState()) << damaged;
        EXPECT_EQ(store.get("save.unreadable"), damaged);
        EXPECT_TRUE(std::regex_match(store.get("save.unreadable.time").value_or(""),
                                     std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ)")));
        EXPECT_EQ(store.get("save"), progressFixture("fresh.xml"));
        EXPECT_EQ(log.count("save.unreadable"), 1);

        // The fresh record is stored, so the next load neither complains nor copies again.
        log.clear();
        manager.Load();
        EXPECT_EQ(log.count("save.unreadable"), 0);
    }
}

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
    EXPECT_EQ(store.get("save.unreadable"), original);
}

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

    std::string lastBad = progressFixture("level1.json");
    lastBad.replace(lastBad.rfind("\"800\""), 5, "\"8e2\"");
    const std::string texts[] = {lastBad, "{\"myKey\":[\"3\",4]}",
                                 "{\"myKey\":[\"1\",\"2\",\"3\"]}"};
    for (const std::string& text : texts) {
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

TEST(SaveManagerType, IsRegisteredForScenes) {
    const engine::ComponentType* type = engine::ComponentRegistry::instance().find("SaveManager");
    ASSERT_NE(type, nullptr);
    EXPECT_NE(dynamic_cast<SaveManager*>(type->create().get()), nullptr);
}

}  // namespace
