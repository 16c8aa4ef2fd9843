/*
 * Filters one sample at a time, taking low-, high- or band-pass output from the same two
 * integrator states. set changes only the coefficients, so it may be called between samples
 * without resetting the sound. It has to come before the first process call, because the
 * coefficients start at zero.
 */
#pragma once

#include <algorithm>
#include <cmath>

#include "voice.h"

namespace soundgen {

// Trapezoidal state-variable filter: stable under fast cutoff changes, so envelopes may sweep it.
class Svf {
  public:
    void set(double cutoffHz, double reso, double sampleRate) {
        // The tangent grows without bound towards half the sample rate, so the cutoff stops short
        // of it: at 44100 Hz the limit is 19845 Hz.
        const double fc = std::clamp(cutoffHz, 20.0, sampleRate * 0.45);
        const double g = std::tan(3.141592653589793 * fc / sampleRate);
        // Damping falls from 2 at reso 0 to none at reso 1.
        k_ = 2.0 - 2.0 * reso;
        a1_ = 1.0 / (1.0 + g * (g + k_));
        a2_ = g * a1_;
        a3_ = g * a2_;
    }
    double process(double v0, FilterType type) {
        const double v3 = v0 - ic2_;
        const double v1 = a1_ * ic1_ + a2_ * v3;
        const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
        ic1_ = 2.0 * v1 - ic1_;
        ic2_ = 2.0 * v2 - ic2_;
        switch (type) {
            case FilterType::kLowPass:
                return v2;
            case FilterType::kHighPass:
                return v0 - k_ * v1 - v2;
            case FilterType::kBandPass:
                return v1;
            case FilterType::kNone:
                break;
        }
        return v0;
    }

  private:
    double k_ = 2.0, a1_ = 0.0, a2_ = 0.0, a3_ = 0.0;
    double ic1_ = 0.0, ic2_ = 0.0;
};

}  // namespace soundgen
