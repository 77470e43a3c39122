#include "scenes/kit/RenewalClock.h"

namespace democore {

long long RenewalClock::slot(int ms)
{
    // Rounded, not cut: frame k of a 30 fps capture is at 33 or 34 ms times k, one slot each.
    const long long scaled = static_cast<long long>(ms) * RatePerSecond + 500;
    return scaled >= 0 ? scaled / 1000 : -((-scaled + 999) / 1000);
}

bool RenewalClock::renew(int nowMs)
{
    const long long now = slot(nowMs);
    if (renewed_ && now == slot_)
        return false;
    renewed_ = true;
    slot_ = now;
    return true;
}

} // namespace democore
