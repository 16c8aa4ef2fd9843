/*
 * Reads a text file of drawn blocks in one pass and files the finished ones under a name or a
 * single character. The current kind is the parser's state: while it is empty the next line must
 * be a heading, and otherwise the line is a row or the closing "end". The first bad line throws,
 * so a caller gets the complete result or none at all.
 */
#include "Pictures.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "Board.h"

namespace levelgen {

Pictures loadPictures(const std::string& file) {
    std::ifstream in(file);
    if (!in) {
        throw std::runtime_error(file + ": cannot be read");
    }
    Pictures out;
    std::string line;
    int number = 0;
    std::string kind;
    std::string name;
    int start = 0;
    std::vector<std::string> rows;
    // Never returns, so the code after each call can rely on the condition just tested, such as a
    // letter's name holding exactly one character.
    auto fail = [&](int at, const std::string& what) {
        throw std::runtime_error(file + ":" + std::to_string(at) + ": " + what);
    };
    while (std::getline(in, line)) {
        ++number;
        if (line.empty() || line[0] == '#') {
            continue;
        }
        if (kind.empty()) {
            std::istringstream words(line);
            words >> kind >> name;
            if ((kind != "picture" && kind != "letter") || name.empty()) {
                fail(number, "expected \"picture NAME\" or \"letter C\", found \"" + line + "\"");
            }
            if (kind == "letter" && name.size() != 1) {
                fail(number, "a letter block names one character, found \"" + name + "\"");
            }
            start = number;
            rows.clear();
            continue;
        }
        if (line == "end") {
            if (rows.empty()) {
                fail(start, kind + " \"" + name + "\" has no rows");
            }
            if (kind == "picture") {
                // Stored only on "end"; a later block with the same name replaces the earlier one.
                out.pictures[name] = rows;
            } else {
                out.letters[name[0]] = rows;
            }
            kind.clear();
            continue;
        }
        if (line.find_first_not_of(".Xo#") != std::string::npos) {
            fail(number, "cells are '.', 'X', 'o' or '#', found \"" + line + "\"");
        }
        if (!rows.empty() && line.size() != rows[0].size()) {
            fail(number, "rows of \"" + name + "\" differ in width");
        }
        // The height is tested before the row is added, so a block may reach kHeight rows and the
        // next one is refused.
        if (static_cast<int>(line.size()) > Board::kWidth ||
            static_cast<int>(rows.size()) >= Board::kHeight) {
            fail(number, "\"" + name + "\" is larger than the board");
        }
        rows.push_back(line);
    }
    if (!kind.empty()) {
        fail(start, kind + " \"" + name + "\" has no \"end\"");
    }
    return out;
}

}  // namespace levelgen
