// A control curve over time: straight lines between points, flat before the first and after
// the last. Two points at the same time make a jump.
#pragma once

#include <utility>
#include <vector>

namespace soundtrack {

class Automation {
public:
    explicit Automation(float defaultValue = 0.0f) : fallback(defaultValue) {}

    // Points must be added in non-decreasing time order.
    void add(double time, float value);
    // Holds the current value until `time`, then moves linearly to `value` over `seconds`.
    void rampTo(double time, double seconds, float value);
    float valueAt(double time) const;
    bool empty() const { return points.empty(); }

private:
    float fallback;
    std::vector<std::pair<double, float>> points;
};

} // namespace soundtrack
