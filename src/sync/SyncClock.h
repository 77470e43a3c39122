// SyncClock: the demo time of the frame being made. The wiring sets it once per frame, right
// after the clock advances; events, trigger lists and beat counters read it, so every query of
// one frame answers for the same instant.
#pragma once

namespace democore {

class SyncClock {
public:
    void set(int ms) { now_ = ms; }
    int now() const { return now_; }

private:
    int now_ = 0;
};

} // namespace democore
