// Piecewise-linear automation lanes.
#include "Automation.h"

#include <algorithm>
#include <stdexcept>

namespace soundtrack {

void Automation::add(double time, float value) {
    if (!points.empty() && time < points.back().first)
        throw std::logic_error("automation points must be added in time order");
    points.emplace_back(time, value);
}

void Automation::rampTo(double time, double seconds, float value) {
    // Pins the value the curve has at `time`, or the default on an empty lane, so that the line
    // starts there instead of at the previous point. A start earlier than the last point throws.
    add(time, valueAt(time));
    add(time + seconds, value);
}

float Automation::valueAt(double time) const {
    if (points.empty()) return fallback;
    if (time <= points.front().first) return points.front().second;
    if (time >= points.back().first) return points.back().second;
    // First point strictly after `time`; its predecessor is at or before it.
    const auto next = std::upper_bound(points.begin(), points.end(), time,
                                       [](double t, const std::pair<double, float>& p) { return t < p.first; });
    // The early returns leave a time strictly between the first and last point, so both neighbours
    // exist. At a jump inside the lane the later point wins.
    const auto prev = next - 1;
    const double span = next->first - prev->first;
    if (span <= 0.0) return next->second;
    const double w = (time - prev->first) / span;
    return static_cast<float>(prev->second + (next->second - prev->second) * w);
}

} // namespace soundtrack
