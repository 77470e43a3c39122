// ProgressBar: the capture's progress on stderr. On a terminal one line is redrawn in place a
// few times a second; otherwise (a log, a test) a line is printed at every tenth.
#pragma once

#include <chrono>
#include <cstdio>
#include <string>

namespace capture {

class ProgressBar {
public:
    ProgressBar(std::string label, int total, std::FILE* out = stderr);

    // done frames of the total, the last one at demo time timeMs.
    void update(int done, int timeMs);
    // Draws the final state and ends the line.
    void finish();

private:
    void draw(int done, int timeMs);

    std::string label_;
    int total_;
    std::FILE* out_;
    bool terminal_;
    int lastTenth_ = -1;
    int done_ = 0;
    int timeMs_ = 0;
    bool finished_ = false;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point lastDraw_;
};

} // namespace capture
