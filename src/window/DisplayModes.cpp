// Display-mode enumeration over SDL. The first query starts SDL's video subsystem and keeps it
// for the rest of the process: the display connection then lives on from the setup dialog to the
// window. (An X server whose last client disconnects resets itself and refuses connections for a
// moment, which would make the dialog or the window fail under a bare Xvfb.)
#include "window/DisplayModes.h"

#include <SDL.h>

namespace democore {

namespace {

bool videoStarted()
{
    static const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    return started;
}

DisplayMode fromSdl(const SDL_DisplayMode& mode)
{
    return DisplayMode{mode.w, mode.h, DisplayModes::bitsPerPixel(mode.format), mode.refresh_rate};
}

} // namespace

int DisplayModes::bitsPerPixel(std::uint32_t sdlPixelFormat)
{
    if (SDL_BYTESPERPIXEL(sdlPixelFormat) == 4)
        return 32;
    return static_cast<int>(SDL_BITSPERPIXEL(sdlPixelFormat));
}

std::vector<DisplayMode> DisplayModes::list()
{
    std::vector<DisplayMode> modes;
    if (!videoStarted())
        return modes;
    const int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode{};
        if (SDL_GetDisplayMode(0, i, &mode) != 0)
            break;
        modes.push_back(fromSdl(mode));
    }
    return modes;
}

std::optional<DisplayMode> DisplayModes::desktop()
{
    SDL_DisplayMode mode{};
    if (!videoStarted() || SDL_GetDesktopDisplayMode(0, &mode) != 0)
        return std::nullopt;
    return fromSdl(mode);
}

} // namespace democore
