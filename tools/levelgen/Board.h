#pragma once

#include <string>
#include <vector>

namespace levelgen {

// The playfield's brick grid as text: kWidth columns, up to kHeight rows from the top, one
// character per cell in the legend ('1' to '4' hits, '#' unbreakable, 'S' switch, 'D' diamond,
// '.' empty).
// While a shape is drawn, 'X' marks a filled cell and 'o' an accent cell.
struct Board {
    static constexpr int kWidth = 10;
    static constexpr int kHeight = 12;

    std::vector<std::string> rows = std::vector<std::string>(kHeight, std::string(kWidth, '.'));

    char at(int row, int column) const { return rows[row][column]; }
    void set(int row, int column, char c) { rows[row][column] = c; }
    bool inside(int row, int column) const {
        return row >= 0 && row < kHeight && column >= 0 && column < kWidth;
    }
    int count(const std::string& symbols) const;
    // The lowest row with anything in it, or -1 for an empty board.
    int lowestRow() const;
    // Copies the left half onto the right half, mirrored.
    void mirrorLeftToRight();
    // Moves every row down by n (n > 0) or up (n < 0), dropping what falls off.
    void shift(int n);
    // Bricks and targets that the ball cannot reach from below without passing unbreakable ones.
    std::vector<std::pair<int, int>> unreachable() const;
    // Turns unbreakable cells next to the reachable space into empty ones until every brick and
    // target can be reached; returns how many it opened.
    int openUp();
};

bool breakable(char c);
// A brick, switch or diamond: something the ball must get to.
bool reachedFor(char c);

}  // namespace levelgen
