/*
 * Turns musical text into numbers: note names into MIDI notes, scale names into semitone steps,
 * and roman numerals into chords. Pitch classes count semitones from 0 for C to 11 for B.
 * parseNoteName builds on parsePitchClass, and parseChord finds its root through degreeOffset in a
 * scale like those scaleSteps returns. Unknown scale names and numerals give an empty optional,
 * which leaves the reporting to the caller.
 */
#include "harmony.h"

#include <cctype>
#include <cmath>
#include <map>

namespace soundgen {

// MIDI note 69 is the A at 440 Hz and 12 semitones double the frequency, so 81 gives 880.
// Fractions of a semitone work too.
double midiToHz(double midi) {
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

std::optional<int> parsePitchClass(const std::string& text) {
    static const int kLetters[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (text.empty() || text.size() > 2) {
        return std::nullopt;
    }
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    if (letter < 'A' || letter > 'G') {
        return std::nullopt;
    }
    // Only the first character is the letter, so "b" is B and "bb" is B flat, 11 - 1 = 10.
    int pc = kLetters[letter - 'A'];
    if (text.size() == 2) {
        if (text[1] == '#') {
            pc += 1;
        } else if (text[1] == 'b') {
            pc -= 1;
        } else {
            return std::nullopt;
        }
    }
    // Brings both ends back into 0..11: "Cb" goes from -1 to 11 and "B#" from 12 to 0.
    return (pc + 12) % 12;
}

std::optional<int> parseNoteName(const std::string& text) {
    // The first character has to be the letter, so the search for the octave starts after it. It
    // also stops at a minus sign, which lets "C-1" give note 0.
    size_t digits = 1;
    while (digits < text.size() && (std::isdigit(static_cast<unsigned char>(text[digits])) == 0) &&
           text[digits] != '-') {
        ++digits;
    }
    if (digits >= text.size()) {
        return std::nullopt;
    }
    const auto pc = parsePitchClass(text.substr(0, digits));
    const std::string octaveText = text.substr(digits);
    if (!pc || octaveText.empty() || octaveText.size() > 2) {
        return std::nullopt;
    }
    for (size_t i = (octaveText[0] == '-') ? 1 : 0; i < octaveText.size(); ++i) {
        if (std::isdigit(static_cast<unsigned char>(octaveText[i])) == 0) {
            return std::nullopt;
        }
    }
    // Written so that "Cb4" and "B#3" land on the enharmonic neighbour rather than an octave off.
    const int natural = parsePitchClass(text.substr(0, 1)).value_or(0);
    // Recovers the accidental as a signed step from the wrapped pitch class. For "Cb4", (11 - 0 +
    // 18) % 12 - 6 is -1 and the note is 59; for "B#3" it is +1 and the note is 60.
    const int shift = (*pc - natural + 18) % 12 - 6;
    return 12 * (std::stoi(octaveText) + 1) + natural + shift;
}

std::optional<std::vector<int>> scaleSteps(const std::string& name) {
    static const std::map<std::string, std::vector<int>> kScales = {
        {"major", {0, 2, 4, 5, 7, 9, 11}},    {"minor", {0, 2, 3, 5, 7, 8, 10}},
        {"dorian", {0, 2, 3, 5, 7, 9, 10}},   {"mixolydian", {0, 2, 4, 5, 7, 9, 10}},
        {"phrygian", {0, 1, 3, 5, 7, 8, 10}}, {"lydian", {0, 2, 4, 6, 7, 9, 11}},
        {"harmonic", {0, 2, 3, 5, 7, 8, 11}},
    };
    const auto found = kScales.find(name);
    if (found == kScales.end()) {
        return std::nullopt;
    }
    return found->second;
}

// Degrees count from 1 and the scale must have seven steps. In major, degree 8 is index 7, one
// octave up, and gives 12. Division rounds towards zero, so negative indexes need their own
// formula: degree 0 gives 11 - 12 = -1.
int degreeOffset(const std::vector<int>& scale, int degree) {
    const int index = degree - 1;
    const int octave = (index >= 0) ? index / 7 : -((6 - index) / 7);
    return scale[static_cast<size_t>(index - 7 * octave)] + 12 * octave;
}

std::optional<Chord> parseChord(const std::string& numeral, const std::vector<int>& scale) {
    static const std::map<std::string, int> kNumerals = {
        {"i", 1}, {"ii", 2}, {"iii", 3}, {"iv", 4}, {"v", 5}, {"vi", 6}, {"vii", 7},
    };
    size_t pos = 0;
    int shift = 0;
    if (pos < numeral.size() && (numeral[pos] == 'b' || numeral[pos] == '#')) {
        shift = (numeral[pos] == 'b') ? -1 : 1;
        ++pos;
    }
    std::string letters;
    while (pos < numeral.size() && (numeral[pos] == 'i' || numeral[pos] == 'v' ||
                                    numeral[pos] == 'I' || numeral[pos] == 'V')) {
        letters += numeral[pos++];
    }
    if (letters.empty()) {
        return std::nullopt;
    }
    bool upper = std::isupper(static_cast<unsigned char>(letters[0])) != 0;
    std::string lower;
    for (char c : letters) {
        // Case carries the chord quality, so a mix such as "Iv" is refused.
        if ((std::isupper(static_cast<unsigned char>(c)) != 0) != upper) {
            return std::nullopt;
        }
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    const auto degree = kNumerals.find(lower);
    if (degree == kNumerals.end()) {
        return std::nullopt;
    }
    Chord chord;
    // The remainder of a negative number is negative, hence the second step: "bI" goes from -1 to
    // 11.
    chord.root = ((degreeOffset(scale, degree->second) + shift) % 12 + 12) % 12;
    // The third comes from the case of the numeral and not from the scale: 4 semitones for upper
    // case, 3 for lower.
    chord.intervals = upper ? std::vector<int>{0, 4, 7} : std::vector<int>{0, 3, 7};
    const std::string suffix = numeral.substr(pos);
    // The suffixes "o", "+" and "sus" replace the triad, so case no longer matters for them. "7",
    // "maj7" and "add9" add a note to it: "V7" becomes 0, 4, 7, 10.
    if (suffix == "o" || suffix == "o7") {
        chord.intervals = {0, 3, 6};
        if (suffix == "o7") {
            chord.intervals.push_back(10);  // half-diminished, the diatonic seventh on vii
        }
    } else if (suffix == "+") {
        chord.intervals = {0, 4, 8};
    } else if (suffix == "sus2") {
        chord.intervals = {0, 2, 7};
    } else if (suffix == "sus4") {
        chord.intervals = {0, 5, 7};
    } else if (suffix == "7") {
        chord.intervals.push_back(10);
    } else if (suffix == "maj7") {
        chord.intervals.push_back(11);
    } else if (suffix == "add9") {
        chord.intervals.push_back(14);
    } else if (!suffix.empty()) {
        return std::nullopt;
    }
    return chord;
}

}  // namespace soundgen
