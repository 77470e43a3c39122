// HeardPosition: the music's heard position as a smooth line through time. The sound library's
// own position moves only when its mixer thread runs a period, so it advances in steps and stands
// still while that thread is starved. Each reading pairs the position with the device clock it
// belongs to (or, where the library has no device clock, with the position itself); the lowest
// (host time - device clock) over the last minute ties the device clock to the host
// clock, and the position is carried forward from there by the host clock. While the track plays
// the answer never goes back; a seek, a pause or the end of the track moves it at once.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace democore {

class HeardPosition {
public:
    struct Reading {
        std::int64_t hostNs = 0;                  // host clock when the reading was taken
        double offsetMs = 0.0;                    // the track position the library reports
        std::optional<std::int64_t> deviceNs;     // the device clock that position belongs to
        std::int64_t latencyNs = 0;               // from mixed to heard
    };

    // How far back readings tie the device clock to the host clock, and how many are kept. The
    // two clocks drift apart by parts per million (a few ms a minute at worst), so a long window
    // costs little and lets a slow frame rate still find a reading taken just after a mixer
    // period; a reading that leaves the window can only make the tie worse, never step it.
    static constexpr std::int64_t WindowNs = 60'000'000'000;
    static constexpr std::size_t MaxReadings = 1024;
    // Two readings of one playing track whose device-clock anchors differ by more than this
    // belong to different starts: the library moved the track by itself.
    static constexpr double AnchorToleranceMs = 1.0;
    // How much of a latency change a reading lets through.
    static constexpr double LatencySmoothing = 0.05;

    // The track starts playing (play, seek, resume) at positionMs, the library reading as given
    // right after it was told: positionMs is the answer at once, and it holds until the library's
    // offset moves on from there.
    void start(double positionMs, const Reading& library);
    // The track stands at positionMs (paused, stopped, run out): the answer until start().
    void hold(double positionMs);

    // A reading of the playing track; returns the heard position at the reading's host time.
    double update(const Reading& reading);
    // The device clock read at host time hostNs with no track playing (while the demo loads):
    // the more such readings, the sooner the two clocks are tied within a fraction of a period.
    void tie(std::int64_t hostNs, std::int64_t deviceNs);

    double position() const { return answer_; }
    bool playing() const { return playing_; }

private:
    double line(std::int64_t hostNs) const;
    void addTie(std::int64_t hostNs, std::int64_t clockNs);
    void forgetTies() { count_ = 0; }

    struct Tie {
        std::int64_t hostNs;
        std::int64_t lagNs; // host clock minus device clock
    };
    std::array<Tie, MaxReadings> ties_{};
    std::size_t next_ = 0;
    std::size_t count_ = 0;
    bool deviceClock_ = false;   // the ties hold device-clock readings (kept across seeks)

    bool playing_ = false;
    bool moving_ = false;        // the library has shown the track moving since start()
    double startOffsetMs_ = 0.0; // the library's offset right after start()
    double anchorMs_ = 0.0;      // position minus device clock while the track plays on
    std::optional<double> latency_; // the reported latency, smoothed
    double latencyMs_ = 0.0;
    double answer_ = 0.0;
};

} // namespace democore
