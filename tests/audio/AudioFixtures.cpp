/*
 * Produces sound data in memory for the audio tests and points OpenAL Soft at a driver that writes
 * to a file instead of a sound device. encode() asks a Signal for each sample and lets libsndfile
 * write the result through callbacks that work on a growing byte buffer; writeFile() can then put
 * those bytes on disk. OpenALConfig writes its configuration in SetUp() and deletes its files in
 * TearDown().
 */
#include "AudioFixtures.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <unistd.h>

namespace audiotest {

namespace {

// Stands in for a file: the callbacks get it as their user pointer and share its one read and
// write position.
struct MemoryOut {
    std::vector<unsigned char> bytes;
    sf_count_t pos = 0;
};

sf_count_t outLength(void* user)
{
    return static_cast<sf_count_t>(static_cast<MemoryOut*>(user)->bytes.size());
}

sf_count_t outSeek(sf_count_t offset, int whence, void* user)
{
    auto* m = static_cast<MemoryOut*>(user);
    sf_count_t base = whence == SEEK_CUR ? m->pos : whence == SEEK_END ? outLength(user) : 0;
    // Negative targets stop at 0, but the end is no limit: a later write there grows the buffer,
    // and the gap is filled with zeros.
    m->pos = std::max<sf_count_t>(0, base + offset);
    return m->pos;
}

sf_count_t outRead(void* ptr, sf_count_t count, void* user)
{
    auto* m = static_cast<MemoryOut*>(user);
    // Past the end the difference is negative and clamps to 0, so the read returns nothing.
    const sf_count_t n = std::clamp<sf_count_t>(outLength(user) - m->pos, 0, count);
    if (n > 0)
        std::memcpy(ptr, m->bytes.data() + m->pos, static_cast<size_t>(n));
    m->pos += n;
    return n;
}

sf_count_t outWrite(const void* ptr, sf_count_t count, void* user)
{
    auto* m = static_cast<MemoryOut*>(user);
    if (m->pos + count > outLength(user))
        m->bytes.resize(static_cast<size_t>(m->pos + count));
    std::memcpy(m->bytes.data() + m->pos, ptr, static_cast<size_t>(count));
    m->pos += count;
    return count;
}

sf_count_t outTell(void* user)
{
    return static_cast<MemoryOut*>(user)->pos;
}

} // namespace

std::vector<unsigned char> encode(int format, int sampleRate, int channels, long long frames, const Signal& signal)
{
    MemoryOut out;
    SF_VIRTUAL_IO io{outLength, outSeek, outRead, outWrite, outTell};
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = channels;
    info.format = format;
    SNDFILE* file = sf_open_virtual(&io, SFM_WRITE, &info, &out);
    if (!file)
        throw std::runtime_error(std::string("cannot encode fixture: ") + sf_strerror(nullptr));
    std::vector<float> block;
    // Works in blocks of 4096 frames to keep the buffer small; 5000 frames give one block of 4096
    // and one of 904.
    for (long long start = 0; start < frames; start += 4096) {
        const long long n = std::min<long long>(4096, frames - start);
        block.resize(static_cast<size_t>(n * channels));
        for (long long i = 0; i < n; ++i)
            for (int c = 0; c < channels; ++c)
                block[static_cast<size_t>(i * channels + c)] = signal(start + i, c);
        sf_writef_float(file, block.data(), n);
    }
    // Closing completes the header through the callbacks, so the bytes are taken only afterwards.
    sf_close(file);
    return out.bytes;
}

Signal sine(float frequency, float amplitude, int sampleRate)
{
    return [=](long long frame, int) {
        return amplitude * static_cast<float>(std::sin(2.0 * 3.141592653589793 * frequency * frame / sampleRate));
    };
}

void writeFile(const std::string& path, const std::vector<unsigned char>& bytes)
{
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

OpenALConfig::OpenALConfig(bool record)
{
    const auto dir = std::filesystem::current_path();
    // The process id keeps test processes running in the same directory from sharing files.
    const std::string id = std::to_string(getpid());
    confFile_ = (dir / ("alsoft_" + id + ".conf")).string();
    if (record)
        waveFile_ = (dir / ("alsoft_output_" + id + ".wav")).string();
}

void OpenALConfig::SetUp()
{
    std::ofstream out(confFile_);
    out << "[general]\n"
        << "drivers = wave\n"
        << "channels = stereo\n"
        << "sample-type = int16\n"
        << "frequency = 48000\n"
        << "period_size = 256\n"
        << "periods = 4\n"
        << "rt-prio = 1\n"
        << "[wave]\n"
        << "file = " << waveFile_ << "\n";
    out.close();
    // OpenAL Soft reads this variable when it loads its configuration, so SetUp() must run before
    // the first device is opened.
    setenv("ALSOFT_CONF", confFile_.c_str(), 1);
    setenv("ALSOFT_LOGLEVEL", "0", 1);
}

void OpenALConfig::TearDown()
{
    // Removal errors are dropped, so a file that was never written does not fail the cleanup.
    std::error_code ignored;
    std::filesystem::remove(confFile_, ignored);
    if (!waveFile_.empty())
        std::filesystem::remove(waveFile_, ignored);
}

} // namespace audiotest
