/*
 * Counts, mirrors and shifts the cells of the grid, and makes sure the ball can get to what it
 * must hit. A flood fill from the bottom row marks the reachable cells; unreachable lists the
 * bricks and targets outside it, and openUp removes wall cells one at a time until that list is
 * empty. Only '#' stops the fill; switches and diamonds are passed through like bricks.
 */
#include "Board.h"

#include <algorithm>

namespace levelgen {

bool breakable(char c) {
    return c >= '1' && c <= '4';
}

bool reachedFor(char c) {
    return breakable(c) || c == 'S' || c == 'D';
}

int Board::count(const std::string& symbols) const {
    int n = 0;
    for (const auto& row : rows) {
        for (char c : row) {
            // The text is a set of characters, not a word: "Xo" counts cells of both kinds.
            n += symbols.find(c) != std::string::npos ? 1 : 0;
        }
    }
    return n;
}

int Board::lowestRow() const {
    for (int r = kHeight - 1; r >= 0; --r) {
        if (rows[r].find_first_not_of('.') != std::string::npos) {
            return r;
        }
    }
    return -1;
}

void Board::mirrorLeftToRight() {
    for (auto& row : rows) {
        // Column 0 goes to 9 and column 4 to 5; what stood in the right half is lost.
        for (int c = 0; c < kWidth / 2; ++c) {
            row[kWidth - 1 - c] = row[c];
        }
    }
}

void Board::shift(int n) {
    // A separate grid keeps rows from being overwritten before they are copied. With n = 2, row 0
    // lands on row 2, rows 10 and 11 drop off, and rows 0 and 1 end up empty.
    std::vector<std::string> out(kHeight, std::string(kWidth, '.'));
    for (int r = 0; r < kHeight; ++r) {
        if (r + n >= 0 && r + n < kHeight) {
            out[r + n] = rows[r];
        }
    }
    rows = out;
}

namespace {

// Cells the ball can get to from the open space below the bricks, breaking its way through any
// breakable brick; the strip above row 1 is open too, but only reached through the grid.
std::vector<std::vector<bool>> reach(const Board& board) {
    std::vector<std::vector<bool>> seen(Board::kHeight, std::vector<bool>(Board::kWidth, false));
    std::vector<std::pair<int, int>> todo;
    // Each cell of the bottom row that is no wall borders the open space, so it is a start.
    for (int c = 0; c < Board::kWidth; ++c) {
        if (board.at(Board::kHeight - 1, c) != '#') {
            seen[Board::kHeight - 1][c] = true;
            todo.emplace_back(Board::kHeight - 1, c);
        }
    }
    bool topOpen = false;
    while (!todo.empty()) {
        auto [r, c] = todo.back();
        todo.pop_back();
        // Once the fill first touches row 0, the ball can travel along the strip above, so the
        // other open cells of that row are reached at once, even between walls. The flag lets this
        // happen one time.
        if (r == 0 && !topOpen) {
            topOpen = true;
            for (int k = 0; k < Board::kWidth; ++k) {
                if (board.at(0, k) != '#' && !seen[0][k]) {
                    seen[0][k] = true;
                    todo.emplace_back(0, k);
                }
            }
        }
        const int dr[] = {1, -1, 0, 0};
        const int dc[] = {0, 0, 1, -1};
        for (int i = 0; i < 4; ++i) {
            int nr = r + dr[i];
            int nc = c + dc[i];
            if (board.inside(nr, nc) && !seen[nr][nc] && board.at(nr, nc) != '#') {
                // Marking a cell as it is added keeps it from being added twice.
                seen[nr][nc] = true;
                todo.emplace_back(nr, nc);
            }
        }
    }
    return seen;
}

}  // namespace

std::vector<std::pair<int, int>> Board::unreachable() const {
    auto seen = reach(*this);
    std::vector<std::pair<int, int>> out;
    for (int r = 0; r < kHeight; ++r) {
        for (int c = 0; c < kWidth; ++c) {
            if (reachedFor(at(r, c)) && !seen[r][c]) {
                out.emplace_back(r, c);
            }
        }
    }
    return out;
}

int Board::openUp() {
    int opened = 0;
    // Each round opens one cell and then fills again, since a single door can free several bricks.
    while (!unreachable().empty()) {
        auto seen = reach(*this);
        auto touching = [&](int r, int c, bool reached) {
            const int dr[] = {1, -1, 0, 0};
            const int dc[] = {0, 0, 1, -1};
            for (int i = 0; i < 4; ++i) {
                int nr = r + dr[i];
                int nc = c + dc[i];
                if (inside(nr, nc) && at(nr, nc) != '#' && seen[nr][nc] == reached) {
                    return true;
                }
            }
            // Below the lowest row is open space.
            return reached && r == kHeight - 1;
        };
        // A door in the lowest wall cell between the reachable space and an enclosure, where the
        // ball arrives; failing that (a wall two deep), any wall cell the ball can touch.
        int best = -1;
        // The scan goes up from the bottom row and left to right, and the first fit wins.
        for (int pass = 0; pass < 2 && best < 0; ++pass) {
            for (int r = kHeight - 1; r >= 0 && best < 0; --r) {
                for (int c = 0; c < kWidth && best < 0; ++c) {
                    if (at(r, c) == '#' && touching(r, c, true) &&
                        (pass == 1 || touching(r, c, false))) {
                        // Row and column are packed in one number: row 3, column 4 is 34, split
                        // again below with / and %.
                        best = r * kWidth + c;
                    }
                }
            }
        }
        // Without this the loop would never end if no wall cell qualified.
        if (best < 0) {
            break;
        }
        set(best / kWidth, best % kWidth, '.');
        ++opened;
    }
    return opened;
}

}  // namespace levelgen
