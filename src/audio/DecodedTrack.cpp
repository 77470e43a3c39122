/*
 * Decodes a music file held in memory to 16-bit PCM and answers waveform and spectrum reads from
 * its first channel. decode() hands libsndfile a set of callbacks that read the caller's bytes
 * through a MemoryFile on its stack. waveData() and spectrum() fetch through sampleAt(), whose
 * stride lets them work both before and after keepFirstChannelOnly(). A use of pcm() that needs
 * both channels has to come before that call.
 */
#include "audio/DecodedTrack.h"

#include <kiss_fftr.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace democore {

namespace {

// libsndfile's virtual I/O over a byte buffer: the file is decoded from memory.
struct MemoryFile {
    const unsigned char* data;
    sf_count_t size;
    sf_count_t pos;
};

sf_count_t memLength(void* user)
{
    return static_cast<MemoryFile*>(user)->size;
}

sf_count_t memSeek(sf_count_t offset, int whence, void* user)
{
    auto* f = static_cast<MemoryFile*>(user);
    sf_count_t target = offset;
    if (whence == SEEK_CUR)
        target = f->pos + offset;
    else if (whence == SEEK_END)
        target = f->size + offset;
    // A target outside the file stops at its nearest end, which keeps pos within 0..size for
    // memRead().
    f->pos = std::clamp<sf_count_t>(target, 0, f->size);
    return f->pos;
}

sf_count_t memRead(void* ptr, sf_count_t count, void* user)
{
    auto* f = static_cast<MemoryFile*>(user);
    // Near the end the count shrinks: with size 100 and pos 90, a request for 64 copies 10 bytes,
    // and the next read answers 0, the end of the file.
    const sf_count_t n = std::clamp<sf_count_t>(f->size - f->pos, 0, std::max<sf_count_t>(count, 0));
    if (n > 0)
        std::memcpy(ptr, f->data + f->pos, static_cast<size_t>(n));
    f->pos += n;
    return n;
}

sf_count_t memWrite(const void*, sf_count_t, void*)
{
    return 0;
}

sf_count_t memTell(void* user)
{
    return static_cast<MemoryFile*>(user)->pos;
}

struct SndfileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};

std::int16_t toPcm16(float v)
{
    // Lossy decoders overshoot full scale a little; clamp instead of wrapping around.
    return static_cast<std::int16_t>(std::lrintf(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
}

} // namespace

bool DecodedTrack::decode(const std::vector<unsigned char>& bytes, std::int64_t maxSamples)
{
    *this = DecodedTrack();
    if (bytes.empty())
        return false;

    // file and io are declared before sf, so sf_close() runs while the data behind the callbacks
    // still exists.
    MemoryFile file{bytes.data(), static_cast<sf_count_t>(bytes.size()), 0};
    SF_VIRTUAL_IO io{memLength, memSeek, memRead, memWrite, memTell};
    SF_INFO info{};
    std::unique_ptr<SNDFILE, SndfileCloser> sf(sf_open_virtual(&io, SFM_READ, &info, &file));
    if (!sf || info.channels <= 0 || info.samplerate <= 0)
        return false;

    if (info.samplerate < MinSampleRate || info.samplerate > MaxSampleRate || info.channels > MaxFileChannels)
        return false;

    const int inChannels = info.channels;
    // The limit below counts samples over the output channels: 1001 samples of stereo allow 500
    // frames, and the lower clamp leaves room for at least one frame.
    const int outChannels = std::min(inChannels, 2);
    // An unfinished Ogg stream reports the largest count there is: reserve only a believable one.
    const std::int64_t limitFrames = std::clamp<std::int64_t>(maxSamples, outChannels, MaxSamples) / outChannels;
    if (info.frames > 0 && info.frames <= limitFrames)
        pcm_.reserve(static_cast<size_t>(info.frames) * static_cast<size_t>(outChannels));

    // Read in blocks until the decoder runs dry: the frame count of some formats is an estimate.
    constexpr sf_count_t blockFrames = 4096;
    std::vector<float> block(static_cast<size_t>(blockFrames * inChannels));
    std::int64_t decoded = 0;
    while (decoded < limitFrames) {
        const sf_count_t want = std::min<sf_count_t>(blockFrames, limitFrames - decoded);
        const sf_count_t got = sf_readf_float(sf.get(), block.data(), want);
        if (got <= 0)
            break;
        // Steps by the file's channel count but keeps at most two: in a six-channel file, frame 2
        // gives block[12] and block[13].
        for (sf_count_t i = 0; i < got; ++i)
            for (int c = 0; c < outChannels; ++c)
                pcm_.push_back(toPcm16(block[static_cast<size_t>(i * inChannels + c)]));
        decoded += got;
    }
    if (pcm_.empty())
        return false;
    // Cut at the limit (a file exactly that long is whole: one more frame tells), or ended before
    // the length the header gave (a damaged or cut file).
    const bool cut = decoded >= limitFrames && sf_readf_float(sf.get(), block.data(), 1) > 0;
    truncated_ = cut || sf_error(sf.get()) != SF_ERR_NO_ERROR ||
                 (info.frames > 0 && decoded < info.frames);

    sampleRate_ = info.samplerate;
    channels_ = outChannels;
    stride_ = outChannels;
    frames_ = static_cast<std::int64_t>(pcm_.size()) / outChannels;
    return true;
}

int DecodedTrack::lengthMs() const
{
    return frameToMs(frames_);
}

std::int64_t DecodedTrack::msToFrame(int ms) const
{
    // Multiplies in 64 bits, as 100000 ms at 44100 Hz already passes the 32-bit range, and rounds
    // down: 1 ms is frame 44, which frameToMs() turns back into 0.
    return static_cast<std::int64_t>(ms) * sampleRate_ / 1000;
}

int DecodedTrack::frameToMs(std::int64_t frame) const
{
    if (sampleRate_ <= 0)
        return 0;
    return static_cast<int>(frame * 1000 / sampleRate_);
}

// channels_ keeps the decoded count; only stride_ changes, so frame numbers stay valid. A mono or
// empty track, or a second call, returns at once.
void DecodedTrack::keepFirstChannelOnly()
{
    if (stride_ <= 1)
        return;
    std::vector<std::int16_t> first(static_cast<size_t>(frames_));
    for (std::int64_t i = 0; i < frames_; ++i)
        first[static_cast<size_t>(i)] = pcm_[static_cast<size_t>(i * stride_)];
    pcm_ = std::move(first);
    stride_ = 1;
}

float DecodedTrack::sampleAt(std::int64_t frame) const
{
    if (frame < 0 || frame >= frames_)
        return 0.0f;
    return pcm_[static_cast<size_t>(frame * stride_)] / 32768.0f;
}

void DecodedTrack::waveData(std::int64_t endFrame, float* values, int count) const
{
    if (!values || count <= 0 || empty())
        return;
    const std::int64_t first = endFrame - count;
    for (int i = 0; i < count; ++i)
        values[i] = sampleAt(first + i);
}

void DecodedTrack::spectrum(std::int64_t endFrame, float* values, int count) const
{
    if (!values || count <= 0 || empty())
        return;
    const int n = 2 * count;
    std::unique_ptr<void, decltype(&std::free)> cfg(kiss_fftr_alloc(n, 0, nullptr, nullptr), &std::free);
    if (!cfg)
        return;
    std::vector<kiss_fft_scalar> in(static_cast<size_t>(n));
    const std::int64_t first = endFrame - n;
    for (int i = 0; i < n; ++i)
        in[static_cast<size_t>(i)] = sampleAt(first + i);
    // A real transform of n samples yields n / 2 + 1 bins, and the last one, at Nyquist, is
    // dropped: with count 512, 1024 samples give 513 bins and 512 are returned.
    std::vector<kiss_fft_cpx> out(static_cast<size_t>(count + 1));
    kiss_fftr(static_cast<kiss_fftr_cfg>(cfg.get()), in.data(), out.data());
    // A sine of amplitude A centred on a bin has magnitude A * n / 2, so this scale returns A; bin
    // 0 has no mirrored half, and a constant A reads there as 2A.
    const float scale = 2.0f / static_cast<float>(n);
    for (int k = 0; k < count; ++k)
        values[k] = std::hypot(out[static_cast<size_t>(k)].r, out[static_cast<size_t>(k)].i) * scale;
}

} // namespace democore
