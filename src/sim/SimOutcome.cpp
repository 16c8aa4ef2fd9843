/*
 * Reads the result of a run out of the game's own objects and puts it into the runner's JSON.
 * Level state is looked up by object name at each call, so scene changes during the run do no
 * harm, and a scene without these objects yields plain defaults.
 */
#include "engine/scene/World.h"
#include "engine/services/MemoryGamesService.h"
#include "game/level/Counter.h"
#include "game/playfield/LooseColider.h"
#include "game/progress/SaveManager.h"
#include "sim/SimReport.h"

namespace sim {

namespace {

Counter* levelState(engine::World& world) {
    engine::GameObject* o = world.find("Counter");
    return o != nullptr ? o->getComponent<Counter>() : nullptr;
}

}  // namespace

void addOutcome(engine::World& world, nlohmann::json& out) {
    Counter* level = levelState(world);
    // won implies that level is not null, which is why the stars below need no check of their own.
    // Without a level the line says won false and zeros.
    const bool won = level != nullptr && level->hasWon();
    out["won"] = won;
    out["score"] = level != nullptr ? level->getHighScore() : 0;
    out["stars"] = won ? level->getNumOfStarsPerLevel() : 0;
    out["lives"] = level != nullptr ? level->getLives() : 0;
    // Whether the store holds the record as the run left it (a win included).
    SaveManager* save = SaveManager::instance();
    out["saved"] = save != nullptr && save->isSaved();
}

// Either end counts: the Counter's or the LoseColider's. A scene with neither object, such as a
// menu, is not finished, and the run goes on to its time limit.
bool runFinished(engine::World& world) {
    if (Counter* level = levelState(world); level != nullptr && level->isFinn()) {
        return true;
    }
    engine::GameObject* lose = world.find("LoseColider");
    auto* colider = lose != nullptr ? lose->getComponent<LooseColider>() : nullptr;
    return colider != nullptr && colider->IsFinn();
}

void addReports(const engine::MemoryGamesService& games, nlohmann::json& out) {
    nlohmann::json reports = nlohmann::json::array();
    for (const auto& r : games.reports()) {
        using Kind = engine::MemoryGamesService::Kind;
        switch (r.kind) {
            case Kind::LeaderboardScore:
                reports.push_back({{"leaderboard", r.id}, {"score", r.score}});
                break;
            case Kind::AchievementProgress:
                reports.push_back({{"achievement", r.id}, {"percent", r.percent}});
                break;
            case Kind::AchievementIncrement:
                reports.push_back({{"achievement", r.id}, {"steps", r.steps}});
                break;
            default:
                break;  // set-up, screens and saved games are not part of a level's outcome
        }
    }
    out["reports"] = reports;
}

}  // namespace sim
