// Keys for the whole program in a test: SDL events queued as the X server would send them, and
// frames run until the window's own events are taken, so the next frame takes the next key (the
// loop takes one event a frame).
#pragma once

#include "app/Application.h"

#include <SDL.h>

inline void queueKey(SDL_Keycode key, bool down)
{
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    SDL_PushEvent(&event);
}

inline void settle(democore::Application& app)
{
    for (int i = 0; i < 100; ++i) {
        SDL_PumpEvents();
        if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 0)
            return;
        app.runFrame();
    }
}
