// sorrelvane-capture: renders a time range of the demo, or single moments of it, at a fixed
// frame rate and size into PNG frames or a video, independent of real time.
#include "Capture.h"
#include "CaptureOptions.h"

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = capture::CaptureOptions::parse(args, error);
    if (!options) {
        std::fprintf(stderr, "sorrelvane-capture: %s\nTry 'sorrelvane-capture --help'.\n", error.c_str());
        return capture::Capture::BadRequest;
    }
    if (options->help) {
        std::fputs(capture::CaptureOptions::usage(), stdout);
        return 0;
    }
    // A failed encoder must show up as a write error, not end the program.
    std::signal(SIGPIPE, SIG_IGN);
    return capture::Capture(std::move(*options)).run();
}
