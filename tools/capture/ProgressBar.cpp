/*
 * Prints how far a run has come, with its average speed and the time left. update stores the
 * latest position and decides whether a line is due, by elapsed time on a terminal and by tenths
 * elsewhere; draw formats it. finish shows the last stored position, so it belongs after the last
 * update.
 */
#include "ProgressBar.h"

#include "CaptureOptions.h"

#include <unistd.h>

namespace capture {

namespace {
constexpr int BarWidth = 30;
}

// A total of zero or less becomes 1, since the total is used as a divisor.
ProgressBar::ProgressBar(std::string label, int total, std::FILE* out)
    : label_(std::move(label)), total_(total > 0 ? total : 1), out_(out), terminal_(::isatty(::fileno(out)) != 0),
      start_(std::chrono::steady_clock::now()), lastDraw_(start_)
{
}

void ProgressBar::update(int done, int timeMs)
{
    done_ = done;
    timeMs_ = timeMs;
    if (terminal_) {
        const auto now = std::chrono::steady_clock::now();
        if (done < total_ && now - lastDraw_ < std::chrono::milliseconds(200))
            return;
        lastDraw_ = now;
        draw(done, timeMs);
        return;
    }
    // With 250 frames, 24 done is tenth 0 and 25 done is tenth 1; lastTenth_ starts at -1, so the
    // first update prints too.
    const int tenth = static_cast<int>(10LL * done / total_);
    if (tenth != lastTenth_) {
        lastTenth_ = tenth;
        draw(done, timeMs);
    }
}

void ProgressBar::finish()
{
    if (finished_)
        return;
    finished_ = true;
    if (terminal_) {
        draw(done_, timeMs_);
        std::fputc('\n', out_);
    } else if (static_cast<int>(10LL * done_ / total_) != lastTenth_) {
        draw(done_, timeMs_);
    }
    std::fflush(out_);
}

void ProgressBar::draw(int done, int timeMs)
{
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    const double rate = elapsed > 0.0 ? done / elapsed : 0.0;
    const int filled = static_cast<int>(static_cast<long long>(BarWidth) * done / total_);
    const std::string bar = std::string(static_cast<std::size_t>(filled), '#') +
                            std::string(static_cast<std::size_t>(BarWidth - filled), '-');
    const int percent = static_cast<int>(100LL * done / total_);
    char eta[32] = "";
    if (rate > 0.0 && done < total_) {
        // 30 of 120 frames in 10 s is 3 per second, so 90 / 3 = 30 s are left, shown as 0:30.
        const int left = static_cast<int>((total_ - done) / rate + 0.5);
        std::snprintf(eta, sizeof eta, "  eta %d:%02d", left / 60, left % 60);
    }
    std::fprintf(out_, "%s%s [%s] %3d%%  %d/%d frames  t=%ss  %.1f frames/s%s%s", terminal_ ? "\r" : "",
                 label_.c_str(), bar.c_str(), percent, done, total_, formatSeconds(timeMs).c_str(), rate, eta,
                 terminal_ ? "\033[K" : "\n");
    std::fflush(out_);
}

} // namespace capture
