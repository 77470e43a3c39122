#include "audio/SoundStream.h"

#include "audio/Sound.h"
#include "core/FileUtils.h"
#include "core/Log.h"

#include <AL/al.h>
#include <AL/alext.h>

#include <algorithm>
#include <climits>

namespace democore {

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

    // With the latency extension the position is what the listener hears, not what was mixed.
    if (alIsExtensionPresent("AL_SOFT_source_latency"))
        latencyQuery_ = reinterpret_cast<LatencyQuery>(alGetProcAddress("alGetSourcei64vSOFT"));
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
    setPaused(false);
}

void SoundStream::setPaused(bool paused)
{
    if (!source_)
        return;
    paused_ = paused;
    ALint state = AL_INITIAL;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    if (paused && state == AL_PLAYING)
        alSourcePause(source_);
    else if (!paused && state == AL_PAUSED)
        alSourcePlay(source_);
}

void SoundStream::setPosition(int ms)
{
    if (!source_ || ms < 0 || ms >= lengthMs_)
        return;
    ALint state = AL_INITIAL;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    const auto frame = std::min<std::int64_t>(track_.msToFrame(ms), track_.frames() - 1);
    alSourcei(source_, AL_SAMPLE_OFFSET, static_cast<ALint>(frame));
    if (state == AL_STOPPED) {
        // The track had run out: moving back into it plays it again from there.
        alSourcePlay(source_);
        if (paused_)
            alSourcePause(source_);
    }
}

std::int64_t SoundStream::heardFrame() const
{
    ALint state = AL_INITIAL;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    if (state == AL_STOPPED)
        return track_.frames();
    if (state != AL_PLAYING && state != AL_PAUSED)
        return 0;
    if (latencyQuery_) {
        // Offset in 32.32 fixed point, latency in nanoseconds.
        std::int64_t values[2] = {0, 0};
        latencyQuery_(source_, AL_SAMPLE_OFFSET_LATENCY_SOFT, values);
        const double mixed = static_cast<double>(values[0]) / 4294967296.0;
        const double heard = mixed - static_cast<double>(values[1]) * track_.sampleRate() / 1e9;
        return std::max<std::int64_t>(0, static_cast<std::int64_t>(heard));
    }
    ALint offset = 0;
    alGetSourcei(source_, AL_SAMPLE_OFFSET, &offset);
    return std::max<ALint>(0, offset);
}

int SoundStream::getPosition() const
{
    if (!source_)
        return 0;
    return track_.frameToMs(heardFrame());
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
    latencyQuery_ = nullptr;
    lengthMs_ = 0;
    paused_ = false;
}

void SoundStream::applyVolume(float volume)
{
    if (source_)
        alSourcef(source_, AL_GAIN, std::max(0.0f, volume));
}

} // namespace democore
