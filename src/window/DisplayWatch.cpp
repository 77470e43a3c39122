#include "window/DisplayWatch.h"

#include <X11/Xlib.h>

#include <unistd.h>

namespace democore {

namespace {

// Xlib's handler takes no user data; the watch's words wait here.
std::function<void()> lastWordsOf;
XIOErrorHandler previousHandler = nullptr;

int onDisplayLost(Display*)
{
    if (lastWordsOf) {
        // Whatever goes wrong from here on, it must not reach Xlib again.
        auto words = std::move(lastWordsOf);
        words();
    }
    ::_exit(DisplayWatch::ExitStatus);
}

} // namespace

DisplayWatch::DisplayWatch(std::function<void()> lastWords)
{
    lastWordsOf = std::move(lastWords);
    previousHandler = XSetIOErrorHandler(onDisplayLost);
}

DisplayWatch::~DisplayWatch()
{
    XSetIOErrorHandler(previousHandler);
    lastWordsOf = nullptr;
}

} // namespace democore
