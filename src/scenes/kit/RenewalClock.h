// RenewalClock: says when something drawn anew at a fixed rate of demo time, rather than every
// frame, is due again. A display at 120 or 240 Hz then sees it change no more often than one at
// 30 Hz does, so its flashes stay within what is safe for photosensitive viewers at any rate.
#pragma once

namespace democore {

class RenewalClock {
public:
    // Renewals a second. At 30 fps, the golden frames' rate, every frame still draws anew.
    static constexpr int RatePerSecond = 30;

    // True when the frame at nowMs lies in another renewal slot than the last renewal (or there
    // was none): the caller draws anew now and keeps what it drew until the next true.
    bool renew(int nowMs);
    // The next renew is true whatever the time (a scene started again).
    void reset() { renewed_ = false; }

    // The slot of a demo time: frames at round(k * 1000 / 30) ms fall into slot k exactly.
    static long long slot(int ms);

private:
    bool renewed_ = false;
    long long slot_ = 0;
};

} // namespace democore
