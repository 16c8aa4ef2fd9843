#pragma once

#include <string>
#include <vector>

namespace levelgen {

enum class GameType { Brick, Switch, Diamonds, Boss };

struct BossPlan {
    std::string kind;  // a boss kind of the "Bosses" template
    int hits = 30;
    double speed = 0.03;
    double x = 3.2;  // where it is placed (it starts 1 unit to the right)
    double y = 14.2;
    double minX = 0.9;
    double maxX = 7.5;
};

// What a level number asks for, before any figure is drawn: its world, how hard it is and what its
// targets are. Difficulty rises over the 500 levels, and within each world of 50 from a little
// below the world's mean to a little above it.
struct LevelPlan {
    int number = 1;
    int world = 1;            // 1 to 10
    double difficulty = 0.0;  // 0 (first level) to 1 (last)
    GameType type = GameType::Brick;
    int bricks = 16;           // breakable bricks aimed at
    double multiHit = 0.0;     // share of bricks that take more than one hit
    double unbreakable = 0.0;  // share of the figure turned into unbreakable bricks
    int moving = 0;            // moving bricks
    float movingSpeed = 0.03f;
    int switches = 0;
    int diamonds = 0;     // diamond objects
    int diamondHits = 0;  // hits on them that win the level
    std::vector<BossPlan> bosses;

    std::string sceneName() const;
};

constexpr int kLevels = 500;
constexpr int kLevelsPerWorld = 50;

bool isBossLevel(int number);
// `variants` says which level types the content can build ("Switch", "Diamonds", "Boss"); a level
// whose type the content cannot build yet is a brick level of the same name.
LevelPlan planLevel(int number, const std::vector<std::string>& variants);

}  // namespace levelgen
