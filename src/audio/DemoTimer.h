// DemoTimer: the demo clock in integer milliseconds. It advances by the platform tick and is
// pulled back to the music whenever the two drift apart by more than 30 ms.
#pragma once

#include <functional>

namespace democore {

class DemoTimer {
public:
    using TickSource = std::function<int()>;

    // Uses the monotonic platform tick unless another source is given (tests pass a fake clock).
    explicit DemoTimer(TickSource source = {});

    void restart();
    // The music is heard an output delay after it is started: until it is (a position above 0,
    // or MaxMusicWaitMs at most, or a seek or pause first), the clock stands at its time and then
    // takes the music's position, so the start is not a jump of that delay. A sound server may
    // take a new stream up more than a second late; the track's own watch calls a position that
    // stands still longer than that lost, which ends the wait too.
    void waitForMusic();
    static constexpr int MaxMusicWaitMs = 3000;
    void tick(int audioPos, int audioLength);
    void setPaused(bool paused);
    bool isPaused() const { return paused_; }
    void seekBy(int delta);
    void set(int ms);
    int time() const { return time_; }
    // The tick source's reading at the last tick(): the frame's real time, paused or not.
    int lastTick() const { return lastTick_; }

    // Free-running monotonic millisecond counter; only differences of it mean anything.
    static int platformTick();

private:
    TickSource source_;
    bool paused_ = false;
    int startTick_ = 0;
    int lastTick_ = 0;
    int time_ = 0;
    bool waiting_ = false;
    int waitStart_ = 0;
};

} // namespace democore
