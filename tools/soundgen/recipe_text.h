#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace soundgen {

// A recipe problem, already prefixed with "file:line: ".
class RecipeError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct RecipeLine {
    int number = 0;
    std::vector<std::string> words;
};

// Where a value came from, so every error names its file and line.
struct Where {
    std::string file;
    int line = 0;
    [[noreturn]] void fail(const std::string& message) const;
};

// Reads a recipe as lines of whitespace-separated words. A line starting with '#' and anything
// after a lone "#" word are comments; blank lines vanish.
std::vector<RecipeLine> readRecipe(const std::string& path);

// Splits "key=value" words into a map; a word without '=' or a repeated key is an error.
std::map<std::string, std::string> keyValues(const std::vector<std::string>& words, size_t first,
                                             const Where& where);

double toNumber(const std::string& text, const Where& where);

}  // namespace soundgen
