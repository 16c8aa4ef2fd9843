// One frame of a full level (over a hundred bricks, three balls, five falling pickups, the laser
// gun firing) against raw Box2D doing the same physical work in the same run: a plain world that
// makes, moves and destroys the same bodies at the same steps (the shots, the pickups, the broken
// bricks), beside the older reference of a plain copy of the bodies as they stood, which sheds the
// shots and pickups as they leave the board. And the headless speed of a whole auto-played level
// in game seconds per wall second.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "Instructions.h"
#include "RawMirror.h"

#include "engine/log/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/World.h"
#include "engine/services/MemoryGamesService.h"
#include "engine/services/Services.h"
#include "game/core/Tags.h"
#include "game/level/Ball.h"
#include "game/level/Counter.h"
#include "game/playfield/Box.h"
#include "game/playfield/LooseColider.h"
#include "game/playfield/Paddle.h"
#include "game/playfield/PowerUp.h"
#include "game/scenes/Boot.h"
#include "sim/AutoPlayer.h"

namespace {

constexpr float kFrameTime = 1.0f / 60.0f;
constexpr int kWarmUpFrames = 30;
constexpr int kMeasuredFrames = 300;
constexpr int kPickups = 5;

// "Level 3" set up as the heaviest moment of play, and kept there from frame to frame.
class FullLevel {
  public:
    // Mirrored, a plain Box2D world follows the level's physics from its first step on.
    explicit FullLevel(bool mirrored = false) {
        services_.games = &games_;
        world.setServices(&services_);
        if (mirrored) {
            mirror = std::make_unique<bench::RawMirror>(world.physics());
        }
        bootInto(world, "Level 3");
        world.step(kFrameTime);
        // A floor under the paddle keeps every ball in play for the whole measurement.
        engine::GameObject& floor = world.createObject("Floor");
        floor.setTag("Wall");
        floor.setLayer(world.physics().layerByName("Wall"));
        floor.transform().setPosition({4.2f, 0.9f, 0.0f});
        auto* box = floor.addComponent<engine::BoxCollider2D>();
        box->setSize({10.4f, 0.4f});
        box->bounciness_ = 1.0f;
        // Four hits for every brick, so the board stays over a hundred bricks while it is timed.
        for (const char* tag : core::kBrickTags) {
            for (engine::GameObject* brick : world.findAllWithTag(tag)) {
                brick->getComponent<Box>()->numOfHits = 4;
            }
        }
        // Pickups released from above the board, far from the paddle, so none is caught.
        spawner_ = &world.createObject("Spawner");
        spawner_->transform().setPosition({0.5f, 24.0f, 0.0f});
        spawner_->addComponent<engine::BoxCollider2D>();
        spawner_->addComponent<Box>()->powerUp =
            world.find("New Game Object")->getComponent<PowerUp>()->ref<PowerUp>();

        world.input().setPointerPosition({(4.2f + 1.0f + 1.0f) * 1080.0f / 10.4f, 1766.0f});
        world.step(kFrameTime);
        world.input().pressPointer();
        world.input().releasePointer();
        world.step(kFrameTime);
        world.input().setPointerPosition({(4.2f + 1.0f) * 1080.0f / 10.4f, 1766.0f});

        engine::GameObject& paddle = *world.find("paddle");
        spawner_->getComponent<Box>()->createPowerUp("ThreeBall");
        world.findWithTag("PowerUpCopy")->getComponent<PowerUp>()->onTriggerEnter(paddle);
        paddle.getComponent<Paddle>()->setIsGun(true);
        for (int i = 0; i < kWarmUpFrames; ++i) {
            frame();
        }
    }

    void frame() {
        // Pickups gone since the last frame are replaced until there are five. The kind follows
        // from the count: 0, 2 and 4 give Speed, 1 and 3 give Magnet. The loop relies on
        // createPowerUp adding an object that is counted under this tag at once.
        while (world.countWithTag("PowerUpCopy") < kPickups) {
            spawner_->getComponent<Box>()->createPowerUp(
                world.countWithTag("PowerUpCopy") % 2 ? "Magnet" : "Speed");
        }
        // Set back to zero before the step, so nothing an earlier frame left in it carries over.
        world.find("paddle")->getComponent<Paddle>()->setBrojacG(0.0f);
        world.step(kFrameTime);
    }

    engine::World world;
    std::unique_ptr<bench::RawMirror> mirror;  // let go of before the world

  private:
    engine::MemoryGamesService games_;
    engine::Services services_;
    engine::GameObject* spawner_ = nullptr;
};

// A plain Box2D world holding copies of every body of the level, as they stand.
struct RawCopy {
    // world keeps a pointer to filter from SetContactFilter on, so a RawCopy must stay where it
    // was built. Level gravity is taken over when it is purely vertical; otherwise -9.81 is used.
    explicit RawCopy(engine::World& level)
        : world(level.physics().gravity().x == 0 ? b2Vec2(0, level.physics().gravity().y)
                                                 : b2Vec2(0, -9.81f)),
          filter(level.physics()) {
        world.SetContactFilter(&filter);
        for (b2Body* from = level.physics().box2d().GetBodyList(); from != nullptr;
             from = from->GetNext()) {
            // A disabled body takes no part in stepping, so it is neither copied nor counted.
            if (!from->IsEnabled()) {
                continue;
            }
            b2BodyDef def;
            def.type = from->GetType();
            def.position = from->GetPosition();
            def.angle = from->GetAngle();
            def.linearVelocity = from->GetLinearVelocity();
            def.gravityScale = from->GetGravityScale();
            def.bullet = from->IsBullet();
            def.fixedRotation = from->IsFixedRotation();
            // Copies that fell asleep would make the raw steps cheaper as the run goes on.
            def.allowSleep = false;
            b2Body* to = world.CreateBody(&def);
            for (b2Fixture* f = from->GetFixtureList(); f != nullptr; f = f->GetNext()) {
                auto* collider = reinterpret_cast<engine::Collider2D*>(f->GetUserData().pointer);
                b2FixtureDef fd;
                fd.shape = f->GetShape();
                fd.density = f->GetDensity();
                fd.friction = f->GetFriction();
                fd.restitution = f->GetRestitution();
                fd.restitutionThreshold = f->GetRestitutionThreshold();
                fd.isSensor = f->IsSensor();
                // Swaps the collider pointer for its object's layer, the form LayerFilter reads.
                fd.userData.pointer = static_cast<uintptr_t>(collider->gameObject().layer());
                to->CreateFixture(&fd);
            }
            ++bodies;
        }
    }
    // Turns frames into fixed steps. For a step of 0.02 the first frame just gathers 0.0167 and
    // the next five take one step each. At the sixth the sum is 0.02 give or take rounding, and
    // the 1e-6 keeps that step from slipping into the next frame.
    void frame() {
        accumulator += kFrameTime;
        while (accumulator >= engine::Time::kFixedDeltaTime - 1e-6f) {
            accumulator -= engine::Time::kFixedDeltaTime;
            world.Step(engine::Time::kFixedDeltaTime, 8, 3);
        }
    }

    b2World world;
    bench::LayerFilter filter;
    float accumulator = 0.0f;
    int bodies = 0;
};

// The level's physics over the measured frames, written down while a mirrored copy of the level
// plays them, and played back frame by frame on a fresh plain world.
class RawReplay {
  public:
    explicit RawReplay(FullLevel& recorded) : mirror_(*recorded.mirror) {
        for (int i = 0; i < kMeasuredFrames; ++i) {
            marks_.push_back(mirror_.ops().size());
            recorded.frame();
        }
        marks_.push_back(mirror_.ops().size());
        raw_ = std::make_unique<bench::RawWorld>(recorded.world.physics(), mirror_.copies());
        playTo(marks_[0]);
    }
    void frame() {
        if (frame_ + 1 < marks_.size()) {
            playTo(marks_[++frame_]);
        }
    }
    int bodies() const { return raw_->bodyCount(); }
    // Bodies whose pose or velocity differ from the recorded level's after its measured frames:
    // none, when the plain world did the level's work.
    int unlike(FullLevel& recorded) {
        int n = std::abs(raw_->bodyCount() - recorded.world.physics().box2d().GetBodyCount());
        b2Body* a = recorded.world.physics().box2d().GetBodyList();
        for (b2Body* b = raw_->world().GetBodyList(); a != nullptr && b != nullptr;
             a = a->GetNext(), b = b->GetNext()) {
            n += !(a->GetPosition() == b->GetPosition()) ||
                 !(a->GetLinearVelocity() == b->GetLinearVelocity());
        }
        return n;
    }
    // What the game changed between steps in the measured frames, per frame.
    double changesPerFrame() const {
        int changes = 0;
        for (size_t i = marks_.front(); i < marks_.back(); ++i) {
            const auto kind = mirror_.ops()[i].kind;
            changes += kind != bench::RawOp::Kind::Step && kind != bench::RawOp::Kind::Make &&
                       kind != bench::RawOp::Kind::Destroy;
        }
        return double(changes) / kMeasuredFrames;
    }

  private:
    void playTo(size_t end) {
        const std::vector<bench::RawOp>& ops = mirror_.ops();
        for (; next_ < end; ++next_) {
            raw_->play(ops[next_]);
        }
    }

    bench::RawMirror& mirror_;
    std::vector<size_t> marks_;
    std::unique_ptr<bench::RawWorld> raw_;
    size_t next_ = 0;
    size_t frame_ = 0;
};

void BM_LevelFrame(benchmark::State& state) {
    engine::LogCapture quiet;
    FullLevel level;
    const int bricksBefore = core::countBreakableBricks(level.world);
    for (auto _ : state) {
        level.frame();
    }
    state.counters["bricks_at_start"] = bricksBefore;
    state.counters["bricks_at_end"] = core::countBreakableBricks(level.world);
    state.counters["balls"] = level.world.countWithTag("Ball");
    state.counters["pickups"] = level.world.countWithTag("PowerUpCopy");
    state.counters["bullets"] = level.world.countWithTag("BulletCopy");
    state.counters["bodies"] = static_cast<double>(level.world.physics().bodyCount());
}
BENCHMARK(BM_LevelFrame)->Iterations(kMeasuredFrames)->Unit(benchmark::kMicrosecond);

void BM_RawBox2DFrame(benchmark::State& state) {
    engine::LogCapture quiet;
    FullLevel recorded(true);
    RawReplay raw(recorded);
    for (auto _ : state) {
        raw.frame();
    }
    state.counters["bodies"] = raw.bodies();
    state.counters["changes_per_frame"] = raw.changesPerFrame();
    state.counters["unlike_level"] = raw.unlike(recorded);
}
BENCHMARK(BM_RawBox2DFrame)->Iterations(kMeasuredFrames)->Unit(benchmark::kMicrosecond);

void BM_RawBox2DCopyFrame(benchmark::State& state) {
    engine::LogCapture quiet;
    FullLevel level;
    RawCopy raw(level.world);
    for (auto _ : state) {
        raw.frame();
    }
    state.counters["bodies"] = raw.bodies;
}
BENCHMARK(BM_RawBox2DCopyFrame)->Iterations(kMeasuredFrames)->Unit(benchmark::kMicrosecond);

// Plays a level to its end with the runner's auto-player; the game seconds it lasted.
double autoPlay(const std::string& scene, int& won) {
    engine::MemoryGamesService games;
    engine::Services services;
    services.games = &games;
    engine::World world;
    world.setServices(&services);
    bootInto(world, scene);
    sim::AutoPlayer player(1);
    // Either object can end the run, and a missing one counts as not finished. The loop's other
    // limit, 600 game seconds, stops a run that gets nowhere after about 36000 frames.
    auto finished = [&world] {
        engine::GameObject* counter = world.find("Counter");
        engine::GameObject* lose = world.find("LoseColider");
        return (counter != nullptr && counter->getComponent<Counter>()->isFinn()) ||
               (lose != nullptr && lose->getComponent<LooseColider>()->IsFinn());
    };
    while (!finished() && world.time().time() < 600.0) {
        player.beforeFrame(world);
        world.step(kFrameTime);
    }
    won += world.find("Counter")->getComponent<Counter>()->hasWon() ? 1 : 0;
    return world.time().time();
}

// The benchmark's argument is the index here, so DenseRange must match the length.
const char* const kPlayedLevels[] = {"Level 1", "Level 2", "Level 3"};

void BM_AutoPlayedLevel(benchmark::State& state) {
    engine::LogCapture quiet;
    const std::string scene = kPlayedLevels[state.range(0)];
    state.SetLabel(scene);
    double gameSeconds = 0.0;
    int won = 0;
    for (auto _ : state) {
        gameSeconds += autoPlay(scene, won);
    }
    state.counters["game_seconds_per_second"] =
        benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    state.counters["won"] = won;
}
// One repetition whatever the frame benchmarks are given: a whole level is long enough.
BENCHMARK(BM_AutoPlayedLevel)
    ->DenseRange(0, 2)
    ->Iterations(5)
    ->Repetitions(1)
    ->Unit(benchmark::kMillisecond);

// Under callgrind: the level frame and its raw copy, each in a dump of its own.
int countInstructions() {
    engine::LogCapture quiet;
    {
        FullLevel level;
        bench::MeasuredStretch measured("level frame");
        for (int i = 0; i < kMeasuredFrames; ++i) {
            level.frame();
        }
    }
    {
        FullLevel recorded(true);
        RawReplay raw(recorded);
        bench::MeasuredStretch measured("raw Box2D level frame");
        for (int i = 0; i < kMeasuredFrames; ++i) {
            raw.frame();
        }
    }
    {
        FullLevel level;
        RawCopy raw(level.world);
        bench::MeasuredStretch measured("raw Box2D copy of the level as it stood");
        for (int i = 0; i < kMeasuredFrames; ++i) {
            raw.frame();
        }
    }
    std::printf("frames per stretch: %d\n", kMeasuredFrames);
    return 0;
}

// Keeps the time of each benchmark so the ratios can be printed after the run: the median of its
// repetitions, as one disturbed repetition on a shared machine moves a mean, or its only run.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const std::string& name = run.run_name.function_name;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                times[name] = run.GetAdjustedCPUTime();
                medians_.insert(name);
            } else if (run.run_type == Run::RT_Iteration && medians_.count(name) == 0) {
                times[name] = run.GetAdjustedCPUTime();
            }
            auto rate = run.counters.find("game_seconds_per_second");
            if (rate != run.counters.end()) {
                rates[run.report_label] = rate->second.value;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;  // each benchmark's median, or its only run
    std::map<std::string, double> rates;

  private:
    std::set<std::string> medians_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--instructions") == 0) {
        return countInstructions();
    }
    // Nine repetitions of each frame benchmark unless asked otherwise, for a steady median.
    std::vector<char*> args(argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=9";
    if (std::none_of(args.begin(), args.end(), [](const char* a) {
            return std::strncmp(a, "--benchmark_repetitions", 23) == 0;
        })) {
        args.push_back(repetitions.data());
    }
    args.push_back(nullptr);
    int count = static_cast<int>(args.size()) - 1;
    benchmark::Initialize(&count, args.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto level = reporter.times.find("BM_LevelFrame");
    auto raw = reporter.times.find("BM_RawBox2DFrame");
    auto copy = reporter.times.find("BM_RawBox2DCopyFrame");
    if (level != reporter.times.end() && copy != reporter.times.end() && copy->second > 0.0) {
        std::printf(
            "level frame / raw Box2D copy of the level as it stood = %.2f (%.2f us vs %.2f us)\n",
            level->second / copy->second, level->second, copy->second);
    }
    if (level != reporter.times.end() && raw != reporter.times.end() && raw->second > 0.0) {
        std::printf("level frame / raw Box2D frame = %.2f (%.2f us vs %.2f us)\n",
                    level->second / raw->second, level->second, raw->second);
        std::printf("figure: full Level 3 frame / raw Box2D (time) = %.2f\n",
                    level->second / raw->second);
    }
    for (const auto& [scene, rate] : reporter.rates) {
        std::printf("figure: headless play, %s, game seconds per wall second = %.0f\n",
                    scene.c_str(), rate);
    }
    benchmark::Shutdown();
    return 0;
}
