#include "LevelPlan.h"

#include <algorithm>
#include <cmath>

namespace levelgen {

bool isBossLevel(int number) {
    return number == 15 || number % 25 == 0;
}

std::string LevelPlan::sceneName() const {
    return "Level " + std::to_string(number) + (isBossLevel(number) ? " Boss" : "");
}

namespace {

bool has(const std::vector<std::string>& variants, const char* type) {
    return std::find(variants.begin(), variants.end(), type) != variants.end();
}

}  // namespace

LevelPlan planLevel(int number, const std::vector<std::string>& variants) {
    LevelPlan p;
    p.number = number;
    const int w = (number - 1) / kLevelsPerWorld;
    const int i = (number - 1) % kLevelsPerWorld;
    p.world = w + 1;
    p.difficulty = std::clamp(0.72 * w / 9.0 + 0.28 * i / 49.0, 0.0, 1.0);
    const double d = p.difficulty;

    p.bricks = static_cast<int>(std::lround(16 + 28 * d));
    p.multiHit = 0.06 + 0.45 * d;
    p.unbreakable = d < 0.12 ? 0.0 : 0.03 + 0.1 * d;
    // Moving bricks from the second half of the first world on, a few more in every world.
    p.moving = i < 25 && w == 0 ? 0 : static_cast<int>(std::lround(1 + 4 * d)) * (number % 3 == 0);
    p.movingSpeed = static_cast<float>(0.025 + 0.025 * d);

    if (isBossLevel(number) && has(variants, "Boss")) {
        p.type = GameType::Boss;
        // Later bosses take more hits and move faster; some levels bring two.
        const bool two = number == 25 || number % 100 == 0 || number == 450;
        const int total = static_cast<int>(std::lround(12 + 38 * d));
        const int count = two ? 2 : 1;
        for (int k = 0; k < count; ++k) {
            BossPlan b;
            b.hits = std::max(6, total / count);
            b.speed = static_cast<float>(0.02 + 0.03 * d);
            if (two) {
                b.minX = k == 0 ? 0.3f : 4.6f;
                b.maxX = k == 0 ? 3.8f : 8.1f;
                b.y = k == 0 ? 14.6f : 13.2f;
            }
            p.bosses.push_back(b);
        }
        // A thin shield of bricks below the bosses.
        p.bricks = static_cast<int>(std::lround(6 + 10 * d));
        p.moving = 0;
    } else if (number % 10 == 4 && has(variants, "Switch")) {
        p.type = GameType::Switch;
        p.switches = 2 + static_cast<int>(std::lround(3 * d));
    } else if (number % 10 == 8 && has(variants, "Diamonds")) {
        p.type = GameType::Diamonds;
        p.diamonds = 1 + (d > 0.4 ? 1 : 0);
        p.diamondHits = 3 + static_cast<int>(std::lround(5 * d));
    }
    return p;
}

}  // namespace levelgen
