#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// Turns 16-bit audio of any channel count and rate into the mixer's stereo 44.1 kHz, in our own
// code: sounds decode on workers while the video starts, and SDL's converter reads SDL's global
// state, which is not safe from another thread then.
class SampleConverter {
  public:
    SampleConverter(int channels, int rate);

    // Takes `frames` interleaved frames of the source's channel count.
    void put(const int16_t* in, size_t frames);
    // The input ends: the last frames it still holds become available.
    void finish();
    size_t available() const { return (out_.size() - read_) / 2; }
    size_t get(int16_t* out, size_t frames);
    void clear();

  private:
    void resample(bool ending);

    int channels_;
    // Source frames per output frame; 1 where the rates already match.
    double step_;
    // Stereo source frames not yet passed, and where the next output frame falls among them.
    std::vector<int16_t> held_;
    double at_ = 0.0;
    std::vector<int16_t> out_;
    size_t read_ = 0;
};

}  // namespace engine
