#pragma once

#include <map>
#include <string>
#include <vector>

namespace levelgen {

// Hand-drawn pictures and letters that patterns place on the board: rows of 'X' (filled), 'o'
// (accent) and '.' (empty), read from a text file of blocks
//   picture heart        (or: letter A)
//   .XX..XX.
//   end
struct Pictures {
    std::map<std::string, std::vector<std::string>> pictures;
    std::map<char, std::vector<std::string>> letters;
};

// Throws std::runtime_error naming the file and line of a bad block.
Pictures loadPictures(const std::string& file);

}  // namespace levelgen
