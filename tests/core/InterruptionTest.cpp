// The signal watch with real signals sent to this process: each watched signal becomes the
// request with its name and the shell's status, there is one watch at a time, and the handlers
// that were there before come back when the watch ends. (A second signal ends the process, so
// the capture's tests send that one to a child.)
#include "core/Interruption.h"

#include <gtest/gtest.h>

#include <csignal>
#include <stdexcept>
#include <unistd.h>

namespace {

using democore::Interruption;

// A signal sent to this process is handled before kill() returns to a single-threaded caller;
// the loop only covers a handler that runs late.
int sendAndRead(const Interruption& watch, int signal)
{
    ::kill(::getpid(), signal);
    for (int i = 0; i < 1000 && !watch.requested(); ++i)
        ::usleep(1000);
    return watch.signal();
}

TEST(InterruptionTest, EachWatchedSignalIsNamedWithTheShellsStatus)
{
    struct Case {
        int signal;
        const char* name;
        int status;
    };
    for (const Case& c : {Case{SIGINT, "SIGINT", 130}, Case{SIGTERM, "SIGTERM", 143}, Case{SIGHUP, "SIGHUP", 129}}) {
        SCOPED_TRACE(c.name);
        const Interruption watch;
        EXPECT_FALSE(watch.requested());
        EXPECT_EQ(sendAndRead(watch, c.signal), c.signal);
        EXPECT_EQ(Interruption::name(c.signal), c.name);
        EXPECT_EQ(Interruption::exitStatus(c.signal), c.status);
    }
    EXPECT_EQ(Interruption::name(SIGUSR1), "signal " + std::to_string(SIGUSR1));
}

TEST(InterruptionTest, OneWatchAtATimeAndTheOldHandlersComeBack)
{
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction before {};
    ASSERT_EQ(sigaction(SIGHUP, &ignore, &before), 0);
    {
        const Interruption watch;
        EXPECT_THROW(Interruption(), std::logic_error);
        EXPECT_EQ(sendAndRead(watch, SIGTERM), SIGTERM);
    }
    struct sigaction after {};
    sigaction(SIGHUP, nullptr, &after);
    EXPECT_EQ(after.sa_handler, SIG_IGN);
    sigaction(SIGHUP, &before, nullptr);
    // A new watch starts without a request.
    const Interruption again;
    EXPECT_FALSE(again.requested());
}

} // namespace
