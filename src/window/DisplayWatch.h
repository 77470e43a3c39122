// DisplayWatch: what a program does when its X display goes away under it (an Xvfb that was
// killed, a closed session). Xlib then calls its fatal IO error handler from inside whichever
// drawing or event call noticed, and the process can neither go on nor leave the normal way:
// exit's clean-up calls into the dead connection again and spins there. The watch runs the last
// words it was given (the demo's clean-up, or the capture's video closed, and why) and ends the process at once with ExitStatus.
#pragma once

#include <csignal>
#include <functional>

namespace democore {

class DisplayWatch {
public:
    // A lost display is the window system's hang-up; the shell's status for SIGHUP says so.
    static constexpr int ExitStatus = 128 + SIGHUP;

    // Watches for as long as the object lives; one object at a time.
    explicit DisplayWatch(std::function<void()> lastWords);
    ~DisplayWatch();
    DisplayWatch(const DisplayWatch&) = delete;
    DisplayWatch& operator=(const DisplayWatch&) = delete;
};

} // namespace democore
