#include "core/Interruption.h"

#include <array>
#include <atomic>
#include <csignal>
#include <stdexcept>
#include <unistd.h>

namespace democore {

namespace {

constexpr std::array<int, 3> Watched{SIGINT, SIGTERM, SIGHUP};

// What the handler may touch: a lock-free atomic, written once per request.
std::atomic<int> caught{0};
static_assert(std::atomic<int>::is_always_lock_free);
bool installed = false;
std::array<struct sigaction, Watched.size()> previous{};

extern "C" void onSignal(int number)
{
    int none = 0;
    // The tool did not get round to stopping after the first one: the user means it.
    if (!caught.compare_exchange_strong(none, number))
        ::_exit(Interruption::exitStatus(number));
}

} // namespace

Interruption::Interruption()
{
    if (installed)
        throw std::logic_error("one Interruption at a time");
    installed = true;
    caught = 0;
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // Reads and writes in progress finish; the request is looked at between steps.
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < Watched.size(); ++i)
        sigaction(Watched[i], &action, &previous[i]);
}

Interruption::~Interruption()
{
    for (std::size_t i = 0; i < Watched.size(); ++i)
        sigaction(Watched[i], &previous[i], nullptr);
    installed = false;
}

int Interruption::signal() const
{
    return caught.load();
}

int Interruption::pending()
{
    return installed ? caught.load() : 0;
}

std::string Interruption::name(int signal)
{
    switch (signal) {
    case SIGINT:
        return "SIGINT";
    case SIGTERM:
        return "SIGTERM";
    case SIGHUP:
        return "SIGHUP";
    default:
        return "signal " + std::to_string(signal);
    }
}

} // namespace democore
