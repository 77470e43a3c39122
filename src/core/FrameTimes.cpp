/*
 * Frames are appended in the order they come, and each statistic is worked out on demand from a
 * sorted copy, so the stored list keeps its order. lastSecond relies on that, walking back from
 * the newest frame. The two format functions are static and see only the finished results.
 */
#include "core/FrameTimes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace democore {

namespace {

// Nearest rank of an ascending list.
double percentile(const std::vector<double>& sorted, double p)
{
    if (sorted.empty())
        return 0.0;
    // Ten values at p = 95 give ceil(9.5) = 10, the largest; four values at p = 50 give rank 2,
    // the lower of the middle pair, with no averaging.
    const auto rank = static_cast<std::size_t>(std::ceil(p / 100.0 * static_cast<double>(sorted.size())));
    // The clamp keeps rank 0 (p = 0) from wrapping around when 1 is taken off.
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

std::string ms(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f ms", value);
    return text;
}

} // namespace

void FrameTimes::add(double ms, int demoTimeMs)
{
    if (frames_.size() >= MaxFrames) {
        ++dropped_;
        return;
    }
    frames_.push_back({ms, demoTimeMs});
}

FrameTimes::Summary FrameTimes::summary() const
{
    Summary s;
    s.frames = frames_.size();
    s.dropped = dropped_;
    // sorted.back() further down needs at least one frame.
    if (frames_.empty())
        return s;
    std::vector<double> sorted;
    sorted.reserve(frames_.size());
    for (const Frame& f : frames_)
        sorted.push_back(f.ms);
    std::sort(sorted.begin(), sorted.end());
    s.median = percentile(sorted, 50.0);
    s.p95 = percentile(sorted, 95.0);
    s.p99 = percentile(sorted, 99.0);
    s.longest = sorted.back();
    // upper_bound finds the first time strictly above the limit: with a median of 10 ms, 15 ms is
    // not slow and 15.1 ms is.
    s.slow = static_cast<std::size_t>(sorted.end() -
                                      std::upper_bound(sorted.begin(), sorted.end(), SlowFactor * s.median));
    s.longestFrames = frames_;
    // Of equal frames the earlier comes first.
    std::stable_sort(s.longestFrames.begin(), s.longestFrames.end(),
                     [](const Frame& a, const Frame& b) { return a.ms > b.ms; });
    // The minimum keeps a run of three frames from being padded with seven zero entries.
    s.longestFrames.resize(std::min(LongestListed, frames_.size()));
    return s;
}

FrameTimes::Recent FrameTimes::lastSecond() const
{
    Recent r;
    if (frames_.empty())
        return r;
    std::vector<double> recent;
    double total = 0.0;
    // The frame that reaches 1000 ms still counts: at 300 ms each, four frames are taken (1200
    // ms), and a single 1500 ms frame stands alone.
    for (auto it = frames_.rbegin(); it != frames_.rend() && (recent.empty() || total < 1000.0); ++it) {
        recent.push_back(it->ms);
        total += it->ms;
    }
    std::sort(recent.begin(), recent.end());
    r.frames = recent.size();
    r.median = percentile(recent, 50.0);
    r.worst = recent.back();
    return r;
}

std::string FrameTimes::format(const Summary& s, const std::string& label)
{
    std::string text = label + " times\n";
    text += "frames: " + std::to_string(s.frames) + "\n";
    if (s.dropped > 0)
        text += "frames not kept (beyond " + std::to_string(MaxFrames) + "): " + std::to_string(s.dropped) + "\n";
    text += "median: " + ms(s.median) + "\n";
    text += "95th percentile: " + ms(s.p95) + "\n";
    text += "99th percentile: " + ms(s.p99) + "\n";
    text += "longest: " + ms(s.longest) + "\n";
    text += "longer than 1.5 x median: " + std::to_string(s.slow) + "\n";
    if (!s.longestFrames.empty()) {
        text += "longest " + label + "s (demo time: " + label + " time):\n";
        for (const Frame& f : s.longestFrames)
            text += "  " + std::to_string(f.demoTimeMs) + " ms: " + ms(f.ms) + "\n";
    }
    return text;
}

std::string FrameTimes::formatRecent(const Recent& r)
{
    char text[96];
    std::snprintf(text, sizeof text, "last second: median %.1f ms, worst %.1f ms", r.median, r.worst);
    return text;
}

} // namespace democore
