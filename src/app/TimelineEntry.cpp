/*
 * Turns demo time into scene progress; the two guards keep the divisor positive.
 */
#include "app/TimelineEntry.h"

namespace democore {

float TimelineEntry::position(int t) const
{
    if (t <= start)
        return 0.0f;
    if (t < end)
        return static_cast<float>(t - start) / static_cast<float>(end - start);
    return 1.0f;
}

} // namespace democore
