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

// The 21 boss levels (15, 25, 50, ... 500) meet the five bosses in turn, each time with more hit
// points and a quicker step; every hundredth level brings two at once.
void planBosses(LevelPlan& p) {
    static const char* const kinds[] = {"bossEmber", "bossFrost", "bossBramble", "bossVolt",
                                        "bossAbyss"};
    const int k = p.number == 15 ? 0 : p.number / 25;  // 0 to 20
    const bool two = p.number % 100 == 0;
    const int hits = static_cast<int>(std::lround(12 + 3.2 * k));
    const double speed = std::min(0.05, 0.02 + 0.0015 * k);
    for (int i = 0; i < (two ? 2 : 1); ++i) {
        BossPlan b;
        // The last level brings the two toughest.
        b.kind = p.number == kLevels ? kinds[4 - i] : kinds[(k + i * 2) % 5];
        b.speed = speed;
        if (two) {
            // One high on the left, one lower on the right, as in the first two-boss level.
            b.hits = std::max(6, hits * 3 / 4);
            b.x = i == 0 ? 0.6 : 5.0;
            b.y = i == 0 ? 15.0 : 13.2;
            b.minX = i == 0 ? 1.1 : 5.4;
            b.maxX = i == 0 ? 3.2 : 7.4;
        } else {
            b.hits = hits;
        }
        p.bosses.push_back(b);
    }
    // A low shield of bricks below the bosses.
    p.bricks = static_cast<int>(std::lround(6 + 10 * p.difficulty));
    p.moving = 0;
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

    p.bricks = static_cast<int>(std::lround(16 + 40 * d));
    p.multiHit = 0.06 + 0.55 * d;
    p.unbreakable = d < 0.12 ? 0.0 : 0.03 + 0.1 * d;
    // Moving bricks from the second half of the first world on, a few more in every world.
    p.moving = i < 25 && w == 0 ? 0 : static_cast<int>(std::lround(1 + 4 * d)) * (number % 3 == 0);
    p.movingSpeed = static_cast<float>(0.025 + 0.025 * d);

    if (isBossLevel(number) && has(variants, "Boss")) {
        p.type = GameType::Boss;
        planBosses(p);
    } else if (number % 10 == 4 && has(variants, "Switch")) {
        p.type = GameType::Switch;
        p.switches = 2 + static_cast<int>(std::lround(3 * d));
        p.bricks = p.bricks * 2 / 3;
    } else if (number % 10 == 8 && has(variants, "Diamonds")) {
        p.type = GameType::Diamonds;
        p.diamonds = 1 + (d > 0.4 ? 1 : 0);
        p.diamondHits = 4 + static_cast<int>(std::lround(8 * d));
        p.bricks = p.bricks * 2 / 3;
    }
    return p;
}

}  // namespace levelgen
