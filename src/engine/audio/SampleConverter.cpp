/*
 * Takes source frames through put(), brings them to two channels and resamples them by linear
 * interpolation into out_, from which get() hands them on. Input already at the mixer's rate goes
 * straight to out_. Other rates wait in held_ until the frame after an output position has
 * arrived, so finish() must follow the last put() or the tail stays behind.
 */
#include "engine/audio/SampleConverter.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/SoundData.h"

namespace engine {

SampleConverter::SampleConverter(int channels, int rate)
    : channels_(std::max(channels, 1)), step_(static_cast<double>(rate) / kMixRate) {}

void SampleConverter::put(const int16_t* in, size_t frames) {
    std::vector<int16_t>& to = step_ == 1.0 ? out_ : held_;
    to.reserve(to.size() + frames * 2);
    for (size_t i = 0; i < frames; ++i) {
        const int16_t* frame = in + i * static_cast<size_t>(channels_);
        // A mono frame sounds on both sides; beyond two channels the front pair is kept.
        to.push_back(frame[0]);
        to.push_back(channels_ > 1 ? frame[1] : frame[0]);
    }
    if (step_ != 1.0) {
        resample(false);
    }
}

void SampleConverter::finish() {
    if (step_ != 1.0) {
        resample(true);
    }
}

void SampleConverter::resample(bool ending) {
    const size_t held = held_.size() / 2;
    // Each output frame lies between two source frames; at the very end the last one stands alone.
    while (held > 0 &&
           (at_ + 1.0 < static_cast<double>(held) || (ending && at_ < static_cast<double>(held)))) {
        const auto i = static_cast<size_t>(at_);
        const double t = at_ - static_cast<double>(i);
        const size_t next = std::min(i + 1, held - 1);
        for (size_t side = 0; side < 2; ++side) {
            const double a = held_[i * 2 + side];
            const double b = held_[next * 2 + side];
            out_.push_back(static_cast<int16_t>(std::lround(a + (b - a) * t)));
        }
        at_ += step_;
    }
    // Dropping the passed frames and rebasing at_ carries the position over to the next put().
    // With step_ 0.5 and three held frames, outputs fall at 0, 0.5, 1 and 1.5; at_ stops at 2, two
    // frames go and at_ becomes 0. A step_ above 1 can carry at_ past the held frames, and the
    // excess then skips into the next input.
    const size_t passed = std::min(static_cast<size_t>(at_), held);
    held_.erase(held_.begin(), held_.begin() + static_cast<std::ptrdiff_t>(passed * 2));
    at_ -= static_cast<double>(passed);
}

size_t SampleConverter::get(int16_t* out, size_t frames) {
    const size_t n = std::min(frames, available());
    std::copy_n(out_.data() + read_, n * 2, out);
    read_ += n * 2;
    if (read_ == out_.size()) {
        out_.clear();
        read_ = 0;
    } else if (read_ > out_.size() / 2) {
        out_.erase(out_.begin(), out_.begin() + static_cast<std::ptrdiff_t>(read_));
        read_ = 0;
    }
    return n;
}

void SampleConverter::clear() {
    held_.clear();
    out_.clear();
    read_ = 0;
    at_ = 0.0;
}

}  // namespace engine
