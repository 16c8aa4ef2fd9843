/*
 * Turns an instrument's key=value settings into a checked Voice, then synthesises single notes
 * from it and adds them to a stereo mix. renderNote runs one loop over the samples: pitch,
 * oscillators, noise, filter, drive, then envelope and gains. Phases, filters, noise and decay
 * curves are locals, so notes share nothing but the mixes they add to. That loop divides by attack
 * and release and relies on the limits parseVoice enforces, so a Voice built by hand must keep
 * them too.
 */
#include "voice.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "filter.h"
#include "harmony.h"

namespace soundgen {
namespace {

constexpr double kTwoPi = 6.283185307179586;

Wave parseWave(const std::string& name, const Where& where) {
    static const std::map<std::string, Wave> kWaves = {
        {"none", Wave::kNone}, {"sine", Wave::kSine},     {"triangle", Wave::kTriangle},
        {"saw", Wave::kSaw},   {"square", Wave::kSquare},
    };
    const auto found = kWaves.find(name);
    // This relies on fail not returning: falling through would dereference the end iterator.
    // parseFilter depends on the same.
    if (found == kWaves.end()) {
        where.fail("unknown wave '" + name + "'");
    }
    return found->second;
}

FilterType parseFilter(const std::string& name, const Where& where) {
    static const std::map<std::string, FilterType> kFilters = {
        {"none", FilterType::kNone},
        {"lp", FilterType::kLowPass},
        {"hp", FilterType::kHighPass},
        {"bp", FilterType::kBandPass},
    };
    const auto found = kFilters.find(name);
    if (found == kFilters.end()) {
        where.fail("unknown filter '" + name + "'");
    }
    return found->second;
}

// Band-limited step correction, so saw and square stay free of aliasing whistles.
double polyBlep(double t, double dt) {
    // t and dt are in cycles. The correction rises from 0 to 1 in the last step before the wrap
    // and goes from -1 back to 0 in the first step after it. A saw subtracts it and so meets at 0
    // from both sides instead of jumping from 1 to -1.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double oscillator(Wave wave, double phase, double dt, double duty) {
    switch (wave) {
        case Wave::kNone:
            return 0.0;
        case Wave::kSine:
            return std::sin(kTwoPi * phase);
        case Wave::kTriangle:
            // Starts at 0, reaches -1 at phase 0.25 and 1 at phase 0.75.
            return 2.0 * std::fabs(2.0 * (phase + 0.25 - std::floor(phase + 0.25)) - 1.0) - 1.0;
        case Wave::kSaw:
            return 2.0 * phase - 1.0 - polyBlep(phase, dt);
        case Wave::kSquare: {
            double value = (phase < duty) ? 1.0 : -1.0;
            value += polyBlep(phase, dt);
            // The falling edge sits at phase = duty, so the phase is shifted to bring that edge to
            // 0, and the sign is reversed because the step goes down. With duty 0.25, phase 0.25
            // maps to 0.
            value -= polyBlep(std::fmod(phase + 1.0 - duty, 1.0), dt);
            return value - (2.0 * duty - 1.0);  // a narrow pulse would otherwise carry DC
        }
    }
    return 0.0;
}

// exp(-t / seconds) sampled at the sample rate, one step at a time.
struct Decay {
    // After `seconds` the value has dropped to about 0.37. A time of zero or less gives factor 0,
    // so the first next() returns 1 and later ones return 0.
    explicit Decay(double seconds)
        : factor(seconds > 0.0 ? std::exp(-1.0 / (seconds * kSampleRate)) : 0.0) {}
    void step() { value *= factor; }
    double next() {
        const double current = value;
        value *= factor;
        return current;
    }
    double factor;
    double value = 1.0;
};

// Walks a mix frame by frame from `start`, wrapping or dropping frames past its ends.
class MixCursor {
  public:
    MixCursor(Mix& mix, long long start) : mix_(mix), n_(static_cast<long long>(mix.frames())) {
        // The second remainder handles negative starts: with 100 frames, -1 becomes 99. An empty
        // mix skips this, as it would divide by zero. Without wrapping, a negative start is kept
        // and frames are dropped until the cursor reaches 0.
        frame_ = mix.wrap && n_ > 0 ? ((start % n_) + n_) % n_ : start;
    }
    void add(double l, double r) {
        if (frame_ >= 0 && frame_ < n_) {
            mix_.left[static_cast<size_t>(frame_)] += static_cast<float>(l);
            mix_.right[static_cast<size_t>(frame_)] += static_cast<float>(r);
        }
        // The cursor moves even when the frame was dropped, so add must be called exactly once per
        // frame, in order.
        if (++frame_ == n_ && mix_.wrap) {
            frame_ = 0;
        }
    }

  private:
    Mix& mix_;
    long long n_;
    long long frame_;
};

void advance(double& phase, double dt) {
    phase += dt;
    // Subtracting the floor instead of 1 also covers steps longer than a cycle and negative ones.
    phase -= std::floor(phase);
}

// Deterministic white noise in [-1, 1].
class Noise {
  public:
    // Adding 1 keeps seed 0 from giving state 0, which the shifts and xors could never leave.
    explicit Noise(unsigned long long seed) : state_(seed * 0x9E3779B97F4A7C15ULL + 1) {}
    double next() {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        const unsigned long long bits = (state_ * 0x2545F4914F6CDD1DULL) >> 11;
        // The 53 remaining bits fit a double exactly; divided by 2^52 they span 0 to just under 2.
        return static_cast<double>(bits) / static_cast<double>(1ULL << 52) - 1.0;
    }

  private:
    unsigned long long state_;
};

}  // namespace

Voice parseVoice(const std::map<std::string, std::string>& params, const Where& where) {
    Voice v;
    // The setters capture this call's v and where by reference, so the table is built anew each
    // time and must not become static like the ones above.
    const std::map<std::string, std::function<void(const std::string&)>> setters = {
        {"wave", [&](const std::string& s) { v.wave = parseWave(s, where); }},
        {"duty", [&](const std::string& s) { v.duty = toNumber(s, where); }},
        {"fm", [&](const std::string& s) { v.fmRatio = toNumber(s, where); }},
        {"index", [&](const std::string& s) { v.fmIndex = toNumber(s, where); }},
        {"fmdecay", [&](const std::string& s) { v.fmDecay = toNumber(s, where); }},
        {"detune", [&](const std::string& s) { v.detuneCents = toNumber(s, where); }},
        {"sub", [&](const std::string& s) { v.sub = toNumber(s, where); }},
        {"noise", [&](const std::string& s) { v.noise = toNumber(s, where); }},
        {"nfilter", [&](const std::string& s) { v.noiseFilter = parseFilter(s, where); }},
        {"ncut", [&](const std::string& s) { v.noiseCutoff = toNumber(s, where); }},
        {"ndecay", [&](const std::string& s) { v.noiseDecay = toNumber(s, where); }},
        {"attack", [&](const std::string& s) { v.attack = toNumber(s, where); }},
        {"decay", [&](const std::string& s) { v.decay = toNumber(s, where); }},
        {"sustain", [&](const std::string& s) { v.sustain = toNumber(s, where); }},
        {"release", [&](const std::string& s) { v.release = toNumber(s, where); }},
        {"sweep", [&](const std::string& s) { v.sweep = toNumber(s, where); }},
        {"sweeptime", [&](const std::string& s) { v.sweepTime = toNumber(s, where); }},
        {"filter", [&](const std::string& s) { v.filter = parseFilter(s, where); }},
        {"cutoff", [&](const std::string& s) { v.cutoff = toNumber(s, where); }},
        {"reso", [&](const std::string& s) { v.reso = toNumber(s, where); }},
        {"envcut", [&](const std::string& s) { v.envCut = toNumber(s, where); }},
        {"fdecay", [&](const std::string& s) { v.filterDecay = toNumber(s, where); }},
        {"vibrato", [&](const std::string& s) { v.vibratoCents = toNumber(s, where); }},
        {"vibrate", [&](const std::string& s) { v.vibratoRate = toNumber(s, where); }},
        {"vibdelay", [&](const std::string& s) { v.vibratoDelay = toNumber(s, where); }},
        {"vol", [&](const std::string& s) { v.volume = toNumber(s, where); }},
        {"pan", [&](const std::string& s) { v.pan = toNumber(s, where); }},
        {"echo", [&](const std::string& s) { v.echo = toNumber(s, where); }},
        {"drive", [&](const std::string& s) { v.drive = toNumber(s, where); }},
        {"play", [&](const std::string& s) { v.play = s; }},
        {"octave", [&](const std::string& s) { v.octave = static_cast<int>(toNumber(s, where)); }},
        {"gate", [&](const std::string& s) { v.gate = toNumber(s, where); }},
        {"glide", [&](const std::string& s) { v.glide = toNumber(s, where); }},
        {"pitch",
         [&](const std::string& s) {
             // A note name is tried first; other text must be a number in Hz.
             const auto midi = parseNoteName(s);
             v.hitHz = midi ? midiToHz(*midi) : toNumber(s, where);
         }},
    };
    for (const auto& [key, value] : params) {
        const auto setter = setters.find(key);
        if (setter == setters.end()) {
            where.fail("unknown voice key '" + key + "'");
        }
        setter->second(value);
    }
    if (v.play != "scale" && v.play != "chord" && v.play != "stack" && v.play != "hit") {
        where.fail("play must be scale, chord, stack or hit");
    }
    // Checked after all keys are applied, so defaults are covered too. With decay at 0 the body
    // would fall to the sustain level within one sample.
    if (v.attack < 0.0005 || v.release < 0.002 || v.decay <= 0.0) {
        where.fail("attack >= 0.0005, release >= 0.002 and decay > 0 keep notes click-free");
    }
    if (v.reso < 0.0 || v.reso > 0.95) {
        where.fail("reso must lie in 0..0.95");
    }
    return v;
}

// Random-access counterpart of MixCursor: the wrap or drop is worked out on every call instead of
// once at the start.
void Mix::add(long long frame, double l, double r) {
    const long long n = static_cast<long long>(left.size());
    if (wrap) {
        frame %= n;
        if (frame < 0) {
            frame += n;
        }
    } else if (frame < 0 || frame >= n) {
        return;
    }
    left[static_cast<size_t>(frame)] += static_cast<float>(l);
    right[static_cast<size_t>(frame)] += static_cast<float>(r);
}

double noteSeconds(const Voice& voice, const NoteEvent& note) {
    // The gate is stretched to the attack so the ramp finishes before the release begins. A 0.001
    // s gate with attack 0.005 and release 0.05 lasts 0.055 s. renderNote must use the same rule
    // for its own gate.
    return std::max(note.gateSeconds, voice.attack) + voice.release;
}

void renderNote(const Voice& v, const NoteEvent& note, unsigned long long seed, Mix& dry,
                Mix* echoSend) {
    const double sr = kSampleRate;
    const double gate = std::max(note.gateSeconds, v.attack);
    const long long frames = static_cast<long long>(std::ceil(noteSeconds(v, note) * sr));
    const long long start = std::llround(note.startSeconds * sr);
    // Maps pan -1..1 to an angle of 0..pi/2. Cosine and sine then keep the summed power constant:
    // the centre gives each side about 0.707.
    const double panAngle = (std::clamp(v.pan, -1.0, 1.0) + 1.0) * 0.25 * 3.141592653589793;
    const double gainL = std::cos(panAngle) * v.volume * note.velocity;
    const double gainR = std::sin(panAngle) * v.volume * note.velocity;
    const double detuneRatio = std::pow(2.0, v.detuneCents / 1200.0);
    // Scales the tanh curve so that an input of 1 still comes out as 1, whatever the drive.
    const double driveNorm = v.drive > 0.0 ? 1.0 / std::tanh(1.0 + v.drive) : 1.0;
    const double glideRatio = note.fromHz > 0.0 ? note.hz / note.fromHz : 1.0;

    Noise noise(seed);
    Svf noiseFilter;
    noiseFilter.set(v.noiseCutoff, 0.1, sr);
    Svf mainFilter;
    // The detuned twin starts at another phase so that the two oscillators do not begin in step.
    double phase = 0.0, phase2 = 0.37, phaseSub = 0.0, phaseMod = 0.0;
    // Exponential curves advance by one multiplication a sample instead of an exp() each.
    Decay bodyDecay(v.decay), noiseDecay(v.noiseDecay), sweepDecay(v.sweepTime),
        filterDecay(v.filterDecay), fmDecay(v.fmDecay);
    double bendHz = note.hz;
    MixCursor dryAt(dry, start);
    // The cursor holds a reference and needs some mix, so it falls back to dry; `sends` is then
    // false and it is never written through.
    MixCursor sendAt(echoSend != nullptr ? *echoSend : dry, start);
    const bool sends = echoSend != nullptr && v.echo > 0.0;

    for (long long i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / sr;
        const double ramp = t < v.attack ? t / v.attack : 1.0;
        const double body = v.sustain + (1.0 - v.sustain) * bodyDecay.value;
        // The decay is held at 1 during the attack, so the body starts falling from full level
        // only once the ramp is complete.
        if (t >= v.attack) {
            bodyDecay.step();
        }
        double release = 1.0;
        if (t > gate) {
            const double x = std::min(1.0, (t - gate) / v.release);
            // The cubic falls fast and lands softly on zero: halfway through the release the level
            // is 0.125.
            release = (1.0 - x) * (1.0 - x) * (1.0 - x);
        }

        // Glide and vibrato move slowly, so they are updated at a control rate.
        if ((i & 7) == 0) {
            bendHz = note.hz;
            if (note.fromHz > 0.0) {
                const double g =
                    note.glideSeconds > 0.0 ? std::min(1.0, t / note.glideSeconds) : 1.0;
                // Interpolates by ratio, so equal times cover equal musical intervals: 220 to 440
                // Hz passes about 311 Hz at the midpoint.
                bendHz = note.fromHz * std::pow(glideRatio, g);
            }
            if (v.vibratoCents != 0.0) {
                // Vibrato fades in over 0.15 s once its delay has passed.
                const double depth = std::clamp((t - v.vibratoDelay) / 0.15, 0.0, 1.0);
                bendHz *= std::pow(
                    2.0, v.vibratoCents / 1200.0 * depth * std::sin(kTwoPi * v.vibratoRate * t));
            }
        }
        // The sweep works on a copy, because bendHz is reused for eight samples and would
        // otherwise be multiplied repeatedly.
        double hz = bendHz;
        if (v.sweep != 1.0) {
            hz *= 1.0 + (v.sweep - 1.0) * sweepDecay.next();
        }
        const double dt = hz / sr;

        double tone = 0.0;
        // FM applies to sine voices only. The index is a phase offset in radians, and the
        // modulator follows glide, vibrato and sweep because its step derives from dt.
        if (v.wave == Wave::kSine && v.fmRatio > 0.0) {
            const double index = v.fmDecay > 0.0 ? v.fmIndex * fmDecay.next() : v.fmIndex;
            tone = std::sin(kTwoPi * phase + index * std::sin(kTwoPi * phaseMod));
            advance(phaseMod, dt * v.fmRatio);
        } else {
            tone = oscillator(v.wave, phase, dt, v.duty);
        }
        advance(phase, dt);
        if (v.detuneCents != 0.0) {
            // Averaging keeps the pair within the range of one oscillator; the sub below is added
            // on top unscaled.
            tone = 0.5 * (tone + oscillator(v.wave, phase2, dt * detuneRatio, v.duty));
            advance(phase2, dt * detuneRatio);
        }
        if (v.sub > 0.0) {
            tone += v.sub * std::sin(kTwoPi * phaseSub);
            advance(phaseSub, dt * 0.5);
        }

        double x = tone * body;
        if (v.noise > 0.0) {
            const double shape = v.noiseDecay > 0.0 ? noiseDecay.next() : body;
            x += v.noise * shape * noiseFilter.process(noise.next(), v.noiseFilter);
        }
        if (v.filter != FilterType::kNone) {
            // Stepped on every sample, even though the cutoff is refreshed only every eighth, so
            // that filterDecay stays in real time. With cutoff 1000 and envCut 3 the filter opens
            // at 4000 and settles towards 1000.
            const double sweepCut = filterDecay.next();
            if (i == 0 || (v.envCut != 0.0 && (i & 7) == 0)) {
                mainFilter.set(v.cutoff * (1.0 + v.envCut * sweepCut), v.reso, sr);
            }
            x = mainFilter.process(x, v.filter);
        }
        if (v.drive > 0.0) {
            x = std::tanh(x * (1.0 + v.drive)) * driveNorm;
        }
        // Applied after filter and drive, so the note starts from zero and fades out whatever
        // those stages produce, and the fades do not change the amount of distortion.
        x *= ramp * release;
        dryAt.add(x * gainL, x * gainR);
        if (sends) {
            sendAt.add(x * gainL * v.echo, x * gainR * v.echo);
        }
    }
}

}  // namespace soundgen
