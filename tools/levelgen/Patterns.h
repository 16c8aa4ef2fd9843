#pragma once

#include <string>
#include <vector>

#include "Board.h"
#include "Pictures.h"
#include "Random.h"

namespace levelgen {

// The figures a level's bricks form. Each draws from the top row down over `height` rows with
// 'X' (filled), 'o' (accent, a tougher brick) and '#' (an unbreakable wall).
enum class Family {
    Pyramid,
    Rings,
    Checker,
    Symmetric,
    Diamond,
    Stripes,
    Pillars,
    Fortress,
    Maze,
    Letters,
    Picture,
    Waves,
    Cross,
};

const std::vector<Family>& allFamilies();
const char* familyName(Family family);

struct Shape {
    Board board;
    std::string name;  // "pyramid", "letters GO", "picture heart"
};

Shape drawShape(Family family, int height, Random& rng, const Pictures& pictures);

}  // namespace levelgen
