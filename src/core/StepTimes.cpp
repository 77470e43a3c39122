/*
 * Each mark stores the time since the mark before it and becomes the start of the next step.
 */
#include "core/StepTimes.h"

namespace democore {

void StepTimes::begin()
{
    started_ = true;
    begin_ = last_ = Clock::now();
    steps_.clear();
}

void StepTimes::mark(const std::string& name)
{
    // Returning before last_ moves ends totalMs at the last step kept.
    if (!started_ || steps_.size() >= MaxSteps)
        return;
    const Clock::time_point now = Clock::now();
    steps_.push_back({name, std::chrono::duration<double, std::milli>(now - last_).count()});
    last_ = now;
}

double StepTimes::totalMs() const
{
    return std::chrono::duration<double, std::milli>(last_ - begin_).count();
}

} // namespace democore
