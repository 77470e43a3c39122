// Event: one named interval of demo time from a script "event" block, read as a 0..1 ramp or
// as started / ended tests against the current demo time.
#pragma once

namespace democore {

class Event {
public:
    Event() = default;
    Event(int time, int length) : time_(time), length_(length) {}

    void setTime(int ms) { time_ = ms; }
    void setLength(int ms) { length_ = ms; }
    int getTime() const { return time_; }
    int getLength() const { return length_; }

    // 0 before the interval, rising linearly inside it, 1 from its end on.
    float getValue() const;
    bool hasStarted() const;
    bool hasEnded() const;

    // The same tests at an explicit time.
    float valueAt(int t) const;
    bool startedAt(int t) const { return t >= time_; }
    bool endedAt(int t) const;

private:
    int time_ = 0;
    int length_ = 0;
};

} // namespace democore
