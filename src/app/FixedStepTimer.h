// FixedStepTimer: turns the demo time fed in each frame into whole simulation steps, with a
// capped backlog so a stall or a seek never causes an unbounded burst of updates.
#pragma once

namespace democore {

class FixedStepTimer {
public:
    FixedStepTimer(int step, int maxSteps) : step_(step), maxSteps_(maxSteps) {}

    void advance(int now);
    // Strictly more than one step left: a remainder of exactly one step waits for the next frame.
    bool hasStep() const { return accumulator_ > step_; }
    void consumeStep() { accumulator_ -= step_; }

    int delta() const { return delta_; }
    int accumulator() const { return accumulator_; }

private:
    int delta_ = 0;
    int last_ = 0;
    int accumulator_ = 0;
    int step_;
    int maxSteps_;
};

} // namespace democore
