// Display-mode enumeration over SDL. The video subsystem is started only for the duration of a
// query (SDL counts the starts), so this works before and after the window exists.
#include "window/DisplayModes.h"

#include <SDL.h>

namespace democore {

namespace {

// Holds the SDL video subsystem for one query.
class VideoSession {
public:
    VideoSession() : ok_(SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {}
    ~VideoSession()
    {
        if (ok_)
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    VideoSession(const VideoSession&) = delete;
    VideoSession& operator=(const VideoSession&) = delete;
    bool ok() const { return ok_; }

private:
    bool ok_;
};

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
    VideoSession video;
    if (!video.ok())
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
    VideoSession video;
    SDL_DisplayMode mode{};
    if (!video.ok() || SDL_GetDesktopDisplayMode(0, &mode) != 0)
        return std::nullopt;
    return fromSdl(mode);
}

} // namespace democore
