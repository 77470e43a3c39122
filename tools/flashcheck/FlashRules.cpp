/*
 * Builds the sRGB-to-linear table of 256 floats on the first call and hands out the same table
 * afterwards, so each channel conversion costs one lookup.
 */
#include "FlashRules.h"

#include <cmath>

namespace flashcheck {

const std::array<float, 256>& FlashRules::linearTable()
{
    static const std::array<float, 256> table = [] {
        std::array<float, 256> t{};
        for (int i = 0; i < 256; ++i) {
            const double c = i / 255.0;
            t[static_cast<std::size_t>(i)] =
                static_cast<float>(c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
        }
        return t;
    }();
    return table;
}

} // namespace flashcheck
