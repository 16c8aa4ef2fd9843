/*
 * Builds a playable level for a test: it writes scene files into a temporary folder beside links
 * to the game's real content, boots a world from them, and offers short ways to reach objects,
 * move the finger and let time pass. A test fills in a SceneSpec, constructs a LevelWorld from it,
 * then steps and inspects. Games and adverts go to in-memory services that the test can read. The
 * access structs at the end open up component state that the public interface does not show.
 */
#pragma once

// A level scene built from the real level template, in a content folder of its own so that each
// test can name its scene ("Level 7", "Level 50 Boss") and place its own bricks.

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/World.h"
#include "engine/services/MemoryGamesService.h"
#include "engine/services/ScriptedAdvertService.h"
#include "engine/services/Services.h"
#include "engine/store/KeyValueStore.h"
#include "game/level/Ball.h"
#include "game/level/Counter.h"
#include "game/playfield/Box.h"
#include "game/playfield/LooseColider.h"
#include "game/playfield/Paddle.h"
#include "game/progress/Helper.h"
#include "game/progress/SaveManager.h"
#include "game/scenes/Boot.h"
#include "game/scenes/Pause.h"
#include "game/variants/RotationArrow.h"

namespace testlevel {

using nlohmann::json;

// A brick of one of the level files' kinds ("brick", "brick2", "brick3", "brick4", "unbreakable",
// "moving") at (x, y).
inline json brick(const std::string& kind, float x, float y, const std::string& name = "") {
    // Unnamed bricks are numbered through the whole process, so the number depends on what earlier
    // tests placed. A test that wants to find its brick again should pass a name.
    static int serial = 0;
    return {{"kind", kind},
            {"name", name.empty() ? "Brick " + std::to_string(++serial) : name},
            {"position", {x, y}}};
}

// The overrides that set the level state's fields: the game type and its targets.
inline json counterFields(json fields) {
    // Wraps the fields in the one-entry list that SceneSpec::overrides expects. For example,
    // {{"typeOfGame", "Boss"}} sets that single field on the Counter object.
    return json::array({{{"object", "Counter"}, {"component", "Counter"}, {"fields", fields}}});
}

// Far from the ball's usual paths, so that a level does not count as won before a test is done.
inline json sentinelBrick() {
    return brick("brick", 8.475f, 16.5f, "Sentinel");
}

// Returns the "kinds" table written into each scene file, which is what the kind given to brick()
// refers to.
inline json brickKinds() {
    // Builds the part shared by the breakable kinds, which differ in tag, sprite and hit count.
    auto make = [](const std::string& tag, const std::string& sprite, int hits) {
        return json{{"tag", tag},
                    {"layer", "Brick"},
                    {"components",
                     {{{"type", "SpriteRenderer"},
                       {"sprite", "LevelObjects/" + sprite},
                       {"color", "#ffe0c0"}},
                      {{"type", "BoxCollider2D"}, {"size", {0.9, 0.45}}, {"bounciness", 1.0}},
                      {{"type", "Box"}, {"numOfHits", hits}, {"powerUp", "New Game Object"}}}}};
    };
    json kinds;
    // The plain brick has a hit count of 0, while the others carry the number in their name, 2 to
    // 4.
    kinds["brick"] = make("Brick", "Brick", 0);
    kinds["brick2"] = make("Brick2", "Brick2", 2);
    kinds["brick3"] = make("Brick3", "Brick3", 3);
    kinds["brick4"] = make("Brick4", "Brick4", 4);
    // Has no Box component, and so neither a hit count nor a power-up.
    kinds["unbreakable"] = {{"tag", "BrickU"},
                            {"layer", "Brick"},
                            {"components",
                             {{{"type", "SpriteRenderer"}, {"sprite", "LevelObjects/BrickU"}},
                              {{"type", "BoxCollider2D"}, {"size", {0.9, 0.45}}}}}};
    // A copy of the plain brick, so adding the MovingBrick component leaves "brick" itself
    // unchanged.
    json moving = kinds["brick"];
    moving["components"].push_back({{"type", "MovingBrick"}});
    kinds["moving"] = moving;
    return kinds;
}

// Clip paths relative to the content folder and without extension; the constructor turns each into
// an empty .wav file. A clip missing here has no file in the test's folder.
inline constexpr const char* kClips[] = {"Sounds/win",
                                         "Sounds/yes",
                                         "Sounds/brick2Col",
                                         "Sounds/Sfx/paddle",
                                         "Sounds/Sfx/brick1",
                                         "Sounds/Sfx/brick2",
                                         "Sounds/Sfx/brick3",
                                         "Sounds/Sfx/brick4",
                                         "Sounds/Sfx/brickU",
                                         "Sounds/Sfx/onOff1",
                                         "Sounds/Sfx/lifeLost",
                                         "Sounds/Sfx/gameOver",
                                         "Sounds/Sfx/newBall",
                                         "Sounds/Sfx/bigBall",
                                         "Sounds/Sfx/smallBall",
                                         "Sounds/Sfx/threeBall",
                                         "Sounds/Sfx/bigPaddle",
                                         "Sounds/Sfx/smallPaddle",
                                         "Sounds/Sfx/fireball",
                                         "Sounds/Sfx/laserGunCol",
                                         "Sounds/Sfx/magnet",
                                         "Sounds/Sfx/yes",
                                         "Sounds/Sfx/bulletInstantiate",
                                         "Sounds/Sfx/clear",
                                         "Sounds/Sfx/bossHit",
                                         "Sounds/Sfx/bossExp"};

// One scene file in the making. The name is both what the world loads and where a test puts its
// level number.
struct SceneSpec {
    std::string name = "Level 7";
    json include = json::array({"Level Template"});
    // Assigning a list of one's own replaces the sentinel too, so a test whose level must stay
    // unfinished has to add sentinelBrick() again.
    json objects = json::array({sentinelBrick()});
    json overrides = json::array();
};

// Owns the folder, the services and the world of one test. Everything is ready when the
// constructor returns: the files are written first, then the services are connected, and the first
// scene is booted last.
class LevelWorld {
  public:
    explicit LevelWorld(const SceneSpec& spec = {}) : LevelWorld(std::vector<SceneSpec>{spec}) {}

    // The list must not be empty, because its first scene is the one booted. The others are
    // written alongside so that a test can move on to them.
    explicit LevelWorld(const std::vector<SceneSpec>& specs) {
        namespace fs = std::filesystem;
        // The process id separates parallel test processes, and the counter separates several
        // worlds within one.
        static std::atomic<int> counter{0};
        root_ = fs::temp_directory_path() /
                ("tessaroll-level-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(root_);
        fs::create_directories(root_ / "levels");
        const fs::path content = TESSAROLL_CONTENT_DIR;
        // Links instead of copies: removing the folder later deletes the links and leaves the real
        // content alone.
        fs::create_directory_symlink(content / "scenes", root_ / "scenes");
        fs::create_directory_symlink(content / "settings", root_ / "settings");
        fs::create_directory_symlink(content / "anim", root_ / "anim");
        // Stand-ins for the sounds, so that clips resolve whether or not the sound build has run.
        for (const char* clip : kClips) {
            fs::path file = root_ / (std::string(clip) + ".wav");
            // The clip names contain subfolders, such as Sounds/Sfx, which must exist before the
            // file can be opened.
            fs::create_directories(file.parent_path());
            std::ofstream(file) << "";
        }
        int n = 0;
        for (const SceneSpec& spec : specs) {
            json doc = {{"scene", spec.name},
                        {"include", spec.include},
                        {"kinds", brickKinds()},
                        {"objects", spec.objects},
                        {"overrides", spec.overrides}};
            // Files are named test0.json, test1.json and so on. The stream is a temporary, so each
            // file is flushed and closed by the end of the statement, before the world reads it.
            std::ofstream(root_ / "levels" / ("test" + std::to_string(n++) + ".json"))
                << doc.dump(1);
        }
        services_.games = &games;
        services_.adverts = &adverts;
        engine::WorldConfig config;
        config.contentDir = root_.string();
        world_ = std::make_unique<engine::World>(config);
        // Has to precede the boot, so that components starting in the first scene already find the
        // services.
        world_->setServices(&services_);
        bootInto(*world_, specs.front().name);
    }

    ~LevelWorld() {
        // The world goes first. The public games and adverts members are declared after it and
        // would otherwise be destroyed before it, while it still points to them; its files also
        // stay in place until it is gone.
        world_.reset();
        // With an error_code a failed clean-up is ignored instead of throwing out of the
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    engine::World& world() { return *world_; }
    engine::Input& input() { return world_->input(); }

    // Throws instead of returning null, so a misspelt name ends the test with that name in the
    // message and callers can use the reference directly.
    engine::GameObject& obj(const std::string& name) {
        engine::GameObject* o = world_->find(name);
        if (o == nullptr) {
            throw std::runtime_error("test scene has no object named " + name);
        }
        return *o;
    }
    // Fails separately for a missing object and for an object without the component, which tells a
    // wrong name from a wrong type.
    template <class T>
    T& comp(const std::string& name) {
        T* c = obj(name).getComponent<T>();
        if (c == nullptr) {
            throw std::runtime_error("test object " + name + " lacks the component");
        }
        return *c;
    }

    Counter& counter() { return comp<Counter>("Counter"); }
    engine::GameObject& ballObject() { return obj("ball3"); }
    Ball& ball() { return comp<Ball>("ball3"); }
    engine::Rigidbody2D& ballBody() { return comp<engine::Rigidbody2D>("ball3"); }
    RotationArrow& arrow() {
        // Searched below the ball's transform instead of through the whole world, so this is the
        // arrow belonging to that ball.
        return *ballObject().transform().find("Arrows particle")->getComponent<RotationArrow>();
    }
    Paddle& paddle() { return comp<Paddle>("paddle"); }
    LooseColider& loseColider() { return comp<LooseColider>("LoseColider"); }
    Pause& pause() { return comp<Pause>("Pause"); }
    // The live record itself, not a copy. Changes made through it reach the store only with a
    // Save(), as saveRecord() does.
    SaveState& record() { return SaveManager::instance()->state; }
    // The record as the store holds it now.
    SaveState storedRecord() { return Helper::Deserialize(*world_->store().get("save")); }
    // Changes the record and saves it, as the menus would have before the level.
    void saveRecord(const std::function<void(SaveState&)>& change) {
        // Change first, then save: the other way round the store would still hold the old record.
        change(record());
        SaveManager::instance()->Save();
    }

    void step(int frames = 1) { world_->stepFrames(frames); }
    // Rounds to the nearest frame at 60 a second: 1.1 seconds gives 66.5, cut to 66 frames.
    void stepSeconds(float seconds) { step(static_cast<int>(seconds * 60.0f + 0.5f)); }

    // Puts the finger on the world x under it (the paddle's mapping, inverted), low on the screen
    // where no control lies.
    void fingerAtWorldX(float x) {
        // The playfield's left edge is at x = -1, hence the added 1. With a screen 540 wide
        // showing 10.4 units, world x 4.2 gives 5.2 x 540 / 10.4 = 270, the middle of the screen.
        // The height factor 0.92 puts the finger near the bottom.
        const float w = input().screenWidth();
        input().setPointerPosition(
            {(x + 1.0f) * w / paddle().getScreenWidthInU(), input().screenHeight() * 0.92f});
    }
    // A touch let go in the coming frame.
    void release() {
        // Press and release are both queued before a step, so the next frame sees a complete tap
        // at the current pointer position.
        input().pressPointer();
        input().releasePointer();
    }
    // The ball leaves straight up on the next frame.
    void launch() {
        // The tap has no effect until a frame is run, so the step belongs to the launch.
        release();
        step();
    }

  private:
    std::filesystem::path root_;
    engine::Services services_;
    std::unique_ptr<engine::World> world_;

  public:
    // Public so that tests can read the reports or script the answers. Both exist before the
    // constructor's body runs, which is where their addresses are handed out.
    engine::MemoryGamesService games;
    engine::ScriptedAdvertService adverts;
};

}  // namespace testlevel

// Reach into the components' private state where a rule's outcome cannot be seen from outside.
struct CounterTestAccess {
    // Functions that return a plain reference let a test set the value as well as read it, for
    // instance to move a timer forward instead of stepping through the wait. Those returning a
    // value or a const reference are for reading.
    static float& time(Counter& c) { return c.time; }
    static int32_t& stars(Counter& c) { return c.numOfStarsPerLevel; }
    static int32_t& highScoreCounter(Counter& c) { return c.highScoreCounter; }
    static float& timeTillScore(Counter& c) { return c.timeTillScore; }
    static const std::string& resultStars(Counter& c) { return c.resultStars; }
    static int32_t& shakeUp(Counter& c) { return c.shakecounterUp; }
    static bool sfxOn(Counter& c) { return c.sfxOn; }
    static int32_t& lives(Counter& c) { return c.numOfLives; }
};

// All of these are writable, so a test can put the ball into a given state, such as a collision
// count just short of a limit, without playing up to it.
struct BallTestAccess {
    static int32_t& collisionCounter(Ball& b) { return b.collisionCounter; }
    static float& maxVelocity(Ball& b) { return b.maxVelocity; }
    static bool& shouldLaunch(Ball& b) { return b.shouldLaunch; }
    static float& startPositionX(Ball& b) { return b.startPositionX; }
    static int32_t& numberOfBricks(Ball& b) { return b.numberOfBricks; }
};

struct PaddleTestAccess {
    static float& brojacP(Paddle& p) { return p.brojacP; }
    static bool& isLaunched(Paddle& p) { return p.isLaunched; }
};

struct LooseColiderTestAccess {
    // Read-only throughout: the returned copies let a test observe the loss of a life without
    // influencing it.
    static bool hasLostLife(LooseColider& l) { return l.hasLostLife; }
    static float time(LooseColider& l) { return l.time; }
    static bool sfxOn(LooseColider& l) { return l.sfxOn; }
};

struct RotationArrowTestAccess {
    // Copies again, so tests can follow the arrow's turning but have to steer it through the
    // component itself.
    static int32_t i(RotationArrow& a) { return a.i; }
    static float rotationDegree(RotationArrow& a) { return a.rotationDegree; }
};
