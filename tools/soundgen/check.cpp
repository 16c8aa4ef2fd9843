/*
 * Decodes built clips, measures level, length, format and edges, and prints a table of the
 * results. Worker threads take clip numbers from a shared counter and put each report in the slot
 * of that number, so no lock is needed and the table keeps the order of the input. checkClip
 * gathers problems in a Verdict instead of stopping at the first, so one run can show several for
 * the same clip. Printing and counting wait until the threads have been joined.
 */
#include "check.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <thread>

#include "audio_file.h"

namespace soundgen {
namespace {

constexpr double kMinMusicSeconds = 60.0;
// The step from the last frame to the first may be as large as this share of full scale, or three
// times the clip's median step between neighbouring frames, whichever is larger; a cut is far more.
constexpr double kMaxLoopJump = 0.05;
constexpr double kMaxEdge = 0.01;      // an effect's first and last sample
constexpr double kMaxClipped = 0.001;  // fraction of samples at full scale

// Full scale, 1.0, is 0 dB and 0.1 is -20 dB. Silence has no finite logarithm, so it is shown as
// -120.
double decibels(double level) {
    return level > 0.0 ? 20.0 * std::log10(level) : -120.0;
}

// Covers frames from `from` up to but not including `to`, with all channels pooled: one stereo
// frame of 0.6 and 0.8 gives the root of 1.0 / 2, about 0.707. An empty range gives 0 instead of a
// division by zero. The caller keeps `to` within frames().
double rmsOfFrames(const Audio& audio, size_t from, size_t to) {
    double sum = 0.0;
    const size_t c = static_cast<size_t>(audio.channels);
    for (size_t i = from * c; i < to * c; ++i) {
        sum += static_cast<double>(audio.samples[i]) * audio.samples[i];
    }
    return to > from ? std::sqrt(sum / static_cast<double>((to - from) * c)) : 0.0;
}

// Median of the largest per-channel step between neighbouring frames, sampled every 7th frame.
double medianStep(const Audio& audio) {
    const size_t c = static_cast<size_t>(audio.channels);
    std::vector<float> steps;
    // The test adds to f rather than subtracting from the unsigned frame count, which would wrap
    // around for an empty clip.
    for (size_t f = 0; f + 1 < audio.frames(); f += 7) {
        float step = 0.0f;
        for (size_t ch = 0; ch < c; ++ch) {
            step = std::max(step,
                            std::fabs(audio.samples[(f + 1) * c + ch] - audio.samples[f * c + ch]));
        }
        steps.push_back(step);
    }
    if (steps.empty()) {
        return 0.0;
    }
    // Only the middle element has to be in place, so a full sort is not needed. With an even count
    // this is the upper of the two middle steps.
    std::nth_element(steps.begin(), steps.begin() + static_cast<long>(steps.size() / 2),
                     steps.end());
    return steps[steps.size() / 2];
}

struct Verdict {
    std::vector<std::string> problems;
    void require(bool ok, const std::string& problem) {
        if (!ok) {
            problems.push_back(problem);
        }
    }
};

struct ClipReport {
    std::string line;
    bool ok = false;
};

ClipReport checkClip(const std::string& assetDir, const std::string& clip) {
    const std::string path = (std::filesystem::path(assetDir) / clip).string();
    const bool music = clip.find("Music/") != std::string::npos;
    const bool ogg = std::filesystem::path(clip).extension() == ".ogg";
    Verdict verdict;
    Audio audio;
    bool loaded = false;
    // A decoding error becomes a problem of this clip. Left uncaught in a worker thread, it would
    // end the whole program.
    try {
        audio = ogg ? readOgg(path) : readWav(path);
        loaded = true;
    } catch (const std::exception& error) {
        verdict.problems.push_back(error.what());
    }

    // A jump of -1 means not measured, and the seam is then left out of the result text.
    double peak = 0.0, rms = 0.0, jump = -1.0;
    if (loaded) {
        size_t clipped = 0;
        for (float s : audio.samples) {
            peak = std::max(peak, static_cast<double>(std::fabs(s)));
            // Anything from 0.999 up counts as full scale. A clip of 1,000,000 samples may have
            // 1,000 of them before it fails.
            clipped += std::fabs(s) >= 0.999f ? 1 : 0;
        }
        const size_t frames = audio.frames();
        rms = rmsOfFrames(audio, 0, frames);
        verdict.require(frames > 1, "empty");
        verdict.require(audio.sampleRate == 44100, "sample rate is not 44100");
        verdict.require(peak >= 0.1 && rms >= (music ? 0.03 : 0.01), "too quiet");
        verdict.require(
            static_cast<double>(clipped) <= kMaxClipped * static_cast<double>(audio.samples.size()),
            "clips");
        if (music && frames > 1) {
            const size_t c = static_cast<size_t>(audio.channels);
            jump = 0.0;
            for (size_t ch = 0; ch < c; ++ch) {
                jump = std::max(
                    jump, static_cast<double>(
                              std::fabs(audio.samples[(frames - 1) * c + ch] - audio.samples[ch])));
            }
            // Limited to the clip's length, so a clip under a second is measured whole and frames
            // - second cannot wrap below zero.
            const size_t second = std::min(frames, static_cast<size_t>(audio.sampleRate));
            verdict.require(audio.seconds() >= kMinMusicSeconds, "shorter than 60 s");
            verdict.require(audio.channels == 1 || audio.channels == 2, "not mono or stereo");
            // A median step of 0.01 leaves the limit at 0.05, while a brighter clip with a median
            // of 0.03 may jump by 0.09.
            verdict.require(jump <= std::max(kMaxLoopJump, 3.0 * medianStep(audio)),
                            "loop seam jumps");
            // The first and last second each need a quarter of the overall level, about 12 dB
            // below it; a fade in or out falls under that.
            verdict.require(rmsOfFrames(audio, frames - second, frames) >= 0.25 * rms &&
                                rmsOfFrames(audio, 0, second) >= 0.25 * rms,
                            "fades at the loop seam");
        } else if (frames > 1) {
            verdict.require(audio.channels == 1 && audio.bitsPerSample == 16 && !ogg,
                            "not a mono 16-bit WAV");
            verdict.require(audio.seconds() <= 8.0, "longer than 8 s");
            // front and back are single samples, which cover the whole first and last frame only
            // because effects have to be mono.
            verdict.require(std::fabs(audio.samples.front()) <= kMaxEdge &&
                                std::fabs(audio.samples.back()) <= kMaxEdge,
                            "does not start and end at rest");
        }
    }

    std::string result = verdict.problems.empty() ? "ok" : "FAIL:";
    for (const std::string& problem : verdict.problems) {
        result += " " + problem + ";";
    }
    if (jump >= 0.0) {
        char seam[32];
        std::snprintf(seam, sizeof seam, " (seam jump %.4f)", jump);
        result += seam;
    }
    char line[512];
    // snprintf cuts a very long clip name to fit the buffer. The problems are appended afterwards
    // as a string, so they are not cut.
    std::snprintf(line, sizeof line, "%-34s %8.2f %9.1f %9.1f  ", clip.c_str(),
                  loaded ? audio.seconds() : 0.0, decibels(peak), decibels(rms));
    return {line + result, verdict.problems.empty()};
}

}  // namespace

int checkClips(const std::string& assetDir, const std::vector<std::string>& clips) {
    // Decoding a minute of Vorbis takes a while, so the clips are checked side by side.
    std::vector<ClipReport> reports(clips.size());
    std::atomic<size_t> next{0};
    // hardware_concurrency may return 0 when the count is unknown, so at least one worker runs: 0
    // gives 1, 4 gives 4 and 32 gives 8.
    const unsigned workers = std::max(1u, std::min(std::thread::hardware_concurrency(), 8u));
    std::vector<std::thread> pool;
    for (unsigned w = 0; w < workers; ++w) {
        pool.emplace_back([&] {
            // Each increment hands out a number once, so no two workers write the same slot, and
            // reports never changes size while they run. A worker ends when its number is past the
            // last clip.
            for (size_t i = next++; i < clips.size(); i = next++) {
                reports[i] = checkClip(assetDir, clips[i]);
            }
        });
    }
    // Joining makes the reports complete before they are read; destroying a thread that is still
    // joinable would end the program.
    for (std::thread& thread : pool) {
        thread.join();
    }

    std::printf("%-34s %8s %9s %9s  %s\n", "clip", "seconds", "peak dB", "rms dB", "result");
    int failed = 0;
    for (const ClipReport& report : reports) {
        std::printf("%s\n", report.line.c_str());
        failed += report.ok ? 0 : 1;
    }
    std::printf("soundgen: %d passed, %d failed\n", static_cast<int>(clips.size()) - failed,
                failed);
    return failed;
}

}  // namespace soundgen
