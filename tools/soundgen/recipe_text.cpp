/*
 * Provides the text handling that the sound and music recipe readers share. readRecipe cuts a file
 * into numbered word lists, and the callers pair each number with the path in a Where. keyValues
 * and toNumber take that Where, so bad input ends in a RecipeError that points at the line.
 */
#include "recipe_text.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace soundgen {

void Where::fail(const std::string& message) const {
    throw RecipeError(file + ":" + std::to_string(line) + ": " + message);
}

std::vector<RecipeLine> readRecipe(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        throw RecipeError(path + ": cannot open recipe");
    }
    std::vector<RecipeLine> lines;
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
        // Counted before blank and comment lines are dropped, so numbers match the file.
        ++number;
        // A comment is a line starting with '#' or a lone '#' word, so "F#4" and "#4" stay notes.
        const size_t first = text.find_first_not_of(" \t");
        if (first != std::string::npos && text[first] == '#') {
            text.clear();
        }
        // In "x #4 # soft" the first match is followed by '4' and is passed over; the second is
        // followed by a space, so the text is cut there.
        for (size_t at = text.find(" #"); at != std::string::npos; at = text.find(" #", at + 1)) {
            if (at + 2 == text.size() || text[at + 2] == ' ' || text[at + 2] == '\t') {
                text.erase(at);
                break;
            }
        }
        std::istringstream words(text);
        RecipeLine line;
        line.number = number;
        for (std::string word; words >> word;) {
            line.words.push_back(word);
        }
        if (!line.words.empty()) {
            lines.push_back(std::move(line));
        }
    }
    return lines;
}

std::map<std::string, std::string> keyValues(const std::vector<std::string>& words, size_t first,
                                             const Where& where) {
    std::map<std::string, std::string> values;
    for (size_t i = first; i < words.size(); ++i) {
        // Only the first '=' separates, so a value may contain further ones. An empty key or value
        // is refused.
        const size_t eq = words[i].find('=');
        if (eq == std::string::npos || eq == 0 || eq + 1 == words[i].size()) {
            where.fail("expected key=value, got '" + words[i] + "'");
        }
        const std::string key = words[i].substr(0, eq);
        if (!values.emplace(key, words[i].substr(eq + 1)).second) {
            where.fail("key '" + key + "' given twice");
        }
    }
    return values;
}

double toNumber(const std::string& text, const Where& where) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // strtod stops at the first character it can't use, so the end must be reached for "3x" to be
    // rejected.
    if (text.empty() || end != text.c_str() + text.size()) {
        where.fail("'" + text + "' is not a number");
    }
    return value;
}

}  // namespace soundgen
