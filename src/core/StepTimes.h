// StepTimes: how long each step of a sequence took (the start-up from the setup dialog's OK to
// the first frame), on the monotonic clock. Keeps nothing but names and times; the start-up
// benchmark prints them.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace democore {

class StepTimes {
public:
    // Steps kept; a sequence that marks more is cut there.
    static constexpr std::size_t MaxSteps = 64;

    struct Step {
        std::string name;
        double ms = 0.0; // since the previous mark
    };

    // Starts the sequence now, forgetting an earlier one.
    void begin();
    // The step that ends now; nothing before begin().
    void mark(const std::string& name);

    bool started() const { return started_; }
    const std::vector<Step>& steps() const { return steps_; }
    // From begin() to the last mark.
    double totalMs() const;

private:
    using Clock = std::chrono::steady_clock;
    bool started_ = false;
    Clock::time_point begin_{};
    Clock::time_point last_{};
    std::vector<Step> steps_;
};

} // namespace democore
