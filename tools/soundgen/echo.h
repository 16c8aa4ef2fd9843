#pragma once

#include <map>
#include <string>

#include "recipe_text.h"
#include "voice.h"

namespace soundgen {

// A darkened multi-tap echo; odd repeats swap sides for a ping-pong width.
struct Echo {
    double delaySeconds = 0.0;  // 0 disables the echo
    double feedback = 0.35;
    int taps = 3;
    double tone = 3500.0;  // low-pass cutoff of the repeats, in Hz
};

// Frames the echo adds after the last dry sound.
long long echoTailFrames(const Echo& echo);

// Adds the repeats of `send` into `out`. On a wrapping mix the repeats wrap too.
void applyEcho(const Echo& echo, const Mix& send, Mix& out);

// Reads "time=SECONDS" (or "steps=N" when `stepSeconds` is positive), "feedback", "taps", "tone".
Echo parseEcho(const std::map<std::string, std::string>& params, const Where& where,
               double stepSeconds);

}  // namespace soundgen
