#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Board.h"
#include "LevelPlan.h"
#include "Pictures.h"
#include "Random.h"

namespace levelgen {

// An object the level places beside its grid: a moving brick, a switch, a diamond, a boss.
struct Piece {
    std::string kind;
    std::string name;
    double x = 0;
    double y = 0;
    nlohmann::json set = nlohmann::json::object();
};

struct Level {
    LevelPlan plan;
    Board board;
    std::vector<Piece> pieces;
    std::string figure;  // what the bricks show, for the file's comment

    // Two levels with the same signature look the same to the player.
    std::string signature() const;
    int breakableBricks() const;
};

// Cell centres of the brick palette's grid.
double columnX(int column);
double rowY(int row);

Level buildLevel(const LevelPlan& plan, Random& rng, const Pictures& pictures);

}  // namespace levelgen
