// Bpm: a beat counter from a script "bpm" block. Each update turns the demo time into a beat
// number, a new-beat flag and a fraction falling from 1 at a beat towards 0 before the next.
#pragma once

#include <string>

namespace democore {

class Bpm {
public:
    Bpm() = default;

    void setName(const std::string& text) { name_ = text; }
    void setBpm(float beatsPerMinute) { bpm_ = beatsPerMinute; }
    void setOffset(int ms) { offset_ = ms; }
    const std::string& name() const { return name_; }
    float bpm() const { return bpm_; }
    // Kept as the script gives it; the beat grid is not shifted by it.
    int offset() const { return offset_; }

    // Reads the demo clock and recomputes beat, new-beat flag and fraction.
    void update();
    // The same at an explicit time.
    void updateAt(int t);

    int getBeat() const { return beat_; }
    bool isNewBeat() const { return newBeat_; }
    float getFraction() const { return fraction_; }

    // The highest beat number any counter has reached in this process. It is shared by all
    // counters and survives reloads, so a new beat is only signalled past it.
    static int lastBeat() { return lastBeat_; }
    // Only tests call this, to start from a known state.
    static void resetLastBeat() { lastBeat_ = 0; }

private:
    std::string name_;
    float bpm_ = 0.0f;
    int offset_ = 0;
    int beat_ = 0;
    bool newBeat_ = false;
    float fraction_ = 1.0f;

    static int lastBeat_;
};

} // namespace democore
