#pragma once

#include <map>
#include <string>
#include <vector>

#include "recipe_text.h"

namespace soundgen {

enum class Wave { kNone, kSine, kTriangle, kSaw, kSquare };
enum class FilterType { kNone, kLowPass, kHighPass, kBandPass };

// One instrument: an oscillator (with optional FM, detuned twin and sub octave), a noise layer,
// an envelope, a resonant filter and a few colourings. Times are in seconds.
struct Voice {
    Wave wave = Wave::kSine;
    double duty = 0.5;
    double fmRatio = 0.0;  // 0 disables FM
    double fmIndex = 0.0;
    double fmDecay = 0.0;  // 0 keeps the FM index constant
    double detuneCents = 0.0;
    double sub = 0.0;

    double noise = 0.0;
    FilterType noiseFilter = FilterType::kHighPass;
    double noiseCutoff = 5000.0;
    double noiseDecay = 0.0;  // 0: the noise follows the main envelope

    double attack = 0.005;
    double decay = 0.1;
    double sustain = 0.7;
    double release = 0.05;

    double sweep = 1.0;  // pitch multiplier at the onset, falling to 1
    double sweepTime = 0.05;

    FilterType filter = FilterType::kNone;
    double cutoff = 20000.0;
    double reso = 0.1;
    double envCut = 0.0;  // cutoff multiplier at the onset is 1 + envCut
    double filterDecay = 0.2;

    double vibratoCents = 0.0;
    double vibratoRate = 5.0;
    double vibratoDelay = 0.1;

    double volume = 0.5;
    double pan = 0.0;  // -1 left .. 1 right
    double echo = 0.0;
    double drive = 0.0;

    // Only music reads these: how pattern tokens become pitches, and note lengths.
    std::string play = "scale";  // scale | chord | stack | hit
    int octave = 4;
    double gate = 0.9;  // fraction of the written length that is held
    double hitHz = 220.0;
    double glide = 0.0;  // portamento between tied notes
};

Voice parseVoice(const std::map<std::string, std::string>& params, const Where& where);

// A note as heard: its pitch may glide from `fromHz` to `hz` over `glideSeconds`.
struct NoteEvent {
    double startSeconds = 0.0;
    double gateSeconds = 0.1;
    double hz = 440.0;
    double fromHz = 0.0;  // 0: no glide
    double glideSeconds = 0.0;
    double velocity = 1.0;
};

// Stereo float mix. A wrapping mix folds sound past its end back to the start, which makes a loop
// seamless.
struct Mix {
    std::vector<float> left;
    std::vector<float> right;
    bool wrap = false;

    explicit Mix(size_t frames, bool wraps = false)
        : left(frames, 0.0f), right(frames, 0.0f), wrap(wraps) {}
    size_t frames() const { return left.size(); }
    void add(long long frame, double l, double r);
};

constexpr int kSampleRate = 44100;

// How long a note sounds, release included.
double noteSeconds(const Voice& voice, const NoteEvent& note);

// Renders one note into `dry`, and its echo share into `echoSend` when given. `seed` makes the
// noise of every note distinct yet repeatable.
void renderNote(const Voice& voice, const NoteEvent& note, unsigned long long seed, Mix& dry,
                Mix* echoSend);

}  // namespace soundgen
