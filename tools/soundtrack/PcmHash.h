// Fingerprint of rendered samples (64-bit FNV-1a over the exact float bit patterns), printed
// before encoding so two renders can be compared without the lossy codec in between.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace soundtrack {

class PcmHash {
public:
    static std::uint64_t of(const std::vector<float>& samples);
    static std::string hex(std::uint64_t hash);
};

} // namespace soundtrack
