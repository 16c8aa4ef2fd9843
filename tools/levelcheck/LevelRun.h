#pragma once

#include <string>
#include <vector>

namespace levelcheck {

// One level as the validator saw it: what stands in it and how the auto-player did.
struct LevelRow {
    int level = 0;
    std::string scene;
    std::string type;  // "Brick", "Switch", "Diamonds" or "Boss", from the targets it holds
    int bricks = 0;    // breakable bricks at the start
    bool won = false;
    int seed = 0;  // the seed of the run reported (the first that won, else the last tried)
    double seconds = 0;
    int stars = 0;
    int livesLost = 0;
    int tries = 0;
    std::string error;
};

// Plays the scene with the headless runner's auto-player on seeds 1, 2, ... up to `seeds` until
// one wins within `maxSeconds` of game time.
LevelRow playLevel(const std::string& sim, const std::string& scene, int seeds, double maxSeconds);

// The level number of a level scene ("Level 12", "Level 15 Boss"), or 0 for any other scene.
int levelNumber(const std::string& scene);

}  // namespace levelcheck
