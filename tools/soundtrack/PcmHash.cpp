// FNV-1a over the little-endian bytes of each sample's IEEE-754 bit pattern.
#include "PcmHash.h"

#include <cstdio>
#include <cstring>

namespace soundtrack {

// Sample order matters, 0.0 and -0.0 hash differently, and an empty vector returns the starting
// value.
std::uint64_t PcmHash::of(const std::vector<float>& samples) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (float sample : samples) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &sample, sizeof bits);
        for (int byte = 0; byte < 4; ++byte) {
            // Shifting fixes the byte order on any machine: 1.0f, 0x3f800000, feeds 00, 00, 80,
            // 3f.
            hash ^= (bits >> (8 * byte)) & 0xffu;
            hash *= 0x100000001b3ull;
        }
    }
    return hash;
}

std::string PcmHash::hex(std::uint64_t hash) {
    // Sixteen digits plus the terminator.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

} // namespace soundtrack
