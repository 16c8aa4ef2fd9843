#pragma once

#include <cstddef>
#include <vector>

namespace engine {

// The time each frame took to step the world and draw it (without the wait for the next frame), for
// the benchmarks; frames that drew nothing new are counted apart.
class FrameStats {
  public:
    void add(double milliseconds, bool drawn);
    size_t frames() const { return all_.size(); }
    size_t drawnFrames() const { return drawn_.size(); }
    // Percentiles (0..1) over the frames that drew, or over all frames.
    double drawnPercentile(double p) const { return percentile(drawn_, p); }
    double percentile(double p) const { return percentile(all_, p); }

  private:
    static double percentile(std::vector<double> samples, double p);
    std::vector<double> all_;
    std::vector<double> drawn_;
};

}  // namespace engine
