// FrameTimes: how long the frames of a run took, and what a demo maker reads from them: the
// summary at the end of a run (count, median, 95th and 99th percentile, the longest, how many
// took longer than 1.5 times the median, and the demo times of the ten longest) and the median
// and worst frame of the last second. The demo keeps its frame times here in developer mode; the
// capture program keeps its render times.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace democore {

class FrameTimes {
public:
    // Frames kept: over a day at 60 fps, 16 MB. Frames beyond it are counted, not kept.
    static constexpr std::size_t MaxFrames = 2'000'000;
    static constexpr std::size_t LongestListed = 10;
    static constexpr double SlowFactor = 1.5;

    struct Frame {
        double ms = 0.0;
        int demoTimeMs = 0;
    };
    struct Summary {
        std::size_t frames = 0;
        std::size_t dropped = 0; // beyond MaxFrames
        double median = 0.0;
        double p95 = 0.0;
        double p99 = 0.0;
        double longest = 0.0;
        std::size_t slow = 0; // longer than SlowFactor times the median
        std::vector<Frame> longestFrames; // longest first
    };
    struct Recent {
        std::size_t frames = 0;
        double median = 0.0;
        double worst = 0.0;
    };

    void add(double ms, int demoTimeMs);
    std::size_t size() const { return frames_.size(); }

    Summary summary() const;
    // The frames of the last second of frame time (at least the last frame).
    Recent lastSecond() const;

    // The summary as lines of text; label names what was timed ("frame", "render").
    static std::string format(const Summary& summary, const std::string& label);
    // "median 16.7 ms, worst 33.4 ms" for the strip.
    static std::string formatRecent(const Recent& recent);

private:
    std::vector<Frame> frames_;
    std::size_t dropped_ = 0;
};

} // namespace democore
