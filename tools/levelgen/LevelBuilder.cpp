#include "LevelBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Patterns.h"

namespace levelgen {

namespace {

// The brick palette's grid and the span a brick's centre may travel between the side walls.
constexpr double kOriginX = -0.075;
constexpr double kOriginY = 16.5;
constexpr double kStepX = 0.95;
constexpr double kStepY = 0.5;
constexpr double kTravelLeft = -0.1;
constexpr double kTravelRight = 8.5;
constexpr double kBrickWidth = 0.9;

double round3(double v) {
    return static_cast<double>(std::lround(v * 1000.0)) / 1000.0;
}

// A multi-hit brick's hits, tougher ones more likely as the difficulty rises.
char toughKind(double d, Random& rng) {
    const double r = rng.unit();
    if (r < 0.6 - 0.35 * d) {
        return '2';
    }
    return r < 0.9 - 0.2 * d ? '3' : '4';
}

char brickKind(double d, double multiHit, Random& rng) {
    return rng.chance(multiHit) ? toughKind(d, rng) : '1';
}

bool symmetric(const Board& b) {
    for (const auto& row : b.rows) {
        if (!std::equal(row.begin(), row.end(), row.rbegin())) {
            return false;
        }
    }
    return true;
}

Family chooseFamily(const LevelPlan& plan, Random& rng) {
    std::vector<Family> families;
    for (Family f : allFamilies()) {
        const bool walled = f == Family::Fortress || f == Family::Maze;
        // Walls of unbreakable bricks wait until players know the game.
        if (walled && (plan.difficulty < 0.12 || plan.type == GameType::Boss)) {
            continue;
        }
        families.push_back(f);
    }
    return rng.pick(families);
}

// Draws a few figures of one family and keeps the one closest to the brick count aimed at.
Shape drawFigure(const LevelPlan& plan, Family family, int maxHeight, Random& rng,
                 const Pictures& pictures) {
    Shape best;
    int bestError = 1 << 30;
    for (int attempt = 0; attempt < 14; ++attempt) {
        const int height = rng.between(std::min(3, maxHeight), maxHeight);
        Shape s = drawShape(family, height, rng, pictures);
        if (s.board.lowestRow() >= maxHeight) {
            continue;
        }
        const int error = std::abs(s.board.count("Xo") - plan.bricks);
        if (error < bestError) {
            bestError = error;
            best = s;
        }
    }
    return best;
}

// Gives every cell of the figure its brick: rows of one kind or single bricks, mirrored where the
// figure is, accents one step tougher, and a share of walls.
void assignKinds(Board& b, const LevelPlan& plan, bool keepFigure, Random& rng) {
    const double d = plan.difficulty;
    const double unbreakable = keepFigure ? 0.0 : plan.unbreakable;
    const bool mirrored = symmetric(b);
    const bool byRow = rng.chance(0.5);
    // Accents are tougher bricks, though in the first levels often plain ones.
    const char accent = rng.chance(0.3 + 0.7 * d) ? toughKind(d, rng) : '1';
    for (int r = 0; r < Board::kHeight; ++r) {
        const char rowKind = brickKind(d, plan.multiHit, rng);
        const int last = mirrored ? Board::kWidth / 2 : Board::kWidth;
        for (int c = 0; c < last; ++c) {
            char cell = b.at(r, c);
            if (cell == 'X') {
                cell = rng.chance(unbreakable)
                           ? '#'
                           : (byRow ? rowKind : brickKind(d, plan.multiHit, rng));
            } else if (cell == 'o') {
                cell = accent;
            }
            b.set(r, c, cell);
        }
    }
    if (mirrored) {
        b.mirrorLeftToRight();
    }
    b.openUp();
}

void addMovingRow(Level& level, int row, int count, Random& rng) {
    const LevelPlan& plan = level.plan;
    const double span = (kTravelRight - kTravelLeft) / count;
    const bool right = rng.chance(0.5);
    for (int k = 0; k < count; ++k) {
        Piece p;
        const char kind = brickKind(plan.difficulty, plan.multiHit * 0.6, rng);
        p.kind = kind == '1' ? "moving" : std::string("moving") + (kind == '2' ? "2" : "3");
        p.name = "Moving brick " + std::to_string(level.pieces.size() + 1);
        const double lo = kTravelLeft + span * k + kBrickWidth / 2;
        const double hi = kTravelLeft + span * (k + 1) - kBrickWidth / 2;
        p.x = round3(rng.between(lo, hi));
        p.y = rowY(row);
        // Neighbours start in opposite directions, so the row opens and closes.
        p.set["MovingBrick"] = {{"direction", (k % 2 == 0) == right ? "Right" : "Left"},
                                {"minPositionX", round3(lo)},
                                {"maxPositionX", round3(hi)},
                                {"speed", round3(static_cast<double>(plan.movingSpeed))}};
        level.pieces.push_back(p);
    }
}

// Moving bricks sweep rows that the figure leaves empty: below it first, else inside it.
void addMovingBricks(Level& level, Random& rng) {
    int left = level.plan.moving;
    std::vector<int> free;
    for (int r = Board::kHeight - 1; r >= 0; --r) {
        if (level.board.rows[r].find_first_not_of('.') == std::string::npos &&
            r > level.board.lowestRow()) {
            free.push_back(r);
        }
    }
    for (int r = level.board.lowestRow() - 1; r > 0; --r) {
        if (level.board.rows[r].find_first_not_of('.') == std::string::npos) {
            free.push_back(r);
        }
    }
    for (size_t i = 0; i < free.size() && left > 0; i += 2) {
        const int count = std::min(left, 4);
        addMovingRow(level, free[i], count, rng);
        left -= count;
    }
}

bool emptyOrEdge(const Board& b, int r, int c) {
    return !b.inside(r, c) || b.at(r, c) == '.';
}

// Switches and diamonds stand in empty cells whose neighbours above and below are empty too (their
// art reaches into those rows), away from the rows that moving bricks sweep; where the figure
// leaves no such cell, bricks make room.
void addTargets(Level& level, char symbol, int count, Random& rng) {
    Board& b = level.board;
    std::vector<int> sweptRows;
    for (const auto& p : level.pieces) {
        sweptRows.push_back(static_cast<int>(std::lround((kOriginY - p.y) / kStepY)));
    }
    auto swept = [&](int r) {
        for (int s : sweptRows) {
            if (std::abs(s - r) <= 1) {
                return true;
            }
        }
        return false;
    };
    for (int placed = 0; placed < count; ++placed) {
        std::vector<std::pair<int, int>> free;
        std::vector<std::pair<int, int>> carve;
        for (int r = 0; r < Board::kHeight; ++r) {
            for (int c = 0; c < Board::kWidth; ++c) {
                if (swept(r) || b.at(r, c) == '#' || b.at(r, c) == 'S' || b.at(r, c) == 'D') {
                    continue;
                }
                // Keep targets apart: no other target in the neighbouring columns of these rows.
                bool crowded = false;
                for (int dr = -2; dr <= 2 && !crowded; ++dr) {
                    for (int dc = -1; dc <= 1 && !crowded; ++dc) {
                        crowded = b.inside(r + dr, c + dc) &&
                                  (b.at(r + dr, c + dc) == 'S' || b.at(r + dr, c + dc) == 'D');
                    }
                }
                if (crowded) {
                    continue;
                }
                if (b.at(r, c) == '.' && emptyOrEdge(b, r - 1, c) && emptyOrEdge(b, r + 1, c)) {
                    free.emplace_back(r, c);
                } else if (b.at(r, c) != '.') {
                    carve.emplace_back(r, c);
                }
            }
        }
        const auto& from = free.empty() ? carve : free;
        if (from.empty()) {
            return;
        }
        auto [r, c] = rng.pick(from);
        for (int dr = -1; dr <= 1; ++dr) {
            if (b.inside(r + dr, c) && b.at(r + dr, c) != '#') {
                b.set(r + dr, c, '.');
            }
        }
        b.set(r, c, symbol);
    }
    b.openUp();
}

void addBosses(Level& level, Random& rng) {
    const bool single = level.plan.bosses.size() == 1;
    for (size_t i = 0; i < level.plan.bosses.size(); ++i) {
        const BossPlan& boss = level.plan.bosses[i];
        Piece p;
        p.kind = boss.kind;
        p.name = single ? "Boss" : (i == 0 ? "Boss Left" : "Boss Right");
        // A lone boss hovers at a height of its own in each level.
        p.x = single ? round3(boss.x + rng.between(-0.8, 0.8)) : boss.x;
        p.y = single ? round3(boss.y + rng.between(-0.3, 0.5)) : boss.y;
        p.set["Boss"] = {{"numOfHits", boss.hits},
                         {"speed", round3(boss.speed)},
                         {"minPositionX", boss.minX},
                         {"maxPositionX", boss.maxX}};
        p.set["BossAnimation"] = {{"numOfHits", boss.hits}};
        level.pieces.push_back(p);
    }
}

}  // namespace

double columnX(int column) {
    return round3(kOriginX + kStepX * column);
}
double rowY(int row) {
    return round3(kOriginY - kStepY * row);
}

int Level::breakableBricks() const {
    int n = board.count("1234");
    for (const auto& p : pieces) {
        n += p.kind.rfind("moving", 0) == 0 ? 1 : 0;
    }
    return n;
}

std::string Level::signature() const {
    std::string s;
    for (const auto& row : board.rows) {
        s += row + "/";
    }
    // Pieces by what the player tells apart: a boss is a boss, a moving brick a brick of its hits.
    for (const auto& p : pieces) {
        const std::string look = p.kind.rfind("boss", 0) == 0 ? "boss" : p.kind;
        char buf[64];
        std::snprintf(buf, sizeof buf, "%s@%.2f,%.2f;", look.c_str(), p.x, p.y);
        s += buf;
    }
    return s;
}

Level buildLevel(const LevelPlan& plan, Random& rng, const Pictures& pictures) {
    Level level;
    level.plan = plan;
    // Boss levels keep the upper rows for the bosses and set a low shield of bricks.
    const bool boss = plan.type == GameType::Boss;
    const int maxHeight = boss ? (plan.bosses.size() > 1 ? 2 : 3) : (plan.moving > 0 ? 10 : 11);
    const Family family = chooseFamily(plan, rng);
    Shape shape = drawFigure(plan, family, maxHeight, rng, pictures);
    level.figure = shape.name;
    level.board = shape.board;
    // Smaller figures sit a little lower at times, nearer the paddle.
    const int room = maxHeight - 1 - level.board.lowestRow();
    if (boss) {
        level.board.shift(Board::kHeight - 1 - level.board.lowestRow());
    } else if (room > 0) {
        level.board.shift(rng.between(0, std::min(room, 3)));
    }
    // Walls of their own, or letters and pictures that stray walls would spoil, get no more walls.
    const bool keepFigure =
        shape.board.count("#") > 0 || family == Family::Letters || family == Family::Picture;
    assignKinds(level.board, plan, keepFigure, rng);
    if (level.board.count("1234") < 4) {
        // A figure that came out nearly empty gets a plain row, so no level is trivial.
        const int row = std::min(level.board.lowestRow() + 1, Board::kHeight - 1);
        for (int c = 1; c < Board::kWidth - 1; ++c) {
            level.board.set(row, c, '1');
        }
    }
    if (plan.moving > 0) {
        addMovingBricks(level, rng);
    }
    if (plan.type == GameType::Switch) {
        addTargets(level, 'S', plan.switches, rng);
        level.plan.switches = level.board.count("S");
    } else if (plan.type == GameType::Diamonds) {
        addTargets(level, 'D', plan.diamonds, rng);
        level.plan.diamonds = level.board.count("D");
    } else if (boss) {
        addBosses(level, rng);
    }
    return level;
}

}  // namespace levelgen
