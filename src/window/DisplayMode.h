// DisplayMode: one display mode as the setup dialog lists it and the full-screen switch asks for it.
#pragma once

namespace democore {

struct DisplayMode {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    int refreshRate = 0; // Hz as the system reports it; 0 when unknown

    bool operator==(const DisplayMode&) const = default;
};

} // namespace democore
