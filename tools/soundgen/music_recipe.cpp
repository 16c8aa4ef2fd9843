/*
 * Turns a music recipe into a finished stereo loop in two stages. parseSong reads the lines into a
 * Song and then checks the names that lines use for each other, so a form or pattern may mention
 * sections and voices defined further down. Order still matters in two places: the key must
 * precede chords, and steps must precede a pattern that uses @N. renderMusic then walks the form
 * section by section and voice by voice, turning tokens into note events that renderNote adds to a
 * dry and a send mix. Echo and peak scaling run last, over the whole loop.
 */
#include "music_recipe.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "echo.h"
#include "harmony.h"
#include "recipe_text.h"

namespace soundgen {
namespace {

struct Section {
    std::vector<std::vector<Chord>> bars;  // each bar holds one or more chords sharing it evenly
};

// The source position travels with the tokens because some token errors only show up while
// rendering, long after the line was read.
struct Pattern {
    std::vector<std::string> tokens;
    Where where;
};

struct Song {
    double tempo = 120.0;
    int steps = 16;
    int beats = 4;
    double swing = 0.0;
    double peak = 0.85;
    int keyRoot = 0;
    std::vector<int> scale;
    std::map<std::string, std::string> echoParams;
    Where echoWhere;
    // Kept in recipe order instead of sorted by name, since a voice's index goes into the seeds of
    // its notes. Reordering voice lines therefore changes those seeds.
    std::vector<std::pair<std::string, Voice>> voices;
    std::map<std::string, Section> sections;
    std::vector<std::string> form;
    std::map<std::string, std::map<std::string, Pattern>> patterns;  // voice -> section -> tokens

    // At tempo 120 with 4 beats and 16 steps a beat lasts 0.5 s, a bar 2 s and a step 0.125 s.
    // Tempo and steps are divisors, which is why parseSong rejects values that aren't positive.
    double stepSeconds() const { return 60.0 / tempo * beats / steps; }
};

// Empty parts are kept, so "i,,VI" yields an empty middle part that parseSong then hands to
// parseChord, and the result has at least one element.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t next = text.find(separator, start);
        // On the last part next is npos, and the huge count that results is clamped by substr to
        // the end of the text.
        parts.push_back(text.substr(start, next - start));
        if (next == std::string::npos) {
            return parts;
        }
        start = next + 1;
    }
}

Song parseSong(const std::string& path) {
    Song song;
    bool haveKey = false;
    for (const RecipeLine& line : readRecipe(path)) {
        const Where where{path, line.number};
        const auto& w = line.words;
        const std::string& head = w[0];
        // Each branch tests the word count along with the keyword where the count matters, so
        // "tempo" without a value falls through to the general error at the bottom of the chain.
        if (head == "tempo" && w.size() == 2) {
            song.tempo = toNumber(w[1], where);
        } else if (head == "steps" && w.size() == 2) {
            song.steps = static_cast<int>(toNumber(w[1], where));
        } else if (head == "beats" && w.size() == 2) {
            song.beats = static_cast<int>(toNumber(w[1], where));
        } else if (head == "swing" && w.size() == 2) {
            song.swing = toNumber(w[1], where);
        } else if (head == "peak" && w.size() == 2) {
            song.peak = toNumber(w[1], where);
        } else if (head == "key" && w.size() == 3) {
            const auto root = parsePitchClass(w[1]);
            const auto scale = scaleSteps(w[2]);
            if (!root || !scale) {
                where.fail("key needs a root such as A or F# and a known mode");
            }
            song.keyRoot = *root;
            song.scale = *scale;
            haveKey = true;
        } else if (head == "echo") {
            // Held as text for now: parseEcho needs the step length, and tempo, steps or beats may
            // still change on later lines. A second echo line replaces the first.
            song.echoParams = keyValues(w, 1, where);
            song.echoWhere = where;
        } else if (head == "voice" && w.size() >= 2) {
            for (const auto& existing : song.voices) {
                if (existing.first == w[1]) {
                    where.fail("voice '" + w[1] + "' defined twice");
                }
            }
            song.voices.emplace_back(w[1], parseVoice(keyValues(w, 2, where), where));
        } else if (head == "chords" && w.size() >= 3) {
            // Numerals are resolved against song.scale as soon as they are read, so the scale has
            // to be known by now.
            if (!haveKey) {
                where.fail("the key must come before the chords");
            }
            Section section;
            for (size_t i = 2; i < w.size(); ++i) {
                std::vector<Chord> bar;
                for (const std::string& numeral : split(w[i], ',')) {
                    const auto chord = parseChord(numeral, song.scale);
                    if (!chord) {
                        where.fail("unknown chord '" + numeral + "'");
                    }
                    bar.push_back(*chord);
                }
                section.bars.push_back(bar);
            }
            if (!song.sections.emplace(w[1], section).second) {
                where.fail("section '" + w[1] + "' defined twice");
            }
        } else if (head == "form" && w.size() >= 2) {
            song.form.assign(w.begin() + 1, w.end());
        } else if (head == "pattern" && w.size() >= 5 && (w[3] == ":" || w[4] == ":")) {
            // "@8" writes eight tokens a bar; each then lasts steps/8 steps.
            const bool resolved = w[4] == ":";
            int stretch = 1;
            if (resolved) {
                // A malformed marker becomes 0, which the next test rejects before it can be used
                // as a divisor. The steps value is the one read so far.
                const int perBar = w[3].size() > 1 && w[3][0] == '@'
                                       ? static_cast<int>(toNumber(w[3].substr(1), where))
                                       : 0;
                if (perBar <= 0 || song.steps % perBar != 0) {
                    where.fail("'" + w[3] + "' must be @N with N dividing the steps of a bar");
                }
                stretch = song.steps / perBar;
            }
            Pattern pattern{{}, where};
            // Tokens begin after the colon, which sits at index 4 when an @N marker is present and
            // at index 3 otherwise.
            for (size_t i = resolved ? 5 : 4; i < w.size(); ++i) {
                if (w[i] == "|") {
                    continue;
                }
                pattern.tokens.push_back(w[i]);
                // Pads each token to its full length with holds, or with rests after a rest. With
                // 16 steps and @8 the stretch is 2, so "x ." is stored as "x - . .".
                for (int k = 1; k < stretch; ++k) {
                    pattern.tokens.push_back(w[i] == "." ? "." : "-");
                }
            }
            // Each voice and section pair gets its own copy of the pattern, so "a,b A,B" makes
            // four entries.
            for (const std::string& voice : split(w[1], ',')) {
                for (const std::string& section : split(w[2], ',')) {
                    if (!song.patterns[voice].emplace(section, pattern).second) {
                        where.fail("pattern for '" + voice + "' in '" + section + "' given twice");
                    }
                }
            }
        } else {
            where.fail("cannot read line starting '" + head + "'");
        }
    }

    const Where whole{path, 0};
    if (!haveKey || song.form.empty() || song.tempo <= 0.0 || song.steps <= 0 || song.beats <= 0) {
        whole.fail("a song needs a key, a form and a positive tempo, steps and beats");
    }
    for (const std::string& name : song.form) {
        if (song.sections.count(name) == 0) {
            whole.fail("form names unknown section '" + name + "'");
        }
    }
    for (const auto& [voice, bySection] : song.patterns) {
        // A lambda may not capture a structured binding before C++20, hence the plain reference.
        const std::string& voiceName = voice;
        const bool known = std::any_of(song.voices.begin(), song.voices.end(),
                                       [&](const auto& v) { return v.first == voiceName; });
        if (!known) {
            // Taking the first entry is valid because a voice key is created in patterns together
            // with its first section.
            bySection.begin()->second.where.fail("pattern for unknown voice '" + voice + "'");
        }
        for (const auto& [section, pattern] : bySection) {
            if (section != "*" && song.sections.count(section) == 0) {
                pattern.where.fail("pattern for unknown section '" + section + "'");
            }
            // A pattern made only of '|' marks passes the word count but stores nothing, and
            // renderMusic would then take a step modulo zero.
            if (pattern.tokens.empty()) {
                pattern.where.fail("empty pattern");
            }
        }
    }
    return song;
}

struct ParsedToken {
    int number = 0;
    int semitones = 0;  // octave and accidental shifts
    double velocity = 0.8;
};

// Prefixes add up in any order and may repeat, and one trailing '!' raises the velocity. "^#3!"
// gives number 3, 12 + 1 = 13 semitones and velocity 1.0, while "vv1" drops two octaves.
ParsedToken parseNumberToken(const std::string& token, const Where& where) {
    ParsedToken parsed;
    size_t pos = 0;
    for (; pos < token.size(); ++pos) {
        if (token[pos] == '^') {
            parsed.semitones += 12;
        } else if (token[pos] == 'v') {
            parsed.semitones -= 12;
        } else if (token[pos] == '#') {
            parsed.semitones += 1;
        } else if (token[pos] == 'b') {
            parsed.semitones -= 1;
        } else {
            break;
        }
    }
    std::string digits = token.substr(pos);
    if (!digits.empty() && digits.back() == '!') {
        parsed.velocity = 1.0;
        digits.pop_back();
    }
    // The two-digit limit bounds numbers at 99 and keeps std::stoi from throwing on overflow.
    // Prefixes after the digits are rejected here too.
    if (digits.empty() || digits.size() > 2 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        where.fail("cannot read note token '" + token + "'");
    }
    parsed.number = std::stoi(digits);
    // renderMusic uses number - 1 as an index into the chord, so 0 would index before its first
    // tone.
    if (parsed.number < 1) {
        where.fail("note numbers start at 1, got '" + token + "'");
    }
    return parsed;
}

// C++ gives a remainder the sign of the dividend, so -35 % 12 is -11. Adding the modulus and
// reducing again gives 1, a result in 0..modulus-1 for a positive modulus.
int positiveMod(int value, int modulus) {
    return ((value % modulus) + modulus) % modulus;
}

}  // namespace

Mix renderMusic(const std::string& path) {
    const Song song = parseSong(path);
    const double stepSeconds = song.stepSeconds();
    long long totalSteps = 0;
    for (const std::string& name : song.form) {
        totalSteps += static_cast<long long>(song.sections.at(name).bars.size()) * song.steps;
    }
    // The length is rounded once for the whole loop, not per step or bar, so rounding errors don't
    // pile up over a long form.
    const auto frames = static_cast<size_t>(
        std::llround(static_cast<double>(totalSteps) * stepSeconds * kSampleRate));
    // Both mixes are exactly as long as the loop and have no spare room for a tail, since sound
    // past the end has to wrap to the start.
    Mix dry(frames, true);
    Mix send(frames, true);

    long long sectionStart = 0;
    for (const std::string& name : song.form) {
        const Section& section = song.sections.at(name);
        const int sectionSteps = static_cast<int>(section.bars.size()) * song.steps;
        for (size_t vi = 0; vi < song.voices.size(); ++vi) {
            const auto& [voiceName, voice] = song.voices[vi];
            const auto byVoice = song.patterns.find(voiceName);
            if (byVoice == song.patterns.end()) {
                continue;
            }
            // A pattern written for this section wins over "*". A voice with neither stays silent
            // here.
            auto found = byVoice->second.find(name);
            if (found == byVoice->second.end()) {
                found = byVoice->second.find("*");
            }
            if (found == byVoice->second.end()) {
                continue;
            }
            const Pattern& pattern = found->second;
            // Steps count from the start of the section, so a short pattern repeats, a long one is
            // cut off, and each section begins again at the first token.
            const auto tokenAt = [&](int step) -> const std::string& {
                return pattern.tokens[static_cast<size_t>(step) % pattern.tokens.size()];
            };
            // The key root's MIDI number in the voice's octave: octave 4 with key root 0 gives 12
            // * 5 + 0 = 60, which is C4.
            const int base = 12 * (voice.octave + 1) + song.keyRoot;
            const int low = base - 5;  // chord roots land within a fourth below to a fifth above
            // Reset for each section and voice, so a glide can't carry over from the previous
            // section.
            int previousEnd = -1;
            double previousHz = 0.0;

            for (int step = 0; step < sectionSteps; ++step) {
                const std::string& token = tokenAt(step);
                // The loop moves one step at a time, so the hold steps of a note already rendered
                // come through here and are skipped. A hold with no note before it is silent.
                if (token == "." || token == "-") {
                    continue;
                }
                int held = 1;
                // Counts the note's own step plus the holds after it. Stopping at sectionSteps
                // keeps a hold from running into the next section or reading the pattern's repeat
                // there.
                while (step + held < sectionSteps && tokenAt(step + held) == "-") {
                    ++held;
                }
                const int bar = step / song.steps;
                const auto& chords = section.bars[static_cast<size_t>(bar)];
                // Integer division shares the bar evenly. With 16 steps and two chords, step 7
                // gives 14 / 16 = 0 and step 8 gives 16 / 16 = 1. A held note keeps the chord it
                // started on.
                const Chord& chord = chords[static_cast<size_t>(
                    (step % song.steps) * static_cast<int>(chords.size()) / song.steps)];
                // Folds the root into the twelve notes starting at low. With key root 9 and octave
                // 3, base is 57 and low is 52; a chord root of 8 gives 17 - 52 = -35, which wraps
                // to 1, so the root is MIDI 53.
                const int chordRoot = low + positiveMod(song.keyRoot + chord.root - low, 12);

                NoteEvent note;
                note.startSeconds = static_cast<double>(sectionStart + step) * stepSeconds;
                // Odd steps, counted from the section start, begin late. The gate length below
                // isn't shortened, so the note's end moves by the same amount.
                if (step % 2 == 1) {
                    note.startSeconds += song.swing * stepSeconds;
                }
                // Only the last step is scaled by the voice's gate: a note held for 3 steps with a
                // gate of 0.5 sounds for 2.5 steps.
                note.gateSeconds = (held - 1.0 + voice.gate) * stepSeconds;

                std::vector<double> pitches;
                if (voice.play == "hit" || voice.play == "stack") {
                    if (token == "x") {
                        note.velocity = 0.8;
                    } else if (token == "X") {
                        note.velocity = 1.0;
                    } else if (token == "o" && voice.play == "hit") {
                        note.velocity = 0.45;
                    } else {
                        // Which tokens are legal depends on the voice's play mode, so this is
                        // checked as notes are built and reported at the pattern's own line.
                        pattern.where.fail("voice '" + voiceName + "' plays x, X" +
                                           (voice.play == "hit" ? ", o" : "") + ", not '" + token +
                                           "'");
                    }
                    if (voice.play == "hit") {
                        pitches.push_back(voice.hitHz);
                    } else {
                        // Each tone is folded into the same octave above low on its own, so the
                        // chord's spread doesn't follow its root. An interval of 14 lands on the
                        // same note as one of 2.
                        for (int interval : chord.intervals) {
                            const int midi =
                                low + positiveMod(song.keyRoot + chord.root + interval - low, 12);
                            pitches.push_back(midiToHz(midi));
                        }
                    }
                } else {
                    const ParsedToken parsed = parseNumberToken(token, pattern.where);
                    note.velocity = parsed.velocity;
                    int midi = 0;
                    if (voice.play == "scale") {
                        midi = base + degreeOffset(song.scale, parsed.number);
                    } else {
                        // Numbers past the last chord tone start over an octave higher. For
                        // intervals 0, 4, 7 the token 5 has index 4, which picks interval 4 and
                        // adds 12, giving 16 semitones above chordRoot.
                        const int count = static_cast<int>(chord.intervals.size());
                        const int index = parsed.number - 1;
                        midi = chordRoot + chord.intervals[static_cast<size_t>(index % count)] +
                               12 * (index / count);
                    }
                    const double hz = midiToHz(midi + parsed.semitones);
                    // Glides only when the previous note ended exactly where this one starts, so a
                    // rest in between breaks the glide. The first note has no earlier pitch to
                    // start from.
                    if (voice.glide > 0.0 && previousEnd == step && previousHz > 0.0) {
                        note.fromHz = previousHz;
                        note.glideSeconds = voice.glide;
                    }
                    previousHz = hz;
                    pitches.push_back(hz);
                }
                previousEnd = step + held;

                for (size_t p = 0; p < pitches.size(); ++p) {
                    note.hz = pitches[p];
                    // Voice index, step in the song and chord tone occupy separate bit ranges, so
                    // notes get different seeds as long as the tone index stays below 256 and the
                    // step below 2^32. The same recipe gives the same seeds on each run.
                    const unsigned long long seed =
                        (static_cast<unsigned long long>(vi) << 40) ^
                        (static_cast<unsigned long long>(sectionStart + step) << 8) ^ p;
                    renderNote(voice, note, seed, dry, &send);
                }
            }
        }
        sectionStart += sectionSteps;
    }

    // Runs after all sections, because the echo works on the complete send mix. Without echo
    // settings the send is left out of the result.
    if (!song.echoParams.empty()) {
        applyEcho(parseEcho(song.echoParams, song.echoWhere, stepSeconds), send, dry);
    }
    // One maximum over both channels gives one gain, which keeps the left and right balance.
    float loudest = 0.0f;
    for (size_t i = 0; i < frames; ++i) {
        loudest = std::max({loudest, std::fabs(dry.left[i]), std::fabs(dry.right[i])});
    }
    // Skipping silence avoids a division by zero, and a peak of 0 keeps raw levels. A loudest
    // sample of 1.7 with peak 0.85 scales everything by 0.5.
    if (loudest > 0.0f && song.peak > 0.0) {
        const float scale = static_cast<float>(song.peak) / loudest;
        for (size_t i = 0; i < frames; ++i) {
            dry.left[i] *= scale;
            dry.right[i] *= scale;
        }
    }
    return dry;
}

}  // namespace soundgen
