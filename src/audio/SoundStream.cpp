#include "audio/SoundStream.h"

#include "audio/Sound.h"
#include "core/FileUtils.h"
#include "core/Log.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>

namespace democore {

namespace {

double heardMs(const HeardPosition::Reading& reading)
{
    return std::max(0.0, reading.offsetMs - static_cast<double>(reading.latencyNs) / 1e6);
}

std::int64_t hostNowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

void setStreamVolume(SoundStream* stream, float volume)
{
    if (!stream)
        return;
    const float applied = Sound::isEnabled() ? volume : 0.0f;
    stream->volume_ = applied;
    stream->applyVolume(applied);
}

SoundStream::~SoundStream()
{
    release();
}

bool SoundStream::load(const std::string& path)
{
    release();

    const auto file = readFileContents(path, MaxMusicFileBytes);
    if (!file) {
        Log::write("Cannot load sound stream ", path);
        return false;
    }
    fileData_.assign(file->begin(), file->end());

    if (!Sound::isRunning())
        return false;
    // A damaged file plays what decoded before the damage; one that decodes not at all leaves
    // the demo on its timer, as without sound.
    if (!track_.decode(fileData_)) {
        Log::write("Cannot decode sound stream ", path);
        return false;
    }
    if (track_.truncated())
        Log::write("sound stream ", path, " is damaged or too long, playing its first ", track_.lengthMs(), " ms");

    const auto bytes = track_.pcm().size() * sizeof(std::int16_t);
    if (bytes > static_cast<size_t>(INT_MAX)) {
        track_ = DecodedTrack();
        return false;
    }
    alGetError();
    alGenBuffers(1, &buffer_);
    if (alGetError() != AL_NO_ERROR) {
        buffer_ = 0;
        track_ = DecodedTrack();
        return false;
    }
    const ALenum format = track_.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    alBufferData(buffer_, format, track_.pcm().data(), static_cast<ALsizei>(bytes), track_.sampleRate());
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer_);
        buffer_ = 0;
        track_ = DecodedTrack();
        return false;
    }
    // The library has its own copy now; the reads only need the first channel.
    track_.keepFirstChannelOnly();
    lengthMs_ = track_.lengthMs();

    // With the latency extension the position is what the listener hears, not what was mixed;
    // with the device clock it comes with the device time it belongs to.
    if (alIsExtensionPresent("AL_SOFT_source_latency"))
        sourceQuery_ = reinterpret_cast<SourceQuery>(alGetProcAddress("alGetSourcei64vSOFT"));
    ALCdevice* device = alcGetContextsDevice(alcGetCurrentContext());
    if (sourceQuery_ && device && alcIsExtensionPresent(device, "ALC_SOFT_device_clock")) {
        deviceQuery_ = reinterpret_cast<DeviceQuery>(alcGetProcAddress(device, "alcGetInteger64vSOFT"));
        device_ = deviceQuery_ ? device : nullptr;
    }
    canDisconnect_ = device && alcIsExtensionPresent(device, "ALC_EXT_disconnect");
    ALCint refresh = 0;
    if (device)
        alcGetIntegerv(device, ALC_REFRESH, 1, &refresh);
    if (refresh > 0)
        heard_.setPeriodNs(1'000'000'000 / refresh);
    return true;
}

void SoundStream::play()
{
    if (!buffer_ || !Sound::isRunning())
        return;
    if (!source_) {
        alGetError();
        alGenSources(1, &source_);
        if (alGetError() != AL_NO_ERROR) {
            source_ = 0;
            return;
        }
        // Music is not placed in space: keep it on the listener.
        alSourcei(source_, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source_, AL_POSITION, 0.0f, 0.0f, 0.0f);
        alSourcef(source_, AL_ROLLOFF_FACTOR, 0.0f);
        alSourcei(source_, AL_LOOPING, AL_FALSE);
    }
    alSourceStop(source_);
    alSourcei(source_, AL_BUFFER, static_cast<ALint>(buffer_));
    applyVolume(volume_);
    alSourcePlay(source_);
    heard_.start(0.0, readLibrary());
    lastOffsetMs_ = -1.0;
    setPaused(false);
}

void SoundStream::setPaused(bool paused)
{
    if (!source_ || !lost_.empty())
        return;
    paused_ = paused;
    const int state = sourceState();
    if (paused && state == AL_PLAYING) {
        alSourcePause(source_);
        // Where the track stands is where it resumes.
        heard_.hold(heardMs(readLibrary()));
    } else if (!paused && state == AL_PAUSED) {
        alSourcePlay(source_);
        heard_.start(heard_.position(), readLibrary());
        // The pause was no stall: the watch starts afresh.
        lastOffsetMs_ = -1.0;
    }
}

void SoundStream::setPosition(int ms)
{
    if (!source_ || ms < 0 || ms >= lengthMs_ || !lost_.empty())
        return;
    const int state = sourceState();
    // A playing track is heard from its new place only once the output has played what it
    // holds: it goes that much further on, so what is heard then is where the clock is.
    const double lead = state == AL_PLAYING ? heard_.latencyMs(readLibrary()) : 0.0;
    const auto frame = std::min<std::int64_t>(track_.msToFrame(static_cast<int>(std::lround(ms + lead))),
                                              track_.frames() - 1);
    alSourcei(source_, AL_SAMPLE_OFFSET, static_cast<ALint>(frame));
    if (state == AL_STOPPED) {
        // The track had run out: moving back into it plays it again from there.
        alSourcePlay(source_);
        if (paused_)
            alSourcePause(source_);
    }
    const double target = static_cast<double>(frame) * 1000.0 / track_.sampleRate() - lead;
    lastOffsetMs_ = -1.0;
    if (sourceState() == AL_PLAYING)
        heard_.start(target, readLibrary(), state == AL_PLAYING);
    else
        heard_.hold(target);
}

int SoundStream::sourceState() const
{
    ALint state = AL_INITIAL;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    return state;
}

SoundStream::Clock SoundStream::clock() const
{
    return device_ ? Clock::DeviceClock : sourceQuery_ ? Clock::Latency : Clock::Offset;
}

HeardPosition::Reading SoundStream::readLibrary() const
{
    HeardPosition::Reading reading;
    reading.hostNs = hostNowNs();
    const double msPerFrame = 1000.0 / track_.sampleRate();
    // Offsets in 32.32 fixed point frames, clock and latency in nanoseconds.
    constexpr double fixedOne = 4294967296.0;
    std::int64_t values[2] = {0, 0};
    if (device_) {
        sourceQuery_(source_, AL_SAMPLE_OFFSET_CLOCK_SOFT, values);
        reading.offsetMs = static_cast<double>(values[0]) / fixedOne * msPerFrame;
        reading.deviceNs = values[1];
        // The latency changes with every write to the output, so it is read with the device
        // clock it belongs to; the offset's own clock gives the track's place on that clock.
        std::int64_t clockLatency[2] = {0, 0};
        deviceQuery_(device_, ALC_DEVICE_CLOCK_LATENCY_SOFT, 2, clockLatency);
        reading.latencyClockNs = clockLatency[0];
        reading.latencyNs = std::max<std::int64_t>(0, clockLatency[1]);
    } else if (sourceQuery_) {
        sourceQuery_(source_, AL_SAMPLE_OFFSET_LATENCY_SOFT, values);
        reading.offsetMs = static_cast<double>(values[0]) / fixedOne * msPerFrame;
        reading.latencyNs = std::max<std::int64_t>(0, values[1]);
    } else {
        ALint offset = 0;
        alGetSourcei(source_, AL_SAMPLE_OFFSET, &offset);
        reading.offsetMs = static_cast<double>(offset) * msPerFrame;
    }
    return reading;
}

bool SoundStream::checkLost(int state) const
{
    if (!lost_.empty())
        return true;
    if (canDisconnect_) {
        ALCint connected = ALC_TRUE;
        alcGetIntegerv(static_cast<ALCdevice*>(alcGetContextsDevice(alcGetCurrentContext())), ALC_CONNECTED, 1,
                       &connected);
        if (!connected) {
            lost_ = "the sound device was disconnected";
            return true;
        }
    }
    const std::int64_t now = hostNowNs();
    if (state == AL_STOPPED && heard_.playing()) {
        // Stopped while playing: it ran out if the host clock has carried it to its end.
        const double reached = heard_.position() + static_cast<double>(now - lastReadNs_) / 1e6;
        if (lastReadNs_ != 0 && reached < lengthMs_ - EndMarginMs) {
            lost_ = "the track stopped at " + std::to_string(static_cast<int>(heard_.position())) + " ms";
            return true;
        }
    }
    if (state == AL_PLAYING) {
        const double offset = readLibrary().offsetMs;
        if (offset != lastOffsetMs_ || lastOffsetMs_ < 0.0) {
            lastOffsetMs_ = offset;
            offsetSinceNs_ = now;
        } else if (now - offsetSinceNs_ > std::int64_t{StallMs} * 1'000'000) {
            lost_ = "the track stood still for " + std::to_string(StallMs / 1000) + " s";
            return true;
        }
        lastReadNs_ = now;
    }
    return false;
}

double SoundStream::positionMs() const
{
    const int state = sourceState();
    if (checkLost(state))
        return heard_.position();
    if (state == AL_STOPPED) {
        heard_.hold(static_cast<double>(lengthMs_));
        return lengthMs_;
    }
    if (state != AL_PLAYING && state != AL_PAUSED)
        return 0.0;
    if (state == AL_PAUSED) {
        if (heard_.playing())
            heard_.hold(heardMs(readLibrary()));
        return heard_.position();
    }
    const HeardPosition::Reading reading = readLibrary();
    // Playing again without a start of ours (a finished track moved back into): from there.
    if (!heard_.playing())
        heard_.start(heardMs(reading), reading);
    return std::max(0.0, heard_.update(reading));
}

void SoundStream::sampleClock()
{
    if (!device_)
        return;
    std::int64_t clockLatency[2] = {0, 0};
    deviceQuery_(device_, ALC_DEVICE_CLOCK_LATENCY_SOFT, 2, clockLatency);
    heard_.tie(hostNowNs(), clockLatency[0], std::max<std::int64_t>(0, clockLatency[1]));
}

int SoundStream::libraryPosition() const
{
    if (!source_)
        return 0;
    const int state = sourceState();
    if (state == AL_STOPPED)
        return lengthMs_;
    if (state != AL_PLAYING && state != AL_PAUSED)
        return 0;
    return static_cast<int>(heardMs(readLibrary()));
}

std::int64_t SoundStream::heardFrame() const
{
    return static_cast<std::int64_t>(positionMs() * track_.sampleRate() / 1000.0);
}

double SoundStream::heardAt(std::int64_t hostNs) const
{
    if (!source_)
        return 0.0;
    const double now = positionMs();
    if (sourceState() != AL_PLAYING)
        return now;
    return std::max(0.0, now - static_cast<double>(hostNowNs() - hostNs) / 1e6);
}

int SoundStream::getPosition() const
{
    if (!source_)
        return 0;
    return std::min(lengthMs_, static_cast<int>(std::floor(positionMs())));
}

void SoundStream::seekBy(int deltaMs)
{
    int target = getPosition() + deltaMs;
    if (target < 0)
        target = 0;
    if (target < getLength())
        setPosition(target);
}

void SoundStream::getSpectrum(float* values, int count) const
{
    if (!source_)
        return;
    track_.spectrum(heardFrame(), values, count);
}

void SoundStream::getWaveData(float* values, int count) const
{
    if (!source_)
        return;
    track_.waveData(heardFrame(), values, count);
}

void SoundStream::release()
{
    if (source_) {
        alSourceStop(source_);
        alDeleteSources(1, &source_);
        source_ = 0;
    }
    if (buffer_) {
        alDeleteBuffers(1, &buffer_);
        buffer_ = 0;
    }
    track_ = DecodedTrack();
    fileData_.clear();
    fileData_.shrink_to_fit();
    sourceQuery_ = nullptr;
    deviceQuery_ = nullptr;
    device_ = nullptr;
    heard_ = HeardPosition();
    lengthMs_ = 0;
    paused_ = false;
    canDisconnect_ = false;
    lost_.clear();
    lastOffsetMs_ = -1.0;
    lastReadNs_ = 0;
}

void SoundStream::applyVolume(float volume)
{
    if (source_)
        alSourcef(source_, AL_GAIN, std::max(0.0f, volume));
}

} // namespace democore
