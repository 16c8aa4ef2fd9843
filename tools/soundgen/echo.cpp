/*
 * Adds delayed, darkened copies of a stereo send mix to an output mix, and reads the settings for
 * it from key and value text. applyEcho filters the send once and then adds one copy per tap, each
 * quieter than the last by the feedback factor. echoTailFrames gives the extra length from the
 * same delay. The limits on feedback and taps are checked only in parseEcho, so an Echo filled in
 * by hand has to keep them itself.
 */
#include "echo.h"

#include <cmath>

#include "recipe_text.h"

namespace soundgen {

long long echoTailFrames(const Echo& echo) {
    if (echo.delaySeconds <= 0.0) {
        return 0;
    }
    // Rounded before the multiplication, as in applyEcho, so the tail matches the position of the
    // last tap exactly.
    return std::llround(echo.delaySeconds * kSampleRate) * echo.taps;
}

void applyEcho(const Echo& echo, const Mix& send, Mix& out) {
    if (echo.delaySeconds <= 0.0 || send.frames() == 0) {
        return;
    }
    const long long n = static_cast<long long>(send.frames());
    const long long delay = std::llround(echo.delaySeconds * kSampleRate);
    // The share of the way the filter moves towards each sample: near 1 for a high tone, and 0 for
    // a tone of 0, which silences the repeats.
    const double a = 1.0 - std::exp(-6.283185307179586 * echo.tone / kSampleRate);

    // One-pole low-pass; on a loop it is first run over the end so the start continues from it.
    std::vector<float> left(send.left), right(send.right);
    double stateL = 0.0, stateR = 0.0;
    if (send.wrap) {
        for (long long i = std::max(0LL, n - 4096); i < n; ++i) {
            stateL += a * (send.left[static_cast<size_t>(i)] - stateL);
            stateR += a * (send.right[static_cast<size_t>(i)] - stateR);
        }
    }
    for (size_t i = 0; i < left.size(); ++i) {
        stateL += a * (send.left[i] - stateL);
        stateR += a * (send.right[i] - stateR);
        left[i] = static_cast<float>(stateL);
        right[i] = static_cast<float>(stateR);
    }

    // With a feedback of 0.35 the taps sound at 0.35, 0.1225 and about 0.043.
    double gain = 1.0;
    for (int tap = 1; tap <= echo.taps; ++tap) {
        gain *= echo.feedback;
        const bool swap = (tap % 2) == 1;
        for (long long i = 0; i < n; ++i) {
            const double l = left[static_cast<size_t>(i)] * gain;
            const double r = right[static_cast<size_t>(i)] * gain;
            out.add(i + delay * tap, swap ? r : l, swap ? l : r);
        }
    }
}

Echo parseEcho(const std::map<std::string, std::string>& params, const Where& where,
               double stepSeconds) {
    Echo echo;
    // The map is walked in key order, so "time" comes after "steps" and wins when both are given.
    for (const auto& [key, value] : params) {
        if (key == "time") {
            echo.delaySeconds = toNumber(value, where);
        } else if (key == "steps" && stepSeconds > 0.0) {
            echo.delaySeconds = toNumber(value, where) * stepSeconds;
        } else if (key == "feedback") {
            echo.feedback = toNumber(value, where);
        } else if (key == "taps") {
            echo.taps = static_cast<int>(toNumber(value, where));
        } else if (key == "tone") {
            echo.tone = toNumber(value, where);
        } else {
            where.fail("unknown echo key '" + key + "'");
        }
    }
    if (echo.feedback < 0.0 || echo.feedback >= 1.0 || echo.taps < 1 || echo.taps > 16) {
        where.fail("echo needs 0 <= feedback < 1 and 1..16 taps");
    }
    return echo;
}

}  // namespace soundgen
