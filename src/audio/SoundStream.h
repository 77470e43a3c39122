// SoundStream: the music track. The file is read whole, decoded from memory into one static
// buffer of the sound library and played on one source (the track's channel); position and
// length are in milliseconds, the position being the sample the listener hears now, carried
// forward smoothly between the library's mixer periods (HeardPosition).
#pragma once

#include "audio/DecodedTrack.h"
#include "audio/HeardPosition.h"
#include "core/Track.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace democore {

class SoundStream;

// The only way volumes are set: the volume becomes 0 while sound is disabled (Sound::isEnabled),
// is stored in the stream and applied to its channel. A null stream is ignored.
void setStreamVolume(SoundStream* stream, float volume);

class SoundStream : public Track {
public:
    // The largest music file read into memory.
    static constexpr std::size_t MaxMusicFileBytes = std::size_t{256} << 20;

    SoundStream() = default;
    ~SoundStream() override;

    // Reads the file and creates the track. Logs "Cannot load sound stream <path>" when the
    // file cannot be read (or holds more than MaxMusicFileBytes), a line of its own when the
    // bytes do not decode or decode only in part; false without a message when the library is
    // not running.
    bool load(const std::string& path) override;

    // Starts the track from its beginning at the stored volume.
    void play() override;
    void setPaused(bool paused) override;

    // Moves the playing track; positions outside [0, length) are ignored.
    void setPosition(int ms) override;
    // The heard position in ms: 0 before play(), the length once the track has run out. While
    // the track plays it moves on smoothly with the host clock and never goes back.
    int getPosition() const override;
    // The heard position at an earlier moment of the host's steady clock (in ns), carried back
    // from now while the track plays: where the music was when a key went down.
    double heardAt(std::int64_t hostNs) const;
    // The heard position as the library reports it this moment, in steps of its mixer period.
    int libraryPosition() const;
    // Which of the library's clocks the position is read with.
    enum class Clock { DeviceClock, Latency, Offset };
    Clock clock() const;
    int getLength() const override { return lengthMs_; }
    // Position + delta, clamped at 0; a target at or beyond the end leaves the track alone.
    void seekBy(int deltaMs) override;

    // Fill count values from the samples at the heard position; untouched without a channel.
    void getSpectrum(float* values, int count) const override;
    void getWaveData(float* values, int count) const override;

    // Frees the library's buffer and source and the file bytes.
    void release() override;
    // Ties the device clock to the host clock before the track plays.
    void sampleClock() override;
    // Looked at on every position read: a disconnected device, a track that stopped short of
    // its end, or a playing track whose offset stood still for StallMs.
    std::string lostReason() const override { return lost_; }
    static constexpr int StallMs = 5000;
    // A track that stops this far or further from its end, by the host clock, did not run out.
    static constexpr int EndMarginMs = 1000;

    // Through setStreamVolume, so the sound switch applies.
    void setVolume(float volume) override { setStreamVolume(this, volume); }
    // The last volume applied through setStreamVolume (1 at creation).
    float volume() const { return volume_; }
    // The decoded samples (empty until loaded), for a picture of the waveform.
    const DecodedTrack& decoded() const { return track_; }
    // True once play() has given the track a channel.
    bool hasChannel() const { return source_ != 0; }

protected:
    // Puts a volume already passed through the sound switch on the channel.
    virtual void applyVolume(float volume);

private:
    friend void setStreamVolume(SoundStream* stream, float volume);

    std::int64_t heardFrame() const;
    // True (and the reason kept) once the output is gone; checked before the position is used.
    bool checkLost(int state) const;
    double positionMs() const;
    HeardPosition::Reading readLibrary() const;
    int sourceState() const;

    using SourceQuery = void (*)(unsigned, int, std::int64_t*);
    using DeviceQuery = void (*)(void*, int, int, std::int64_t*);

    std::vector<unsigned char> fileData_; // the file's bytes, kept while the track exists
    DecodedTrack track_;
    unsigned buffer_ = 0; // library buffer holding the decoded track, 0 until loaded
    unsigned source_ = 0; // library source playing it, 0 until play()
    SourceQuery sourceQuery_ = nullptr;
    DeviceQuery deviceQuery_ = nullptr;
    void* device_ = nullptr;
    mutable HeardPosition heard_; // what the last reading made of the library's position
    float volume_ = 1.0f;
    int lengthMs_ = 0;
    bool paused_ = false;
    bool canDisconnect_ = false;
    mutable std::string lost_;
    mutable double lastOffsetMs_ = -1.0;      // the library offset at the last read while playing
    mutable std::int64_t offsetSinceNs_ = 0;  // host time that offset was first seen
    mutable std::int64_t lastReadNs_ = 0;     // host time of the last read while playing
};

} // namespace democore
