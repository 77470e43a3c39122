// WindowSetup: the choices the setup dialog hands to window creation and to the sound switch.
#pragma once

namespace democore {

struct WindowSetup {
    int width = 1024;
    int height = 768;
    int frequency = 60;
    bool fullscreen = false;
    bool alwaysOnTop = false;
    bool sound = true;
};

} // namespace democore
