// DisplayModes: reads the primary display's modes and its current desktop mode from SDL
// (starting its video subsystem for good on the first query).
#pragma once

#include "window/DisplayMode.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace democore {

class DisplayModes {
public:
    // Every mode of the primary display in SDL's enumeration order (empty without a display).
    static std::vector<DisplayMode> list();
    // The desktop mode of the primary display, if there is a display.
    static std::optional<DisplayMode> desktop();
    // Colour depth of an SDL pixel format: four bytes per pixel count as 32 bits, whatever
    // depth the format names (X11 reports depth 24 stored in 4-byte pixels).
    static int bitsPerPixel(std::uint32_t sdlPixelFormat);
};

} // namespace democore
