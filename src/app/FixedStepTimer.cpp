#include "app/FixedStepTimer.h"

#include <algorithm>
#include <cstdlib>

namespace democore {

void FixedStepTimer::advance(int now)
{
    // Backward jumps of the clock count as elapsed time too.
    delta_ = std::abs(now - last_);
    last_ = now;
    accumulator_ = std::min(accumulator_ + delta_, step_ * maxSteps_);
}

} // namespace democore
