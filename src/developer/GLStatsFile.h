// GLStatsFile: asked for by a developer run that watches itself (a soak run), it counts the GL
// objects once per interval of real time and rewrites one line to a file of its own, never to
// the log: "real=MS demo=MS heap=KB" (the malloc heap in use, -1 where unknown) and the counts
// (GLObjectCount::line). The line is written beside the file and renamed over it, so a reader
// never sees half of one.
#pragma once

#include "developer/GLObjectCount.h"

#include <string>

namespace democore {

class GLStatsFile {
public:
    static constexpr int IntervalMs = 1000;

    explicit GLStatsFile(std::string path, int intervalMs = IntervalMs);

    // Once per frame with the real time and the demo time in ms (needs the current context);
    // counts and rewrites the file on the first call and then once the interval has passed.
    // True when it wrote.
    bool update(int realMs, int demoMs);

    const GLObjectCount& last() const { return last_; }

private:
    std::string path_;
    int intervalMs_;
    bool written_ = false;
    int lastWriteMs_ = 0;
    GLObjectCount last_;
};

} // namespace democore
