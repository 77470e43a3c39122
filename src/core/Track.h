// Track: the music as the demo clock and the developer keys see it: loaded once, played, paused
// and moved, its heard position and length in milliseconds, its volume, and the samples at the
// heard position. The sound folder's stream plays it through the sound library; tests and
// tools stand a track of their own in its place.
#pragma once

#include <string>

namespace democore {

class Track {
public:
    Track() = default;
    virtual ~Track() = default;
    Track(const Track&) = delete;
    Track& operator=(const Track&) = delete;

    virtual bool load(const std::string& path) = 0;
    // From the beginning, at the stored volume.
    virtual void play() = 0;
    void pause() { setPaused(true); }
    virtual void setPaused(bool paused) = 0;
    // Positions outside [0, length) are ignored.
    virtual void setPosition(int ms) = 0;
    // The heard position: 0 before play(), the length once the track has run out.
    virtual int getPosition() const = 0;
    virtual int getLength() const = 0;
    // Position + delta, clamped at 0; a target at or beyond the end leaves the track alone.
    virtual void seekBy(int deltaMs) = 0;
    // The volume asked for; the global sound switch may turn it into silence.
    virtual void setVolume(float volume) = 0;
    virtual void getSpectrum(float* values, int count) const = 0;
    virtual void getWaveData(float* values, int count) const = 0;
    virtual void release() = 0;
    // A moment to read the output device's clock, taken while the demo loads (no-op without one).
    virtual void sampleClock() {}
    // Why the sound went away (the output device or server lost, the track stopped or frozen
    // where nobody put it), empty while it plays on. Once lost, the position means nothing and
    // the controls leave the track alone.
    virtual std::string lostReason() const { return {}; }
};

} // namespace democore
