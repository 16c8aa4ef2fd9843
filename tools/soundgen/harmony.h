#pragma once

#include <optional>
#include <string>
#include <vector>

namespace soundgen {

double midiToHz(double midi);

// "C4" is MIDI 60; sharps '#' and flats 'b' follow the letter ("F#5", "Bb3").
std::optional<int> parseNoteName(const std::string& text);

// A pitch class name without octave ("A", "F#", "Eb") as 0..11.
std::optional<int> parsePitchClass(const std::string& text);

// Semitone offsets of the seven degrees of a named mode ("major", "minor", "dorian", ...).
std::optional<std::vector<int>> scaleSteps(const std::string& name);

// Semitones from the key root of scale degree `degree` (1-based, 8 is the octave, 0 and below
// go down).
int degreeOffset(const std::vector<int>& scale, int degree);

struct Chord {
    int root = 0;                // semitones above the key root, 0..11
    std::vector<int> intervals;  // semitones above the chord root, ascending, starting at 0
};

// A Roman numeral on the scale: the case gives the quality (upper major, lower minor), an optional
// 'b' or '#' prefix moves the root, and suffixes "o" (diminished), "+" (augmented), "sus2",
// "sus4", "7", "maj7", "add9" and "o7" (half-diminished) change it.
std::optional<Chord> parseChord(const std::string& numeral, const std::vector<int>& scale);

}  // namespace soundgen
