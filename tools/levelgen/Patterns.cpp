/*
 * Draws the brick figures as characters on a board, each with a name that tells what came out.
 * drawShape bounds the height and hands over to one drawing function per family, which fills a
 * fresh board from row 0 down and takes its variations from the shared rng. Several functions draw
 * only the left half and then mirror it. Because the rng is passed along by reference, adding,
 * dropping or reordering a draw also changes what is generated after it from the same seed. The
 * literals 4, 5 and 4.5 mark the middle of a board ten cells wide.
 */
#include "Patterns.h"

#include <algorithm>
#include <cmath>

namespace levelgen {

namespace {

constexpr int W = Board::kWidth;

// Both ends are inclusive and clipped to the board's width, and a range with from > to draws
// nothing, which fortress relies on. The row is not checked.
void fillRow(Board& b, int r, int from, int to, char c) {
    for (int k = std::max(from, 0); k <= std::min(to, W - 1); ++k) {
        b.set(r, k, c);
    }
}

Shape pyramid(int h, Random& rng) {
    Board b;
    const bool hollow = rng.chance(0.3);
    for (int r = 0; r < h; ++r) {
        // Half the row's width, growing to the full 5 in the last row. With h = 4 the halves are
        // 2, 3, 4 and 5, so row 0 covers columns 3 to 6 and row 3 covers 0 to 9.
        const int half = std::max(1, static_cast<int>(std::ceil((r + 1) * 5.0 / h)));
        for (int c = 5 - half; c <= 4 + half; ++c) {
            const bool edge = c == 5 - half || c == 4 + half || r == h - 1;
            b.set(r, c, hollow && !edge ? '.' : (r == h - 1 ? 'o' : 'X'));
        }
    }
    if (rng.chance(0.5)) {
        // Only the h drawn rows are flipped, so the figure stays at the top and its 'o' base
        // becomes row 0.
        std::reverse(b.rows.begin(), b.rows.begin() + h);
        return {b, hollow ? "hollow inverted pyramid" : "inverted pyramid"};
    }
    return {b, hollow ? "hollow pyramid" : "pyramid"};
}

Shape rings(int h, Random& rng) {
    Board b;
    const int inset = rng.between(0, 1);
    // A step of 2 leaves one empty cell between rings. With h = 7 and inset 0, the outer ring
    // spans rows 0 to 6 and columns 0 to 9, the inner one rows 2 to 4 and columns 2 to 7. The
    // condition also keeps top from passing bottom.
    for (int depth = 0; depth * 2 < h; depth += 2) {
        const int top = depth;
        const int bottom = h - 1 - depth;
        const int left = inset + depth;
        const int right = W - 1 - inset - depth;
        if (left > right) {
            break;
        }
        const char c = (depth / 2) % 2 == 0 ? 'X' : 'o';
        fillRow(b, top, left, right, c);
        fillRow(b, bottom, left, right, c);
        for (int r = top; r <= bottom; ++r) {
            b.set(r, left, c);
            b.set(r, right, c);
        }
    }
    return {b, "rings"};
}

Shape checker(int h, Random& rng) {
    Board b;
    const int block = rng.between(1, 2);
    const int phase = rng.between(0, 1);
    for (int r = 0; r < h; ++r) {
        for (int c = 0; c < W; ++c) {
            // With block 2 and phase 0, row 0 fills columns 0, 1, 4, 5, 8 and 9, and row 1 fills
            // 2, 3, 6 and 7.
            if ((c / block + r + phase) % 2 == 0) {
                b.set(r, c, r % 3 == 0 ? 'o' : 'X');
            }
        }
    }
    return {b, block == 1 ? "checkerboard" : "wide checkerboard"};
}

Shape symmetric(int h, Random& rng) {
    Board b;
    const double density = rng.between(0.45, 0.75);
    for (int r = 0; r < h; ++r) {
        for (int c = 0; c < W / 2; ++c) {
            if (rng.chance(density)) {
                b.set(r, c, rng.chance(0.2) ? 'o' : 'X');
            }
        }
    }
    b.mirrorLeftToRight();
    return {b, "symmetric figure"};
}

Shape diamond(int h, Random& rng) {
    Board b;
    const double mid = (h - 1) / 2.0;
    const double width = rng.between(4.0, 5.5);
    for (int r = 0; r < h; ++r) {
        for (int c = 0; c < W; ++c) {
            // The two scaled distances from the centre add up to at most 1 inside the diamond.
            // Dividing by mid + 1 keeps the tips from vanishing: with h = 7 the top row uses 3 /
            // 4, and a width of 4 leaves room for columns 4 and 5. Dividing by mid would use up
            // the whole 1 there, and no column lies exactly at 4.5.
            const double d = std::abs(c - 4.5) / width + std::abs(r - mid) / (mid + 1.0);
            if (d <= 1.0) {
                b.set(r, c, d < 0.45 ? 'o' : 'X');
            }
        }
    }
    return {b, "diamond"};
}

Shape stripes(int h, Random& rng) {
    Board b;
    const int gap = rng.between(0, 3);
    for (int r = 0; r < h; r += 2) {
        fillRow(b, r, 0, W - 1, (r / 2) % 2 == 0 ? 'X' : 'o');
        if (gap > 0) {
            // The upper bound keeps the whole gap in the left half: a gap of 3 starts at column 2
            // at the latest and ends at 4.
            const int at = rng.between(0, W / 2 - gap);
            fillRow(b, r, at, at + gap - 1, '.');
        }
    }
    b.mirrorLeftToRight();
    return {b, "stripes"};
}

Shape pillars(int h, Random& rng) {
    Board b;
    const int spacing = rng.between(2, 3);
    const int phase = rng.between(0, spacing - 1);
    for (int c = 0; c < W / 2; ++c) {
        // The skipped columns separate the pillars. Spacing 2 gives pillars one cell wide; spacing
        // 3 with phase 0 skips columns 0 and 3 and fills 1, 2 and 4.
        if ((c + phase) % spacing == 0) {
            continue;
        }
        const int top = rng.between(0, 2);
        for (int r = top; r < h; ++r) {
            b.set(r, c, r == top ? 'o' : 'X');
        }
    }
    b.mirrorLeftToRight();
    return {b, "pillars"};
}

Shape fortress(int h, Random& rng) {
    Board b;
    // The layout needs a roof, a bottom wall and rows between, so the requested height is
    // overridden.
    h = std::clamp(h, 5, 6);
    const int left = rng.between(0, 1);
    const int right = W - 1 - left;
    // Battlements: the roof has openings, so a ball coming down from the top wall gets in too.
    for (int c = left; c <= right; ++c) {
        b.set(0, c, (c - left) % 4 < 2 ? '#' : '.');
    }
    // With left = 1 the pattern gives '.' at column 8, since (8 - 1) % 4 is 3, so the corner is
    // closed separately.
    b.set(0, right, '#');
    for (int r = 1; r < h - 1; ++r) {
        b.set(r, left, '#');
        b.set(r, right, '#');
        fillRow(b, r, left + 1, right - 1, r == 1 ? 'o' : 'X');
    }
    // Corner towers, and a wide gate in the bottom wall where the ball comes from.
    b.set(h - 1, left, '#');
    b.set(h - 1, right, '#');
    // Half the gate's width. With left = 0, a gate of 2 leaves columns 3 to 6 open and a gate of 3
    // leaves 2 to 7.
    const int gate = rng.between(2, 3);
    fillRow(b, h - 1, left + 1, 4 - gate, '#');
    fillRow(b, h - 1, 5 + gate, right - 1, '#');
    return {b, "fortress"};
}

Shape maze(int h, Random& rng) {
    Board b;
    h = std::clamp(h, 7, 10);
    bool gapLeft = rng.chance(0.5);
    for (int r = 0; r < h; ++r) {
        if (r % 4 == 3) {
            // A shelf of wall with a wide opening at alternating ends.
            const int width = rng.between(3, 4);
            fillRow(b, r, 0, W - 1, '#');
            if (gapLeft) {
                fillRow(b, r, 0, width - 1, '.');
            } else {
                fillRow(b, r, W - width, W - 1, '.');
            }
            // Every shelf is also open in the middle, whichever end was cut. The cuts must come
            // after the wall is laid, or it would cover them.
            fillRow(b, r, 4, 5, '.');
            gapLeft = !gapLeft;
        } else {
            fillRow(b, r, 1, W - 2, r % 4 == 0 ? 'o' : 'X');
        }
    }
    return {b, "maze"};
}

// A '.' in the art leaves the cell as it was, and cells that fall outside the board are dropped.
void place(Board& b, const std::vector<std::string>& art, int top, int left) {
    for (size_t r = 0; r < art.size(); ++r) {
        for (size_t c = 0; c < art[r].size(); ++c) {
            if (art[r][c] != '.' &&
                b.inside(top + static_cast<int>(r), left + static_cast<int>(c))) {
                b.set(top + static_cast<int>(r), left + static_cast<int>(c), art[r][c]);
            }
        }
    }
}

Shape letters(Random& rng, const Pictures& pictures) {
    static const std::vector<std::string> words = {
        "GO", "HI", "OK", "UP", "YO", "OH", "NO", "WE", "ME", "IT", "OX", "AX",  "GG", "XO",
        "OI", "AH", "HA", "BE", "BY", "DO", "IF", "IN", "MY", "OF", "ON", "SO",  "TO", "US",
        "AM", "AN", "AT", "JO", "ZZ", "QT", "VR", "FX", "KO", "LP", "DJ", "WOW",
    };

    for (int attempt = 0; attempt < 20; ++attempt) {
        const std::string word = rng.pick(words);
        std::vector<std::vector<std::string>> glyphs;
        int width = 0;
        bool known = true;
        for (char ch : word) {
            auto it = pictures.letters.find(ch);
            if (it == pictures.letters.end()) {
                known = false;
                break;
            }
            glyphs.push_back(it->second);
            width += static_cast<int>(it->second[0].size());
        }
        const int gaps = static_cast<int>(word.size()) - 1;
        // A word with a missing glyph or too little room costs one attempt. Three glyphs 3 wide
        // need 9 + 2 = 11 cells and do not fit. After 20 failures a symmetric figure is drawn
        // instead.
        if (!known || width + gaps > W) {
            continue;
        }
        Board b;
        const int spare = W - width - gaps;
        int left = spare / 2;
        const int top = rng.between(0, 1);
        for (const auto& g : glyphs) {
            place(b, g, top, left);
            left += static_cast<int>(g[0].size()) + 1;
        }
        // An underline of tougher bricks.
        const int under = top + 6;
        // Spans just the word: with a total of 9 cells, spare is 1 and the line runs from column 0
        // to 8.
        fillRow(b, under, spare / 2, W - 1 - (spare - spare / 2), 'o');
        return {b, "letters " + word};
    }
    return symmetric(6, rng);
}

Shape picture(Random& rng, const Pictures& pictures) {
    // Must come first, because the modulo below would divide by zero on an empty collection.
    if (pictures.pictures.empty()) {
        return symmetric(7, rng);
    }
    auto it = pictures.pictures.begin();
    std::advance(it, static_cast<long>(rng.next() % pictures.pictures.size()));
    Board b;
    const int width = static_cast<int>(it->second[0].size());
    // The width is taken from the first row, so the art needs at least one. For art wider than the
    // board the left edge is negative and place trims both sides.
    place(b, it->second, rng.between(0, 1), (W - width) / 2);
    return {b, "picture " + it->first};
}

Shape waves(int h, Random& rng) {
    Board b;
    const double phase = rng.between(0.0, 6.28);
    const double freq = rng.between(0.5, 0.9);
    const int thick = rng.between(2, 3);
    // Makes the wave fill the height: with h = 8 and thick = 2, amp is 3, top runs from 0 to 6 and
    // the lowest brick is in row 7. The minimum of 1 can push a very low wave past h, hence the
    // kHeight test below.
    const double amp = std::max(1.0, (h - thick) / 2.0);
    for (int c = 0; c < W; ++c) {
        const int top = static_cast<int>(std::lround(amp + amp * std::sin(c * freq + phase)));
        for (int r = top; r < top + thick && r < Board::kHeight; ++r) {
            b.set(r, c, r == top ? 'o' : 'X');
        }
    }
    return {b, "waves"};
}

Shape cross(int h, Random& rng) {
    Board b;
    const bool plus = rng.chance(0.5);
    for (int r = 0; r < h; ++r) {
        if (plus) {
            b.set(r, 4, 'o');
            b.set(r, 5, 'o');
            if (std::abs(r - h / 2) <= 1) {
                fillRow(b, r, 0, W - 1, 'X');
                // The crossbar has just covered the accent columns, so they are set again.
                b.set(r, 4, 'o');
                b.set(r, 5, 'o');
            }
        } else {
            // Runs from column 0 in the first row to column 4 in the last; with h = 7, row 3 gives
            // column 2. The second brick beside it is held within the left half.
            const int c = static_cast<int>(std::lround(r * (W / 2 - 1) / std::max(1.0, h - 1.0)));
            b.set(r, c, 'X');
            b.set(r, std::min(c + 1, W / 2 - 1), 'X');
        }
    }
    if (!plus) {
        b.mirrorLeftToRight();
        for (int r = 0; r < h; ++r) {
            b.set(r, 0, 'o');
            b.set(r, W - 1, 'o');
        }
    }
    return {b, plus ? "plus" : "cross"};
}

}  // namespace

// A new family has to be added here as well as to the enum and both switches below.
const std::vector<Family>& allFamilies() {
    static const std::vector<Family> all = {
        Family::Pyramid, Family::Rings,   Family::Checker,  Family::Symmetric, Family::Diamond,
        Family::Stripes, Family::Pillars, Family::Fortress, Family::Maze,      Family::Letters,
        Family::Picture, Family::Waves,   Family::Cross,
    };
    return all;
}

const char* familyName(Family family) {
    switch (family) {
        case Family::Pyramid:
            return "pyramid";
        case Family::Rings:
            return "rings";
        case Family::Checker:
            return "checker";
        case Family::Symmetric:
            return "symmetric";
        case Family::Diamond:
            return "diamond";
        case Family::Stripes:
            return "stripes";
        case Family::Pillars:
            return "pillars";
        case Family::Fortress:
            return "fortress";
        case Family::Maze:
            return "maze";
        case Family::Letters:
            return "letters";
        case Family::Picture:
            return "picture";
        case Family::Waves:
            return "waves";
        case Family::Cross:
            return "cross";
    }
    return "?";
}

Shape drawShape(Family family, int height, Random& rng, const Pictures& pictures) {
    // The drawing functions use the height unchecked as a row limit. The result may still differ
    // from it: fortress and maze apply their own range, so a maze asked for 3 rows gets 7, and
    // letters and pictures ignore it.
    height = std::clamp(height, 2, Board::kHeight);
    switch (family) {
        case Family::Pyramid:
            return pyramid(height, rng);
        case Family::Rings:
            return rings(height, rng);
        case Family::Checker:
            return checker(height, rng);
        case Family::Symmetric:
            return symmetric(height, rng);
        case Family::Diamond:
            return diamond(height, rng);
        case Family::Stripes:
            return stripes(height, rng);
        case Family::Pillars:
            return pillars(height, rng);
        case Family::Fortress:
            return fortress(height, rng);
        case Family::Maze:
            return maze(height, rng);
        case Family::Letters:
            return letters(rng, pictures);
        case Family::Picture:
            return picture(rng, pictures);
        case Family::Waves:
            return waves(height, rng);
        case Family::Cross:
            return cross(height, rng);
    }
    // Reached only by a value that matches no enumerator.
    return symmetric(height, rng);
}

}  // namespace levelgen
