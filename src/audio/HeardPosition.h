// HeardPosition: the music's heard position as a smooth line through time. The sound library's
// own position moves only when its mixer thread runs a period, so it advances in steps and stands
// still while that thread is starved. Each reading gives the heard clock (the device clock less the
// latency read with it: the device time the listener hears now) and the track position that
// belongs to that device clock (or, where the library has no device clock, the position less its
// latency, which is its own heard clock); the lowest (host time - heard clock) over the last
// minute ties the heard clock to the host clock, and the position is carried forward from there
// by the host clock. While the track plays the answer never goes back; a seek, a pause or the
// end of the track moves it at once.
//
// A sound server's stream needs care: its device clock runs ahead by the whole buffer the moment
// the stream opens and then stands still until the server takes the stream up (from a few ms to
// over a second, depending on the server's phase), and for its first moments it reports a
// latency of about nothing because it has not measured one. Readings whose latency is below a
// mixer period count the output's nominal buffer instead and give way to the first measured one;
// a heard clock that has fallen behind the tie by more than SlipMs in two readings in a row (the
// stream began late, stalled, or restarted) is tied afresh.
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
        // The device clock read together with latencyNs, where that is a separate reading.
        std::optional<std::int64_t> latencyClockNs;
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
    // How far the heard clock may fall behind its tie before the tie is taken afresh. A reading
    // lags by a period at most while the mixer keeps up, and a mixer that was held back catches
    // up at once; a stream that started late or stalled stays behind.
    static constexpr double SlipMs = 50.0;
    // The buffer an output holds, in mixer periods, until it has measured its latency (OpenAL
    // Soft's default period count).
    static constexpr int NominalPeriods = 3;

    // The output's mixer period; 0 (unknown) takes every reported latency as measured.
    void setPeriodNs(std::int64_t periodNs) { periodNs_ = periodNs; }

    // The track starts playing (play, seek, resume) at positionMs, the library reading as given
    // right after it was told: positionMs is the answer at once, and it holds until the library's
    // offset moves on from there. A seek of a playing track is carried: the output still holds
    // its latency's worth of the old place, so the track is put that much further on (see
    // latencyMs) and the answer runs on from positionMs with the host clock, as the demo clock
    // does, for that long (and a period more) or until the library's position overtakes it.
    void start(double positionMs, const Reading& library, bool carried = false);
    // The time from mixed to heard a reading stands for: its latency, or the nominal buffer
    // while the output has not measured one.
    double latencyMs(const Reading& reading) const;
    // The track stands at positionMs (paused, stopped, run out): the answer until start().
    void hold(double positionMs);

    // A reading of the playing track; returns the heard position at the reading's host time.
    double update(const Reading& reading);
    // The device clock and its latency read at host time hostNs with no track playing (while the
    // demo loads): the more such readings, the sooner the clocks are tied within a fraction of a
    // period.
    void tie(std::int64_t hostNs, std::int64_t deviceNs, std::int64_t latencyNs);

    double position() const { return answer_; }
    bool playing() const { return playing_; }

private:
    double line(std::int64_t hostNs) const;
    std::int64_t lowestLag(std::int64_t hostNs) const;
    struct Heard {
        std::int64_t ns;
        bool nominal; // counted with the nominal buffer, the latency not yet measured
    };
    // The heard clock of a reading: the clock less the latency that belongs to it.
    Heard heardClock(std::int64_t clockNs, std::int64_t latencyNs);
    void addTie(std::int64_t hostNs, Heard heard);
    void forgetTies();

    struct Tie {
        std::int64_t hostNs;
        std::int64_t lagNs; // host clock minus heard clock
    };
    std::array<Tie, MaxReadings> ties_{};
    std::size_t next_ = 0;
    std::size_t count_ = 0;
    bool deviceClock_ = false;   // the ties hold device-clock readings (kept across seeks)
    std::int64_t periodNs_ = 0;
    bool nominalTies_ = false;   // some ties count the nominal buffer, not a measured latency
    std::optional<std::int64_t> lastHeardNs_; // the heard clock of the last tie
    int slips_ = 0;              // readings in a row that fell behind the tie

    bool playing_ = false;
    bool moving_ = false;        // the library has shown the track moving since start()
    double startOffsetMs_ = 0.0; // the library's offset right after start()
    double anchorMs_ = 0.0;      // position minus device clock while the track plays on
    double answer_ = 0.0;
    // A carried seek: from positionMs at host time carryFromNs_, for carryForNs_ at most.
    bool carrying_ = false;
    std::int64_t carryFromNs_ = 0;
    std::int64_t carryForNs_ = 0;
    double carryStartMs_ = 0.0;
    double carried(std::int64_t hostNs) const;
};

} // namespace democore
