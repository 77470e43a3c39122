// Interruption: SIGINT, SIGTERM and SIGHUP turned into a request that a program reads between
// two steps of its work (a frame of the demo, a frame of a capture, a picture of the sync plot),
// so that it can close what it has written (a log, a video that stays playable, whole frames on
// disk) and leave with the shell's status for the signal, 128 + its number. A second signal
// while the first is being handled ends the program at once with that status.
#pragma once

#include <string>

namespace democore {

class Interruption {
public:
    // Installs the handlers for as long as the object lives; one object at a time.
    Interruption();
    ~Interruption();
    Interruption(const Interruption&) = delete;
    Interruption& operator=(const Interruption&) = delete;

    // The first of the signals that came, 0 while none did.
    int signal() const;
    // The same for whoever cannot hold the watch (a dialog's event loop): 0 without a watch.
    static int pending();
    bool requested() const { return signal() != 0; }

    // "SIGINT", "SIGTERM", "SIGHUP"; "signal N" for any other.
    static std::string name(int signal);
    // What a shell reports for a program the signal ended.
    static int exitStatus(int signal) { return 128 + signal; }
};

} // namespace democore
